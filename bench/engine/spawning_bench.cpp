// One frame of a level's spawning and culling with the camera crossing at 6 px a
// frame: both spawn controllers (margins 96 and 192) over a grid of 256-pixel
// cells, both cull zones (160 and 384) and the cull pass over 300 live entities.
// The baseline is 500 points over 1,600 px; the cases hold the same density over
// a level ten times as wide, or ten times the points over the baseline's level, so
// their ratios show the cost following the points near the view, not the level.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/k2d/camera.h"
#include "engine/k2d/cull_controller.h"
#include "engine/k2d/entity.h"
#include "engine/k2d/entity_list.h"
#include "engine/k2d/env.h"
#include "engine/k2d/spawn_controller.h"
#include "engine/k2d/spawn_point.h"

namespace {

constexpr int kLevelHeight = 480;
constexpr int kEntities = 300;
constexpr int kStep = 6;

class CountingPoint : public K2d::SpawnPoint {
 public:
  explicit CountingPoint(std::uint64_t* pSpawns) : K2d::SpawnPoint(0, 0), m_pSpawns(pSpawns) { SetEnabled(true); }
  void Spawn() override { ++*m_pSpawns; }

 private:
  std::uint64_t* m_pSpawns;
};

class Walker : public K2d::Entity {
 public:
  explicit Walker(K2d::Env* pEnv) : K2d::Entity(pEnv) {}
};

class Level {
 public:
  Level(int width, int points) : m_width(width) {
    const K2d::Rect bounds(0, 0, width * kFxOne, kLevelHeight * kFxOne);
    for (Qex::SpawnController* pController : {&m_spawnNear, &m_spawnFar}) pController->CreateGrid(256, bounds);
    m_spawnNear.AddCameraZone(&m_camera, Vec2Fx(96 * kFxOne, 96 * kFxOne));
    m_spawnFar.AddCameraZone(&m_camera, Vec2Fx(192 * kFxOne, 192 * kFxOne));
    m_cullNear.AddCameraZone(&m_camera, Vec2Fx(160 * kFxOne, 160 * kFxOne));
    m_cullFar.AddCameraZone(&m_camera, Vec2Fx(384 * kFxOne, 384 * kFxOne));
    std::uint32_t seed = 12345;
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < points; ++i) {
      auto* pPoint = new CountingPoint(&m_spawns);
      pPoint->SetPosition(Vec2Fx(static_cast<Fixed>(next() % (std::uint32_t(width) * kFxOne)),
                                 static_cast<Fixed>(next() % (std::uint32_t(kLevelHeight) * kFxOne))));
      (i % 2 == 0 ? m_spawnNear : m_spawnFar).AddSpawnPoint(pPoint);
    }
    for (int i = 0; i < kEntities; ++i) {
      auto* pWalker = new Walker(&m_env);
      m_walkers.push_back(pWalker);
      m_entities.Add(pWalker);
    }
    m_camera.SetPosition(Vec2Fx(0, 120 * kFxOne));
  }
  ~Level() { m_entities.DeleteAll(); }

  void Frame() {
    m_spawnNear.SpawnActive();
    m_spawnFar.SpawnActive();
    // The camera swings between the level's ends; the walkers keep to the view.
    m_x += m_direction * kStep;
    if (m_x <= 0 || m_x >= m_width - 320) m_direction = -m_direction;
    const Vec2Fx camera(m_x * kFxOne, 120 * kFxOne);
    m_camera.SetPosition(camera);
    for (int i = 0; i < kEntities; ++i) {
      m_walkers[i]->SetPosition(Vec2Fx(camera.x + (i % 320) * kFxOne, camera.y + (i % 240) * kFxOne));
    }
    m_spawnNear.UpdateZones();
    m_spawnFar.UpdateZones();
    m_cullNear.UpdateZones();
    m_cullFar.UpdateZones();
    m_cullNear.CullEntities(m_entities);
  }
  std::uint64_t Spawns() const { return m_spawns; }

 private:
  int m_width;
  int m_x = 0;
  int m_direction = 1;
  std::uint64_t m_spawns = 0;
  K2d::Env m_env;
  K2d::Camera m_camera;
  K2d::EntityList m_entities;
  std::vector<Walker*> m_walkers;
  Qex::SpawnController m_spawnNear;
  Qex::SpawnController m_spawnFar;
  Qex::CullController m_cullNear;
  Qex::CullController m_cullFar;
};

void Run(benchmark::State& state, int width, int points) {
  Level level(width, points);
  for (auto _ : state) level.Frame();
  benchmark::DoNotOptimize(level.Spawns());
  state.SetItemsProcessed(state.iterations());
  state.counters["spawns_per_frame"] =
      benchmark::Counter(static_cast<double>(level.Spawns()) / static_cast<double>(state.iterations()));
}

void BM_Baseline(benchmark::State& state) { Run(state, 1600, 500); }
void BM_WideLevel(benchmark::State& state) { Run(state, 16000, 5000); }
void BM_DenseLevel(benchmark::State& state) { Run(state, 1600, 5000); }

}  // namespace

BENCHMARK(BM_Baseline)->Name("Spawning/Baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WideLevel)->Name("Spawning/Points5000Across16000")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DenseLevel)->Name("Spawning/Points5000Across1600")->Unit(benchmark::kMicrosecond);
