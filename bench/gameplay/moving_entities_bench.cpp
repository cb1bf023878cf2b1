// One frame of 1,000 game entities walking and falling with map collision over the
// largest map, alone (the baseline) and among 32 solids and platforms, as each level
// frame moves them. The goal is under 2 ms of the 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/collision/collision_map.h"
#include "gameplay/entities/velora_entity.h"
#include "gameplay/level/velora_env_main.h"
#include "tools/writers/layer_writer.h"
#include "tools/writers/typeset_writer.h"

namespace {

constexpr int kEntities = 1000;
constexpr int kSolids = 32;
constexpr int kCellsPerBlock = 16;
constexpr std::uint16_t kMapBlocks = 127;

// Every block: a floor, a one-way ledge and a low wall.
std::uint8_t PatternType(int column, int row) {
  const int c = column % kCellsPerBlock, r = row % kCellsPerBlock;
  if (r >= 14) return 1;
  if (r == 8 && c >= 4 && c <= 10) return 2;
  if (c == 0 && r >= 11) return 1;
  return 0;
}

// A walker with a fixed 12x20 body that turns at walls.
class Walker : public VeloraEntity {
 public:
  Walker(VeloraEnvMain* pEnv, int x, int y, Fixed vx) : VeloraEntity(pEnv, nullptr) {
    SetPosition(Vec2Fx(x * kFxOne, y * kFxOne));
    SetPreviousPosition(GetPosition());
    GetVelocity().x = vx;
  }
  void GetCollisionBox(K2d::CollisionBox& out, int) const override {
    out = K2d::CollisionBox();
    out.x = static_cast<std::int16_t>(GetX() / kFxOne);
    out.y = static_cast<std::int16_t>(GetY() / kFxOne);
    out.previousX = static_cast<std::int16_t>(GetPreviousPosition().x / kFxOne);
    out.previousY = static_cast<std::int16_t>(GetPreviousPosition().y / kFxOne);
    out.left = -6, out.right = 6, out.top = -20, out.bottom = 0;
  }
  void InitState() override { ApplyGravity(); }
  void UpdateState() override {
    MoveWithCollision();
    if (GetMapContactFlags() & 3) GetVelocity().x = -GetVelocity().x;
  }
};

// A 32x16 block that stands still (solids) or drifts (platforms).
class Block : public Walker {
 public:
  using Walker::Walker;
  void GetCollisionBox(K2d::CollisionBox& out, int) const override {
    out = K2d::CollisionBox();
    out.x = static_cast<std::int16_t>(GetX() / kFxOne);
    out.y = static_cast<std::int16_t>(GetY() / kFxOne);
    out.previousX = out.x, out.previousY = out.y;
    out.left = -16, out.right = 16, out.top = -8, out.bottom = 8;
  }
  void InitState() override {}
  void UpdateState() override {}
};

struct Level {
  std::vector<std::uint8_t> layer;
  std::vector<std::uint8_t> typeset;
  VeloraEnvMain env;

  explicit Level(bool withSolids) {
    Tools::LayerSource source;
    source.widthBlocks = kMapBlocks;
    source.heightBlocks = kMapBlocks;
    source.typesetName = "types.tyb";
    source.tilesetName = "tiles.tsb";
    const int columns = kMapBlocks * kCellsPerBlock, rows = kMapBlocks * kCellsPerBlock;
    std::vector<std::uint16_t> cells(static_cast<std::size_t>(columns) * rows, 0);
    std::vector<std::uint8_t> types(cells.size(), 0);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) types[static_cast<std::size_t>(r) * columns + c] = PatternType(c, r);
    }
    Tools::SetLayerCells(source, cells, types);
    layer = Tools::WriteLayerFile(source);
    typeset = Tools::WriteTypeset(Tools::StandardTypes());
    auto map = std::make_unique<CollisionMap>();
    map->BuildFromBytes(layer.data(), layer.size(), "bench.lyb", typeset.data(), typeset.size());
    env.SetCollisionMap(std::move(map));

    // The walkers spread over the whole map, as in the map collision benchmark; the
    // solids and platforms sit in the first blocks, where the first walkers pass.
    std::uint32_t seed = 7;
    for (int i = 0; i < kEntities; ++i) {
      seed = seed * 1103515245u + 12345u;
      const int block = static_cast<int>((static_cast<std::uint64_t>(i) * kMapBlocks * kMapBlocks) / kEntities);
      const int x = (block % kMapBlocks) * 128 + 16 + static_cast<int>(seed >> 16) % 96;
      const int y = (block / kMapBlocks) * 128 + 30;
      env.GetObjectList().Add(new Walker(&env, x, y, (i & 1) ? kFxOne : -kFxOne));
    }
    if (!withSolids) return;
    for (int i = 0; i < kSolids; ++i) {
      const int block = static_cast<int>((static_cast<std::uint64_t>(i) * kMapBlocks * kMapBlocks) / kSolids);
      const int x = (block % kMapBlocks) * 128 + 64;
      const int y = (block / kMapBlocks) * 128 + 100;
      auto* solid = new Block(&env, x, y, (i & 1) ? kFxOne / 2 : 0);
      if (i & 1) {
        solid->SetId(49);
        env.AddPlatform(solid, VeloraEnvMain::kSolidOneWay);
      } else {
        solid->SetId(8);
        env.AddSolid(solid, VeloraEnvMain::kSolidAllSides);
      }
    }
  }

  void Frame() {
    env.GetObjectList().TickAll();
    env.GetSolidList().TickAll();
    env.GetPlatformList().TickAll();
  }
};

void RunFrames(benchmark::State& state, bool withSolids) {
  Level level(withSolids);
  for (int i = 0; i < 120; ++i) level.Frame();  // settle on the ground first
  for (auto _ : state) {
    level.Frame();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kEntities);
}

void BM_MapOnly(benchmark::State& state) { RunFrames(state, false); }
void BM_AmongSolids(benchmark::State& state) { RunFrames(state, true); }

BENCHMARK(BM_MapOnly)->Name("MovingEntities/Baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AmongSolids)->Name("MovingEntities/AmongSolids")->Unit(benchmark::kMicrosecond);

}  // namespace
