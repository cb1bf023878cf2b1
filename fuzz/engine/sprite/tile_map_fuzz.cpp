// A tile map built from a fuzzed layer file and tileset on the fake device, placed
// and drawn through the queue under transforms taken from the input. Files the
// readers refuse, and cells naming matrices the tileset lacks, stop with their
// message before this point (the unit tests cover those stops).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/formats/layer_file.h"
#include "engine/formats/tileset_file.h"
#include "engine/sprite/sp_draw_manager.h"
#include "engine/sprite/sp_tile_map.h"
#include "engine/sprite/sp_tileset.h"
#include "runtime/base/app_flags.h"
#include "runtime/files/file_manager.h"
#include "runtime/render/renderer.h"
#include "tests/support/fake_graphics_device.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr std::size_t kPlacementBytes = 4 * 25;  // four placements of six floats and a mode word
constexpr std::uint32_t kMaxMatrices = 4096;      // keeps the pages small enough to fuzz quickly

struct World {
  std::filesystem::path folder = TestSupport::MakeTempFolder("velora-fuzz-tile-map");
  std::unique_ptr<SpDrawManager> queue;
  TestSupport::FakeGraphicsDevice* device = nullptr;
  World() {
    FileManager::SetDataFolder(folder.string());
    FileManager::Init();
    g_appActive = 1;
    Renderer::SetPlatform(&TestSupport::MakeFakeDevice, &TestSupport::SmallDesktop);
    Renderer::Init();
    Renderer::CheckDevice();
    device = TestSupport::NextFakeDevice();
    queue = std::make_unique<SpDrawManager>();
  }
};

World& GetWorld() {
  static World s_world;
  return s_world;
}

void WriteFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

float FloatAt(const std::uint8_t* p) {
  float f;
  std::memcpy(&f, p, 4);
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 + kPlacementBytes) return 0;
  const std::size_t layerSize = std::min<std::size_t>(static_cast<std::size_t>(data[0] | (data[1] << 8)) * 4, size - 2 - kPlacementBytes);
  std::vector<std::uint8_t> layer(data + 2, data + 2 + layerSize);
  std::vector<std::uint8_t> tiles(data + 2 + layerSize, data + size - kPlacementBytes);
  const std::uint8_t* placements = data + size - kPlacementBytes;

  // The layer always names the fuzzed tileset.
  if (layer.size() >= LayerFile::kHeaderSize) {
    std::memset(&layer[LayerFile::kTilesetNameOffset], 0, LayerFile::kTilesetNameSize);
    std::memcpy(&layer[LayerFile::kTilesetNameOffset], "fuzz.tsb", 8);
  }
  if (LayerFile::FindProblem(layer.data(), layer.size()) != nullptr) return 0;
  if (TilesetFile::FindProblem(tiles.data(), tiles.size()) != nullptr) return 0;
  const LayerFile layerFile = LayerFile::Check(layer.data(), layer.size(), "fuzz.lyb");
  const TilesetFile tileset = TilesetFile::Check(tiles.data(), tiles.size(), "fuzz.tsb");
  if (tileset.GetMatrixCount() > kMaxMatrices) return 0;
  for (std::size_t i = 0; i < std::size_t{layerFile.GetBlockCount()} * 256; ++i)
    if (layerFile.GetBlocks()[i] >= tileset.GetMatrixCount()) return 0;

  World& world = GetWorld();
  WriteFile(world.folder / "fuzz.lyb", layer.data(), layer.size());
  WriteFile(world.folder / "fuzz.tsb", tiles.data(), tiles.size());
  {
    SpTileMap map(FileManager::MakeRef("fuzz.lyb"), 2000, 1960);
    map.GetTileset()->MapAll();
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t* p = placements + 25 * i;
      const Mtx22 transform{FloatAt(p), FloatAt(p + 4), FloatAt(p + 8), FloatAt(p + 12)};
      const Vec2 position(FloatAt(p + 16), FloatAt(p + 20));
      const std::uint32_t mode = p[24] & (SpTileMap::kRepeatX | SpTileMap::kRepeatY);
      world.queue->BeginFrame();
      world.queue->AddTileMap(&map, transform, position, mode, -1.0f, 0xFFFFFF, 255, 0);
      world.queue->EndFrame();
      world.device->draws.clear();
      // Texture coordinates stay inside the pages, as the device needs.
      for (std::uint32_t page = 0; page < map.GetTileset()->GetPageCount(); ++page) {
        const auto* v = static_cast<const Platform::VertexPT*>(map.GetPageVertices(page).GetVertexArray());
        for (std::uint32_t k = 0; k < map.GetPageVertexCount(page); ++k)
          if (!(v[k].u >= 0.0f && v[k].u <= 1.0f && v[k].v >= 0.0f && v[k].v <= 1.0f)) std::abort();
      }
    }
  }
  FileManager::Flush();
  return 0;
}
