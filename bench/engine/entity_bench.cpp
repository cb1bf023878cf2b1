// One frame of an environment of animated entities spread over a level 8,000 px
// wide: tick (state change, sequence player, physics step, one collision-box query
// each), the entity draw pass through the camera's view test, and the draw queue
// drawn on the fake device. 1,000 entities against 100 in the same run; the
// ratio is per entity, the time column is per frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/k2d/anim_ge.h"
#include "engine/k2d/camera.h"
#include "engine/k2d/draw_entity_list.h"
#include "engine/k2d/entity_anim.h"
#include "engine/k2d/ge_anim_bank.h"
#include "engine/k2d/env_main.h"
#include "engine/sprite/sp_anim_frame.h"
#include "engine/sprite/sp_draw_manager.h"
#include "runtime/base/app_flags.h"
#include "runtime/files/file_manager.h"
#include "runtime/render/renderer.h"
#include "tests/support/fake_graphics_device.h"
#include "tests/support/temp_folder.h"
#include "tools/writers/anim_bank_writer.h"

namespace {

constexpr int kLevelWidthPixels = 8000;
constexpr K2d::AnimSpecPair kWalkPairs[] = {{6, 0}, {6, 1}, {6, 2}, {6, 3}, {K2d::kAnimCmdRestart, 0}};
constexpr K2d::AnimSpec kWalk = K2d::MakeAnimSpec("bench_walker.anb", 0, kWalkPairs);

class Walker : public K2d::EntityAnim {
 public:
  explicit Walker(K2d::Env* pEnv) : K2d::EntityAnim(pEnv) {}
  void InitState() override { SetSequence(&kWalk, false); }
  void UpdateState() override {
    K2d::CollisionBox box;
    GetCollisionBox(box, K2d::kCollisionBoxBody);
    benchmark::DoNotOptimize(box);
    if (GetFramesInState() % 120 == 119) GetVelocity().x = -GetVelocity().x;
  }
};

class LevelEnv : public Qex::EnvMain {
 public:
  LevelEnv(int count) {
    for (int i = 0; i < count; ++i) {
      auto* e = new Walker(this);
      e->SetAnim(new K2d::AnimGe(), false);
      e->SetPosition({(i * kLevelWidthPixels / count) * kFxOne, (100 + i % 50) * kFxOne});
      e->GetVelocity() = {kFxOne / 2, 0};
      e->GetAcceleration() = {0, 64};
      e->SetVelocityLimits(Vec2Fx::kMin, {kFxOne * 4, kFxOne / 4});
      e->SetDrawDepth(1 + i % 100);
      list.Add(e);
    }
    // The 320-pixel view sees 40 of the 1,000, well under the queue's 300 items.
    auto* pCamera = new K2d::Camera();
    pCamera->SetPosition({3000 * kFxOne, 0});
    pCamera->SetBounds({0, 0, kLevelWidthPixels * kFxOne, 480 * kFxOne}, 1);
    SetCamera(pCamera);
  }
  void UpdateEntities() override { list.TickAll(); }
  void DrawEntities() override { K2d::DrawEntityList(list, *GetCamera()); }

  K2d::EntityList list;
};

struct World {
  std::filesystem::path folder;
  std::unique_ptr<SpDrawManager> queue;
  GeAnimBankRef bank;  // kept loaded, as a level's preload set keeps its banks

  World() {
    folder = TestSupport::MakeTempFolder("velora-bench-entities");
    Tools::FigureBank spec;
    spec.name = "walker";
    spec.figure = Tools::Figure::kPerson;
    spec.width = 16;
    spec.height = 32;
    spec.frames = 4;
    spec.shapes[0] = Tools::BankRect{-6, -32, 6, 0};
    const auto bytes = Tools::WriteAnimBank(Tools::DrawFigureBank(spec));
    std::ofstream(folder / "bench_walker.anb", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    FileManager::SetDataFolder(folder.string());
    FileManager::Init();
    g_appActive = 1;
    Renderer::SetPlatform(&TestSupport::MakeFakeDevice, &TestSupport::SmallDesktop);
    Renderer::Init();
    Renderer::CheckDevice();
    queue = std::make_unique<SpDrawManager>();
    bank = GetAnimBankRef(kWalk.bankName);
  }
  ~World() {
    queue.reset();
    bank = GeAnimBankRef();
    SpAnim::ReleaseDrawnFrames();
    Renderer::Shutdown();
    FileManager::Shutdown();
    TestSupport::RemoveTempFolder(folder);
  }
};

World& GetWorld() {
  static World s_world;
  return s_world;
}

void Frame(LevelEnv& env) {
  SpDrawManager& queue = *GetWorld().queue;
  queue.BeginFrame();
  env.Tick();
  env.Draw();
  queue.EndFrame();
  SpAnim::ReleaseDrawnFrames();
}

void RunLevel(benchmark::State& state, int count) {
  GetWorld();
  LevelEnv env(count);
  for (int i = 0; i < 10; ++i) Frame(env);  // banks and frames enter their caches
  for (auto _ : state) Frame(env);
  state.SetItemsProcessed(state.iterations() * count);
  // Release the queue's holds before the entities and their anims go.
  GetWorld().queue->Clear();
}

void BM_Baseline(benchmark::State& state) { RunLevel(state, 100); }
void BM_Thousand(benchmark::State& state) { RunLevel(state, 1000); }

BENCHMARK(BM_Baseline)->Name("AnimatedEntities/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Thousand)->Name("AnimatedEntities/Thousand")->Unit(benchmark::kMillisecond);

}  // namespace
