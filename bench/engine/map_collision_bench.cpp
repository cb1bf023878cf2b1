// The per-tick map collision of 1,000 walking, falling boxes on a playfield-sized map
// and on the largest map, in one run: the time per box must not grow with the map,
// since each probed cell is one block-map look-up, one type byte and one record.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/collision/collision_map.h"
#include "engine/collision/map_collision.h"
#include "tools/writers/layer_writer.h"
#include "tools/writers/typeset_writer.h"

namespace {

constexpr int kBoxes = 1000;
constexpr int kCellsPerBlock = 16;

// One block's ground repeated: a floor, a one-way platform, a low wall and slopes, so
// every map has the same surroundings per box.
std::uint8_t PatternType(int column, int row) {
  const int c = column % kCellsPerBlock, r = row % kCellsPerBlock;
  if (r >= 14) return 1;
  if (r == 8 && c >= 4 && c <= 10) return 2;
  if (c == 0 && r >= 11) return 1;
  if (r == 13 && c == 12) return 3;
  if (r == 13 && c == 13) return 4;
  return 0;
}

struct BenchMap {
  std::vector<std::uint8_t> layer;
  std::vector<std::uint8_t> typeset;
  CollisionMap map;

  BenchMap(std::uint16_t width, std::uint16_t height) {
    Tools::LayerSource source;
    source.widthBlocks = width;
    source.heightBlocks = height;
    source.typesetName = "types.tyb";
    source.tilesetName = "tiles.tsb";
    const int columns = width * kCellsPerBlock, rows = height * kCellsPerBlock;
    std::vector<std::uint16_t> cells(static_cast<std::size_t>(columns) * rows, 0);
    std::vector<std::uint8_t> types(cells.size(), 0);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) types[static_cast<std::size_t>(r) * columns + c] = PatternType(c, r);
    }
    Tools::SetLayerCells(source, cells, types);
    layer = Tools::WriteLayerFile(source);
    typeset = Tools::WriteTypeset(Tools::StandardTypes());
    map.BuildFromBytes(layer.data(), layer.size(), "bench.lyb", typeset.data(), typeset.size());
  }
};

struct Walker {
  K2d::CollisionBox box;
  std::int16_t vx;
  std::int16_t vy;
};

// Boxes spread evenly over the whole map, each starting in the air of its block.
std::vector<Walker> SpreadWalkers(const BenchMap& bench) {
  const int blocksX = bench.map.GetLayer().GetWidthInBlocks();
  const int blocksY = bench.map.GetLayer().GetHeightInBlocks();
  std::vector<Walker> walkers(kBoxes);
  std::uint32_t seed = 7;
  for (int i = 0; i < kBoxes; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int block = static_cast<int>((static_cast<std::uint64_t>(i) * blocksX * blocksY) / kBoxes);
    const int worldX = (block % blocksX) * 128 + 16 + static_cast<int>(seed >> 16) % 96;  // 128 world px a block
    const int worldY = (block / blocksX) * 128 + 30;
    Walker& w = walkers[static_cast<std::size_t>(i)];
    w.box.x = w.box.previousX = static_cast<std::int16_t>(worldX);
    w.box.y = w.box.previousY = static_cast<std::int16_t>(worldY);
    w.box.left = -6;
    w.box.right = 6;
    w.box.top = -20;
    w.box.bottom = 0;
    w.vx = (i & 1) ? 1 : -1;
    w.vy = 0;
  }
  return walkers;
}

// One frame: every walker moves, falls and collides as an entity does.
void Tick(std::vector<Walker>& walkers, const MapProbe& probe) {
  for (Walker& w : walkers) {
    w.box.previousX = w.box.x;
    w.box.previousY = w.box.y;
    if (w.vy < 6) ++w.vy;
    w.box.x = static_cast<std::int16_t>(w.box.x + w.vx);
    w.box.y = static_cast<std::int16_t>(w.box.y + w.vy);
    const std::uint8_t hit = CollideEntityBoxWithMap(w.box, probe, 0, 2, 3);
    if (hit & 8) w.vy = 0;
    if (hit & 3) w.vx = static_cast<std::int16_t>(-w.vx);
  }
}

void RunFrames(benchmark::State& state, std::uint16_t width, std::uint16_t height) {
  const BenchMap bench(width, height);
  const MapProbe probe = bench.map.MakeProbe(MapProbe::kSelectClassBits, 4);
  std::vector<Walker> walkers = SpreadWalkers(bench);
  for (int i = 0; i < 120; ++i) Tick(walkers, probe);  // settle on the ground first
  for (auto _ : state) {
    Tick(walkers, probe);
    benchmark::DoNotOptimize(walkers.data());
  }
  state.SetItemsProcessed(state.iterations() * kBoxes);
}

void BM_SmallMap(benchmark::State& state) { RunFrames(state, 16, 2); }
void BM_LargeMap(benchmark::State& state) { RunFrames(state, 127, 127); }

BENCHMARK(BM_SmallMap)->Name("EntityMapCollision/Baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LargeMap)->Name("EntityMapCollision/Map127x127")->Unit(benchmark::kMicrosecond);

}  // namespace
