/*
 * Checks how a layer turns a camera position into a scroll position and how it then hands itself
 * to the draw queue. The scroll cases use a layer built without a file, while the draw tests load
 * a small layer that the fixture writes first. There, Draw is called between the queue's
 * BeginFrame and EndFrame: the queue's entries are inspected inside that span, and the device's
 * draws are counted after it. Scroll positions are fixed point, 4096 to the pixel, and screen
 * positions are floats.
 */
#include "engine/k2d/layer_ge.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/k2d/camera.h"
#include "engine/sprite/tile_map_fixture.h"

namespace {

using TestSupport::FlatTileset;
using TestSupport::GridLayer;

// Raw fixed-point inputs, used for both axes, and the scroll expected on x; the test derives the y
// value from it.
struct ScrollCase {
  const char* name;
  Fixed camera;
  Fixed parallax;
  Fixed offset;
  Fixed scroll;
};

class LayerGeScrollTest : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(LayerGeScrollTest, FollowsTheCameraByItsParallax) {
  K2d::LayerGe layer;
  layer.SetParallax(Vec2Fx(GetParam().parallax, GetParam().parallax));
  layer.SetOffset(Vec2Fx(GetParam().offset, -GetParam().offset));
  K2d::Camera camera;
  camera.SetPosition(Vec2Fx(GetParam().camera, GetParam().camera));
  layer.UpdateScroll(camera);
  EXPECT_EQ(layer.GetScrollPosition().x, GetParam().scroll);
  // The y offset is negated, so x is product + offset and y is product - offset, two offsets
  // apart. For OffsetAdded x is 40960 + 4096 = 45056 and y is 45056 - 8192 = 36864.
  EXPECT_EQ(layer.GetScrollPosition().y, GetParam().scroll - 2 * GetParam().offset);
}

// Halves of a fixed-point step round towards positive infinity: 1 * 2048 / 4096 is 0.5 and gives
// 1, while -1 * 2048 / 4096 is -0.5 and gives 0, not -1.
INSTANTIATE_TEST_SUITE_P(
    Scroll, LayerGeScrollTest,
    ::testing::Values(ScrollCase{"HalfOfAHundredAndAHalf", 411648, 2048, 0, 205824},  // 100.5 px * 0.5 = 50.25 px
                      ScrollCase{"HalfStepRoundsUp", 1, 2048, 0, 1},
                      ScrollCase{"NegativeHalfStepRoundsUp", -1, 2048, 0, 0},
                      ScrollCase{"FollowsExactly", 123456, kFxOne, 0, 123456},
                      ScrollCase{"FixedAtItsOffset", 987654, 0, 4096 * 7, 4096 * 7},
                      ScrollCase{"OffsetAdded", 40960, kFxOne, 4096, 45056}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayerGeAlphaTest, ThirtyOneStepsScaleToBytes) {
  EXPECT_EQ(GeLayer::ScaleAlpha(31), 255u);
  EXPECT_EQ(GeLayer::ScaleAlpha(16), 131u);
  EXPECT_EQ(GeLayer::ScaleAlpha(1), 8u);
  EXPECT_EQ(GeLayer::ScaleAlpha(0), 0u);
}

class LayerGeTest : public TestSupport::TileMapFixture {
 protected:
  void SetUp() override {
    TileMapFixture::SetUp();
    WriteTileset("tiles.tsb", FlatTileset(4));
    WriteLayer("one.lyb", GridLayer(3, 1, "tiles.tsb", [](int x, int) { return 1 + x % 3; }));
  }
};

TEST_F(LayerGeTest, InitLoadsTheFileAndSetsTheDrawDefaults) {
  K2d::LayerGe layer("one.lyb", K2d::LayerPalette(), 896);
  EXPECT_STREQ(layer.GetLayerFileName(), "one.lyb");
  EXPECT_EQ(layer.GetWidthInBlocks(), 3);
  EXPECT_EQ(layer.GetHeightInBlocks(), 1);
  EXPECT_EQ(layer.GetAlpha(), 31u);
  EXPECT_EQ(layer.GetColour(), 0xFFFFFFu);
  EXPECT_EQ(layer.GetGeLayer().GetTileMap()->GetTileset()->GetMatrixRefCount(3), 1u) << "whole tileset mapped";
}

TEST_F(LayerGeTest, DrawPlacesTheMapOriginBelowTheScrolledTopLeft) {
  K2d::LayerGe layer("one.lyb", K2d::LayerPalette(), 896);
  layer.SetScrollPosition(IntToFx(10), IntToFx(20));
  layer.SetFlag(SpTileMap::kRepeatX, true);
  m_queue->BeginFrame();
  layer.Draw();
  // (2 * -10 - 320, -(2 * -20 - 240)), then down by the layer's 256 pixels.
  EXPECT_FLOAT_EQ(layer.GetGeLayer().GetScreenPosition().x, -340.0f);
  // 2 * -20 - 240 is -280, negated to 280; 280 - 256 leaves 24.
  EXPECT_FLOAT_EQ(layer.GetGeLayer().GetScreenPosition().y, 24.0f);
  ASSERT_EQ(m_queue->GetCount(), 1);
  EXPECT_EQ(m_queue->GetHead()->flags, SpTileMap::kRepeatX);
  m_queue->EndFrame();
  EXPECT_EQ(m_device->draws.size(), 1u);
}

TEST_F(LayerGeTest, DepthOverrideReplacesTheConvertedDepth) {
  K2d::LayerGe layer("one.lyb", K2d::LayerPalette(), 896);
  layer.SetDepth(20);
  m_queue->BeginFrame();
  layer.Draw();
  EXPECT_FLOAT_EQ(m_queue->GetHead()->depth, -20.0f);
  layer.SetDepthOverrideEnabled(1);
  // The override is a fixed-point value that keeps its sign, whereas the plain depth 20 set above
  // comes out as -20.
  layer.SetDepthOverrideValue(IntToFx(-3));
  layer.Draw();
  EXPECT_FLOAT_EQ(m_queue->GetHead()->depth, -20.0f);
  EXPECT_FLOAT_EQ(m_queue->GetHead()->next->depth, -3.0f);
  m_queue->EndFrame();
}

TEST_F(LayerGeTest, AnInvisibleLayerStillScrollsButIsNotDrawn) {
  K2d::LayerGe layer("one.lyb", K2d::LayerPalette(), 896);
  layer.SetVisible(false);
  K2d::Camera camera;
  camera.SetPosition(Vec2Fx(IntToFx(5), 0));
  layer.UpdateScroll(camera);
  EXPECT_EQ(layer.GetScrollPosition().x, IntToFx(5));
  m_queue->BeginFrame();
  layer.Draw();
  EXPECT_EQ(m_queue->GetCount(), 0);
  m_queue->EndFrame();
}

TEST_F(LayerGeTest, ALayerWithoutTypesetStillDraws) {
  K2d::LayerGe layer("one.lyb", K2d::LayerPalette(), 512);
  m_queue->BeginFrame();
  layer.Draw();
  m_queue->EndFrame();
  EXPECT_EQ(m_device->draws.size(), 1u);
}

}  // namespace
