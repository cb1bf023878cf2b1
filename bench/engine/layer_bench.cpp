// One frame of tile layers on the fake device: the scroll update, placement,
// screen-buffer updates as cells enter and leave, vertex rebuilds and the draw
// through the queue. Three full-screen layers under a camera moving 2 px a frame
// against one layer that stands still, in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/k2d/camera.h"
#include "engine/k2d/layer_ge.h"
#include "engine/sprite/sp_draw_manager.h"
#include "engine/sprite/sp_tile_map.h"
#include "runtime/base/app_flags.h"
#include "runtime/files/file_manager.h"
#include "runtime/render/renderer.h"
#include "tests/support/fake_graphics_device.h"
#include "tests/support/temp_folder.h"
#include "tools/writers/layer_writer.h"
#include "tools/writers/tileset_writer.h"

namespace {

// Matrix 0 is left as the default one, so cells draw from 1 to 63. The red byte m * 4 peaks at
// 252; a count above 64 would wrap it past 255.
constexpr int kMatrices = 64;
constexpr std::uint16_t kWidthBlocks = 32;
constexpr std::uint16_t kHeightBlocks = 4;

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct World {
  std::filesystem::path folder;
  std::unique_ptr<SpDrawManager> queue;
  TestSupport::FakeGraphicsDevice* device = nullptr;

  World() {
    folder = TestSupport::MakeTempFolder("velora-bench-layers");
    Tools::TilesetSource tiles;
    // Takes index 0, so that each tile drawn below sits at the index equal to its m.
    tiles.matrices.emplace_back();
    for (int m = 1; m < kMatrices; ++m)
      tiles.matrices.push_back(Tools::DrawSampleTile(static_cast<Tools::TileKind>(m % 12), m, static_cast<std::uint8_t>(m * 4), 120, 200));
    WriteFile(folder / "bench.tsb", Tools::WriteTileset(tiles));
    // Every cell drawn, few repeats: the costliest view a layer can have.
    Tools::LayerSource layer;
    layer.widthBlocks = kWidthBlocks;
    layer.heightBlocks = kHeightBlocks;
    layer.tilesetName = "bench.tsb";
    // A block is 256 cells, so the layer has 32 * 4 * 256 = 32,768.
    const std::size_t cells = std::size_t{kWidthBlocks} * kHeightBlocks * 256;
    std::vector<std::uint16_t> values(cells);
    // The modulo gives 0 to 62 and the 1 keeps matrix 0 out. Since 7 divides 63, i * 7 alone would
    // cycle through just nine values; i / 97 shifts the cycle by one every 97 cells. Cell 97 gives
    // 679 + 1 = 680, remainder 50, matrix 51.
    for (std::size_t i = 0; i < cells; ++i) values[i] = static_cast<std::uint16_t>(1 + (i * 7 + i / 97) % (kMatrices - 1));
    Tools::SetLayerCells(layer, values, std::vector<std::uint8_t>(cells, 0));
    WriteFile(folder / "bench.lyb", Tools::WriteLayerFile(layer));
    FileManager::SetDataFolder(folder.string());
    FileManager::Init();
    g_appActive = 1;
    Renderer::SetPlatform(&TestSupport::MakeFakeDevice, &TestSupport::SmallDesktop);
    Renderer::Init();
    Renderer::CheckDevice();
    device = TestSupport::NextFakeDevice();
    queue = std::make_unique<SpDrawManager>();
  }
  // The queue goes while the renderer still exists, and the folder goes last, after the file
  // manager has shut down.
  ~World() {
    queue.reset();
    Renderer::Shutdown();
    FileManager::Shutdown();
    TestSupport::RemoveTempFolder(folder);
  }
};

// Built on the first call and then shared by both cases, so the files are written once per
// process.
World& GetWorld() {
  static World s_world;
  return s_world;
}

// The step is in fixed point and is added to the camera's x each frame; 0 keeps the view still.
void RunLayers(benchmark::State& state, int count, Fixed step) {
  World& world = GetWorld();
  std::vector<std::unique_ptr<K2d::LayerGe>> layers;
  for (int i = 0; i < count; ++i) {
    layers.push_back(std::make_unique<K2d::LayerGe>("bench.lyb", K2d::LayerPalette(), 896));
    layers.back()->SetDepth(10 + 10 * i);
    // Multiplying before dividing keeps the fraction: the three layers get x factors of 1, 3/4 and
    // 1/2.
    layers.back()->SetParallax(Vec2Fx(kFxOne - i * kFxOne / 4, kFxOne));
    // The camera never turns back, so the layer has to repeat for however many iterations run.
    layers.back()->SetFlag(SpTileMap::kRepeatX, true);
  }
  K2d::Camera camera;
  camera.SetPosition(Vec2Fx(0, IntToFx(8)));
  auto frame = [&] {
    Vec2Fx position = camera.GetPosition();
    position.x += step;
    camera.SetPosition(position);
    world.queue->BeginFrame();
    for (auto& layer : layers) {
      layer->UpdateScroll(camera);
      layer->Draw();
    }
    world.queue->EndFrame();
    // Without this the recorded draws would pile up over the iterations.
    world.device->draws.clear();
  };
  // Ten untimed frames keep the first frames' one-time work out of the result.
  for (int i = 0; i < 10; ++i) frame();
  for (auto _ : state) frame();
  // An item is a whole frame, whatever the number of layers.
  state.SetItemsProcessed(state.iterations());
}

void BM_Baseline(benchmark::State& state) { RunLayers(state, 1, 0); }
void BM_ThreeMoving(benchmark::State& state) { RunLayers(state, 3, IntToFx(2)); }

BENCHMARK(BM_Baseline)->Name("TileLayers/Baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThreeMoving)->Name("TileLayers/ThreeMoving")->Unit(benchmark::kMicrosecond);

}  // namespace
