// Tile-map tests: tilesets and layers written into a data folder, the renderer on
// the fake device and one draw queue.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/sprite/sp_draw_manager.h"
#include "engine/sprite/sp_tile_map.h"
#include "engine/sprite/sp_tileset.h"
#include "engine/sprite/tile_fixtures.h"
#include "runtime/base/app_flags.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/files_fixture.h"
#include "runtime/render/renderer.h"
#include "support/fake_graphics_device.h"

namespace TestSupport {

class TileMapFixture : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    g_appActive = 1;
    Renderer::SetPlatform(&MakeFakeDevice, &SmallDesktop);
    Renderer::Init();
    Renderer::CheckDevice();
    m_device = NextFakeDevice();
    m_queue = std::make_unique<SpDrawManager>();
  }
  void TearDown() override {
    m_queue.reset();
    Renderer::Shutdown();
    DataFolderTest::TearDown();
  }

  void WriteTileset(const std::string& name, const Tools::TilesetSource& source) {
    Write(name, AsString(Tools::WriteTileset(source)));
  }
  void WriteLayer(const std::string& name, const Tools::LayerSource& layer) {
    Write(name, AsString(Tools::WriteLayerFile(layer)));
  }
  // A map of the layer with its whole tileset mapped, as the layers make theirs.
  std::unique_ptr<SpTileMap> MakeMap(const std::string& layer, std::uint32_t capacity = 2000,
                                     std::uint32_t maxTiles = 1960) {
    auto map = std::make_unique<SpTileMap>(FileManager::MakeRef(layer.c_str()), capacity, maxTiles);
    map->GetTileset()->MapAll();
    return map;
  }

  FakeGraphicsDevice* m_device = nullptr;
  std::unique_ptr<SpDrawManager> m_queue;
};

// widthBlocks x heightBlocks blocks; cell (x, y) counted from the top-left of the
// whole layer holds cellOf(x, y).
template <typename CellOf>
Tools::LayerSource GridLayer(std::uint16_t widthBlocks, std::uint16_t heightBlocks, const char* tileset, CellOf cellOf) {
  Tools::LayerSource layer;
  layer.widthBlocks = widthBlocks;
  layer.heightBlocks = heightBlocks;
  layer.tilesetName = tileset;
  const int w = widthBlocks * 16, h = heightBlocks * 16;
  std::vector<std::uint16_t> cells(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) cells[static_cast<std::size_t>(y) * w + x] = cellOf(x, y);
  Tools::SetLayerCells(layer, cells, std::vector<std::uint8_t>(cells.size(), 0));
  return layer;
}

}  // namespace TestSupport
