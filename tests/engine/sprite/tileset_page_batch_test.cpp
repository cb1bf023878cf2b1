// A tileset page rebuilt mid-frame while the device still holds the old page's
// texture in its pending batch, on SDL's software renderer: the batch goes out
// before the texture is freed (AddressSanitizer sees no use after free) and both
// draws reach the screen.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/sprite/sp_tile_map.h"
#include "engine/sprite/sp_tileset.h"
#include "engine/sprite/tile_fixtures.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/files_fixture.h"
#include "runtime/render/graphics_device.h"
#include "runtime/render/renderer.h"
#include "runtime/render/texture_buffer.h"
#include "support/headless_renderer.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr Mtx22 kIdentity{1.0f, 0.0f, 0.0f, 1.0f};

class TilesetPageBatchTest : public TestSupport::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    Write("tiles.tsb", TestSupport::AsString(Tools::WriteTileset(TestSupport::FlatTileset(4))));
    Tools::LayerSource layer;
    layer.tilesetName = "tiles.tsb";
    Tools::SetLayerCells(layer, std::vector<std::uint16_t>(256, 2), std::vector<std::uint8_t>(256, 0));
    Write("one.lyb", TestSupport::AsString(Tools::WriteLayerFile(layer)));
    TestSupport::StartHeadlessRenderer<kWidth, kHeight>(&TestSupport::SmallDesktop, Color(0, 0, 0, 255));
  }
  void TearDown() override {
    Renderer::Shutdown();
    DataFolderTest::TearDown();
  }

  std::uint32_t Pixel(int x, int y) {
    std::vector<std::uint32_t> pixels(kWidth * kHeight);
    EXPECT_TRUE(Renderer::GetDevice()->ReadPixels(pixels.data(), kWidth, kHeight));
    return pixels[static_cast<std::size_t>(y) * kWidth + x];
  }
};

TEST_F(TilesetPageBatchTest, APageRebuiltWhileItsOldTextureWaitsInTheBatch) {
  ASSERT_TRUE(Renderer::GetDevice()->IsBatching());
  auto map = std::make_unique<SpTileMap>(FileManager::MakeRef("one.lyb"), 2000, 1960);
  SpTileset& tileset = *map->GetTileset();
  tileset.MapAll();
  tileset.SwapImages();
  Renderer::BeginFrame();
  Renderer::SetOrthoProjection(-kWidth / 2.0f, kHeight / 2.0f, kWidth / 2.0f, -kHeight / 2.0f, 0.0f, 1.0f);
  // The layer's 256 x 256 pixels in the top-left corner.
  map->Place(kIdentity, Vec2(-kWidth / 2.0f, kHeight / 2.0f - 256.0f), 0);
  map->Draw(0.0f, 0xFFFFFF, 0, 255, nullptr);

  // A matrix no cell shows (the map holds the others) unloaded and loaded again in
  // one frame: every page is made anew, and the waiting draw goes out before the
  // old page does.
  const std::uint64_t callsBefore = Renderer::GetDevice()->Counters().geometryCalls;
  const std::uint16_t matrix[] = {3};
  tileset.UnmapMatrices(matrix, 1);
  tileset.MapMatrices(matrix, 1);
  tileset.SwapImages();
  EXPECT_EQ(Renderer::GetDevice()->Counters().geometryCalls, callsBefore + 1);
  ASSERT_NE(tileset.GetPageTexture(0)->GetTexture(), nullptr);
  // Further along, with the new page.
  map->Place(kIdentity, Vec2(0.0f, kHeight / 2.0f - 256.0f), 0);
  map->Draw(0.0f, 0xFFFFFF, 0, 255, nullptr);
  Renderer::EndFrame();

  const std::uint32_t tile = Pixel(100, 100);
  EXPECT_NE(tile, 0xFF000000u) << "the draw with the old page is lost";
  EXPECT_EQ(Pixel(kWidth / 2 + 100, 100), tile);
  EXPECT_EQ(Pixel(100, 400), 0xFF000000u);
}

}  // namespace
