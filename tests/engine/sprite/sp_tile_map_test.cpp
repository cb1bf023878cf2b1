/*
 * Checks how a tile map picks the cells it needs and draws them. Place turns a transform and
 * position into a rectangle of cells, repeating the layer if asked, and Draw sends one draw per
 * tileset page in use. Matrix reference counts in the tileset have to follow the cells in that
 * rectangle as the map moves. Small generated layers have cell values computed from their
 * coordinates, so an expected value can be worked out by hand. Transforms that give no usable
 * rectangle must leave the map unplaced.
 */
#include "engine/sprite/sp_tile_map.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/sprite/tile_map_fixture.h"
#include "runtime/render/screen_size.h"
#include "support/death.h"

namespace {

using TestSupport::FlatTileset;
using TestSupport::GridLayer;

constexpr Mtx22 kIdentity{1.0f, 0.0f, 0.0f, 1.0f};
constexpr std::uint32_t kMargins[4] = {1, 1, 1, 1};

class SpTileMapTest : public TestSupport::TileMapFixture {
 protected:
  void SetUp() override {
    TileMapFixture::SetUp();
    // Eight matrices, so valid cell values in layers that use this tileset run from 0 to 7.
    WriteTileset("tiles.tsb", FlatTileset(8));
  }
  // The layer's map origin at the screen's bottom-left, so map pixels equal screen pixels.
  static Vec2 BottomLeft() { return Vec2(-GetLogicalScreenWidth() / 2.0f, -GetLogicalScreenHeight() / 2.0f); }
};

TEST_F(SpTileMapTest, RectangleCoversTheScreenWithAMarginOfOneCell) {
  SpTileMap::CellRect rect;
  ASSERT_TRUE(SpTileMap::ComputeRect(kIdentity, BottomLeft(), kMargins, 2000, rect));
  // The second corner is exclusive: columns -1 to 40 are 42 columns, the 40 on screen plus one on
  // either side.
  EXPECT_EQ(rect, (SpTileMap::CellRect{-1, -1, 41, 31}));  // 640 x 480 = 40 x 30 cells
  // Half a cell further right reaches one more column on each side.
  ASSERT_TRUE(SpTileMap::ComputeRect(kIdentity, Vec2(BottomLeft().x - 8, BottomLeft().y), kMargins, 2000, rect));
  // The screen now spans map pixels 8 to 648, which touch columns 0 to 40. With the margin the
  // exclusive end becomes 42, while the start stays at -1.
  EXPECT_EQ(rect, (SpTileMap::CellRect{-1, -1, 42, 31}));
}

TEST_F(SpTileMapTest, TooManyCellsLoseRowsEvenlyFromBothEnds) {
  // 28 x 68 cells of screen plus the margins: 30 x 70 = 2100, over the capacity of 2000.
  SetScreenSize(28 * 16, 68 * 16);
  SpTileMap::CellRect rect;
  ASSERT_TRUE(SpTileMap::ComputeRect(kIdentity, BottomLeft(), kMargins, 2000, rect));
  // At 30 cells a row, 2000 cells hold 66 full rows, so 4 of the 70 must go, two from either end.
  // Rows 1 to 66 remain, 1980 cells in all.
  EXPECT_EQ(rect, (SpTileMap::CellRect{-1, -1 + 2, 29, 69 - 2}));
  // The screen size is shared state, so the usual one is put back for later tests.
  SetScreenSize(kNarrowScreenWidth, kScreenHeight);
}

struct DegenerateCase {
  const char* name;
  Mtx22 transform;
  Vec2 position;
};

class SpTileMapDegenerateTest : public SpTileMapTest, public ::testing::WithParamInterface<DegenerateCase> {};

TEST_P(SpTileMapDegenerateTest, PlacesAndDrawsNothing) {
  SpTileMap::CellRect rect;
  EXPECT_FALSE(SpTileMap::ComputeRect(GetParam().transform, GetParam().position, kMargins, 2000, rect));
  WriteLayer("grid.lyb", GridLayer(2, 2, "tiles.tsb", [](int, int) { return 3; }));
  auto map = MakeMap("grid.lyb");
  // A good placement comes first, so the test shows that the bad one cancels it instead of leaving
  // the old cells to be drawn.
  map->Place(kIdentity, BottomLeft(), 0);
  map->Place(GetParam().transform, GetParam().position, 0);
  EXPECT_FALSE(map->IsPlaced());
  map->Draw(0.0f, 0xFFFFFF, 0, 255, nullptr);
  EXPECT_TRUE(m_device->draws.empty());
}

// The first two matrices have determinant 0 and no inverse. TinyScale can be inverted, but 640
// pixels become about 4e10 cells, and FarAway lies near cell 1.9e11, both beyond a 32-bit integer.
// Comparisons with NaN are false, so a plain range check can let it through.
INSTANTIATE_TEST_SUITE_P(
    Degenerate, SpTileMapDegenerateTest,
    ::testing::Values(DegenerateCase{"ZeroMatrix", Mtx22{0, 0, 0, 0}, Vec2(0, 0)},
                      DegenerateCase{"RowsParallel", Mtx22{1, 2, 2, 4}, Vec2(0, 0)},
                      DegenerateCase{"TinyScale", Mtx22{1e-9f, 0, 0, 1e-9f}, Vec2(0, 0)},
                      DegenerateCase{"FarAway", kIdentity, Vec2(-3e12f, 0)},
                      DegenerateCase{"NotANumber", Mtx22{std::numeric_limits<float>::quiet_NaN(), 0, 0, 1}, Vec2(0, 0)},
                      DegenerateCase{"PositionNotANumber", kIdentity, Vec2(std::numeric_limits<float>::quiet_NaN(), 0)},
                      DegenerateCase{"PositionInfinite", kIdentity, Vec2(0, -std::numeric_limits<float>::infinity())}),
    [](const auto& info) { return std::string(info.param.name); });

// Cell values tell where they came from: 1 + block column of the layer.
TEST_F(SpTileMapTest, RepeatAcrossShowsTheLastBlockColumnLeftOfTheLayer) {
  // Three blocks of 16 cells make 48 columns: 0 to 15 hold 1, 16 to 31 hold 2 and 32 to 47 hold 3.
  // Outside the layer a cell reads 0.
  WriteLayer("cols.lyb", GridLayer(3, 1, "tiles.tsb", [](int x, int) { return 1 + x / 16; }));
  auto map = MakeMap("cols.lyb");
  map->Place(kIdentity, BottomLeft(), 0);
  EXPECT_EQ(map->GetCell(-1, 0), 0);
  EXPECT_EQ(map->GetCell(0, 0), 1);
  EXPECT_EQ(map->GetCell(16, 15), 2);
  EXPECT_EQ(map->GetCell(5, 16), 0) << "above the layer: no repeat up and down";
  // Only the mode differs from the last call, so an equal rectangle alone must not count as
  // unchanged. Column -1 now wraps to column 47, which holds 3.
  map->Place(kIdentity, BottomLeft(), SpTileMap::kRepeatX);
  EXPECT_EQ(map->GetCell(-1, 0), 3);
  EXPECT_EQ(map->GetCell(40, 0), 3);
  EXPECT_EQ(map->GetCell(5, 16), 0);
  map->Place(kIdentity, BottomLeft(), SpTileMap::kRepeatX | SpTileMap::kRepeatY);
  // Both axes wrap: column -1 becomes 47 and row -1 becomes 15. Below, row 16 wraps back to row 0.
  EXPECT_EQ(map->GetCell(-1, -1), 3);
  EXPECT_EQ(map->GetCell(5, 16), 1);
}

TEST_F(SpTileMapTest, MapRowsCountUpFromTheLayersBottomRow) {
  // Two block rows: the top one holds 5, the bottom one 6; inside a block, row 0 is its top.
  WriteLayer("rows.lyb", GridLayer(1, 2, "tiles.tsb", [](int, int y) { return y == 31 ? 7 : y < 16 ? 5 : 6; }));
  auto map = MakeMap("rows.lyb");
  map->Place(kIdentity, BottomLeft(), 0);
  // The layer has 32 rows, so map row r is layer row 31 - r: 0 reads row 31, 1 reads row 30 and 16
  // reads row 15, the last of the upper block.
  EXPECT_EQ(map->GetCell(0, 0), 7);
  EXPECT_EQ(map->GetCell(0, 1), 6);
  EXPECT_EQ(map->GetCell(0, 16), 5);
}

TEST_F(SpTileMapTest, AnUnchangedRectangleUpdatesNothing) {
  WriteLayer("grid.lyb", GridLayer(4, 2, "tiles.tsb", [](int x, int) { return 1 + x % 3; }));
  auto map = MakeMap("grid.lyb");
  map->Place(kIdentity, BottomLeft(), 0);
  map->Draw(0.0f, 0xFFFFFF, 0, 255, nullptr);
  const std::uint32_t before = map->GetTileset()->GetMatrixRefCount(1);
  // Three pixels further keep every cell in the same rectangle.
  map->Place(kIdentity, Vec2(BottomLeft().x - 3, BottomLeft().y), 0);
  EXPECT_FALSE(map->IsPending());
  EXPECT_EQ(map->GetTileset()->GetMatrixRefCount(1), before);
}

// Compares the tileset's counts with a fresh count over the rectangle after every move, so a cell
// that is added or released once too often shows up at that step.
TEST_F(SpTileMapTest, CountsFollowTheCellsOnScreen) {
  WriteLayer("grid.lyb", GridLayer(8, 2, "tiles.tsb", [](int x, int) { return 1 + x % 7; }));
  auto map = MakeMap("grid.lyb");
  SpTileset* tiles = map->GetTileset();
  for (int step = 0; step < 60; ++step) {
    // Repeat is on for steps 10, 30 and 50 only, so switching it on and off again is covered too.
    const std::uint32_t mode = step % 20 == 10 ? SpTileMap::kRepeatX : 0;
    // 37 pixels are more than two cells, so columns enter and leave at every step. The last step
    // is 2183 pixels along, past the layer's 2048, where cells read 0 and count for matrix 0.
    map->Place(kIdentity, Vec2(BottomLeft().x - 37.0f * step, BottomLeft().y + 5.0f * (step % 7)), mode);
    map->Draw(0.0f, 0xFFFFFF, 0, 255, nullptr);
    // Every matrix: once for the whole-tileset mapping plus once per cell in the buffer.
    std::vector<std::uint32_t> expected(8, 1);
    const auto& r = map->GetCurrentRect();
    for (int y = r.y1; y < r.y2; ++y)
      for (int x = r.x1; x < r.x2; ++x) ++expected[map->GetCell(x, y)];
    for (std::uint16_t m = 0; m < 8; ++m) ASSERT_EQ(tiles->GetMatrixRefCount(m), expected[m]) << "step " << step << " matrix " << m;
  }
}

TEST_F(SpTileMapTest, OneDrawPerPageOfTwoTrianglesPerTile) {
  // 1030 matrices: page 0 and a small page 1; cells alternate 0, 5 and 1029.
  WriteTileset("big.tsb", FlatTileset(1030));
  // Of columns 0 to 15, six hold 0 and five each hold 5 and 1029. Cells of 0 produce no vertices.
  WriteLayer("pages.lyb", GridLayer(1, 1, "big.tsb", [](int x, int) { return x % 3 == 0 ? 0 : x % 3 == 1 ? 5 : 1029; }));
  auto map = MakeMap("pages.lyb");
  map->Place(kIdentity, BottomLeft(), 0);
  map->Draw(-3.0f, 0xFFFFFF, 0, 255, nullptr);
  ASSERT_EQ(m_device->draws.size(), 2u);
  // 16 x 16 cells, five of each sixteen columns hold 5 and five hold 1029.
  EXPECT_EQ(map->GetPageVertexCount(0), 16u * 5 * 6);
  EXPECT_EQ(map->GetPageVertexCount(1), 16u * 5 * 6);
  // 16 rows of 5 tiles are 80 tiles, which at 6 vertices each make 480 vertices or 160 triangles.
  EXPECT_EQ(m_device->draws[0].primitives, 16u * 5 * 2);
  EXPECT_NE(m_device->draws[0].texture, m_device->draws[1].texture);
  // Texture coordinates stay inside the cell's twelve inner texels.
  const auto* v = static_cast<const Platform::VertexPT*>(map->GetPageVertices(0).GetVertexArray());
  // Matrix 5 starts at texel 80 of a 512-texel row, so with 2 texels cut from both sides u runs
  // from 82 to 94.
  EXPECT_FLOAT_EQ(v[0].u, 5 * (16.0f / 512) + 2.0f / 512);
  EXPECT_FLOAT_EQ(v[1].u, 6 * (16.0f / 512) - 2.0f / 512);
  EXPECT_FLOAT_EQ(v[0].v, 2.0f / 512);
}

TEST_F(SpTileMapTest, TileLimitDropsTheLastTilesInRowOrder) {
  WriteLayer("full.lyb", GridLayer(4, 2, "tiles.tsb", [](int, int) { return 2; }));
  // The last argument limits the map to 100 tiles, far fewer than the screen needs. At 6 vertices
  // a tile that leaves 600.
  auto map = MakeMap("full.lyb", 2000, 100);
  map->Place(kIdentity, BottomLeft(), 0);
  map->Draw(0.0f, 0xFFFFFF, 0, 255, nullptr);
  EXPECT_EQ(map->GetPageVertexCount(0), 600u);
}

TEST_F(SpTileMapTest, AlphaZeroDrawsNothing) {
  WriteLayer("grid.lyb", GridLayer(1, 1, "tiles.tsb", [](int, int) { return 2; }));
  auto map = MakeMap("grid.lyb");
  map->Place(kIdentity, BottomLeft(), 0);
  // The map is placed and its cells are not 0, so the alpha of 0 is the only reason for nothing to
  // be drawn.
  map->Draw(0.0f, 0xFFFFFF, 0, 0, nullptr);
  EXPECT_TRUE(m_device->draws.empty());
}

TEST_F(SpTileMapTest, AMapDeletedWhileQueuedIsNotDrawn) {
  WriteLayer("grid.lyb", GridLayer(1, 1, "tiles.tsb", [](int, int) { return 2; }));
  auto kept = MakeMap("grid.lyb");
  auto gone = MakeMap("grid.lyb");
  m_queue->BeginFrame();
  m_queue->AddTileMap(gone.get(), kIdentity, BottomLeft(), 0, -1.0f, 0xFFFFFF, 255, 0);
  m_queue->AddTileMap(kept.get(), kIdentity, BottomLeft(), 0, -2.0f, 0xFFFFFF, 255, 0);
  // The queue was given a plain pointer, so deleting the map must also take its item out, or
  // EndFrame would use freed memory.
  gone.reset();
  m_queue->EndFrame();
  EXPECT_EQ(m_device->draws.size(), 1u);
}

using SpTileMapDeathTest = SpTileMapTest;

TEST_F(SpTileMapDeathTest, ACellPastTheTilesetStopsTheBuildNamingLayerBlockAndCell) {
  // The bad cell is at column 19, row 2: block 19 / 16 = 1, and inside that block cell 2 * 16 + 3
  // = 35. Value 8 is the first one past the eight matrices.
  WriteLayer("bad.lyb", GridLayer(2, 1, "tiles.tsb", [](int x, int y) { return x == 16 + 3 && y == 2 ? 8 : 1; }));
  // The check belongs to building the map, so a bad layer fails here without a Place or Draw.
  EXPECT_DEATH(MakeMap("bad.lyb"),
               TestSupport::Literal("SpTileMap: \"bad.lyb\" block 1 cell 35 names matrix 8 of 8 in \"tiles.tsb\""));
}

}  // namespace
