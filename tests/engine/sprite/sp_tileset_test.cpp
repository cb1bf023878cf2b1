/*
 * Builds small tilesets in a data folder, acquires them and checks how their matrices end up in
 * page images and how references are counted. A test writes the file first, acquires it by name or
 * file reference, maps matrices, then calls SwapImages, which composes the pages that the pixel
 * checks read. A page is a grid of 16-pixel cells, each holding a 12 x 12 image inside a 2-pixel
 * frame. Each acquire is paired with a Release, and the tileset goes when its last holder does.
 * The death tests break the mapping rules and match the fatal message.
 */
#include "engine/sprite/sp_tileset.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/sprite/tile_fixtures.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/files_fixture.h"
#include "support/death.h"

namespace {

using TestSupport::AsString;
using TestSupport::FlatTileset;

class SpTilesetTest : public TestSupport::DataFolderTest {
 protected:
  // The file has to be written before the acquire looks for it. The returned tileset carries one
  // reference, which the calling test must release.
  SpTileset* Load(const std::string& name, const Tools::TilesetSource& source) {
    Write(name, AsString(Tools::WriteTileset(source)));
    return SpTileset::AcquireByName(name.c_str());
  }
};

struct PageCase {
  const char* name;
  std::uint32_t matrices;
  // One entry per expected page in page order, so its length is also the expected page count.
  std::vector<std::uint16_t> sizes;
};

class SpTilesetPageTest : public SpTilesetTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(SpTilesetPageTest, PagesHoldUpTo1024MatricesTheLastOneSmaller) {
  SpTileset* tileset = Load("pages.tsb", FlatTileset(GetParam().matrices));
  // Stops the test on a wrong count, since the loop indexes the expected sizes by page number.
  ASSERT_EQ(tileset->GetPageCount(), GetParam().sizes.size());
  for (std::uint32_t p = 0; p < tileset->GetPageCount(); ++p) {
    EXPECT_EQ(tileset->GetPageSize(p), GetParam().sizes[p]) << "page " << p;
    // The UV length is one 16-pixel cell as a fraction of the page, and the adjust is one pixel:
    // on a 512 page, 0.03125 and 1/512.
    EXPECT_FLOAT_EQ(tileset->GetPageUvLength(p), 16.0f / GetParam().sizes[p]);
    EXPECT_FLOAT_EQ(tileset->GetPageUvAdjust(p), 1.0f / GetParam().sizes[p]);
  }
  tileset->Release();
  EXPECT_EQ(SpTileset::CountLoaded(), 0u);
}

// 1027 matrices fill one page of 1024 and leave 3, whose side ceil(16 sqrt 3) = 28 rounds up to
// 32. Five need 36 pixels and get 64.
INSTANTIATE_TEST_SUITE_P(Pages, SpTilesetPageTest,
                         ::testing::Values(PageCase{"One", 1, {16}}, PageCase{"Five", 5, {64}},
                                           PageCase{"Thousand", 1000, {512}}, PageCase{"Full", 1024, {512}},
                                           PageCase{"ThousandTwentySeven", 1027, {512, 32}},
                                           PageCase{"TwoFull", 2048, {512, 512}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpTilesetPageSizeTest, NextPowerOfTwoOfTheSquareRoot) {
  EXPECT_EQ(SpTileset::PageSizeFor(1000), 512u);  // ceil(16 sqrt 1000) = 506
  EXPECT_EQ(SpTileset::PageSizeFor(3), 32u);      // 28
  EXPECT_EQ(SpTileset::PageSizeFor(4), 32u);      // exactly 32
  EXPECT_EQ(SpTileset::PageSizeFor(1024), 512u);
}

// Packs a source pixel's R, G, B, A bytes into the 0xAARRGGBB form that page images use, stepping
// 12 pixels of 4 bytes per row.
std::uint32_t Argb(const Tools::TileImage& t, int x, int y) {
  const std::uint8_t* p = &t.rgba[static_cast<std::size_t>((y * 12 + x) * 4)];
  return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

TEST_F(SpTilesetTest, SwapImagesComposesQuadrantsAndRepeatsTheEdgeIntoTheFrame) {
  Tools::TilesetSource source = FlatTileset(2);
  // A gradient gives each pixel its own colour, so a swapped or mirrored quadrant cannot pass
  // unnoticed. The largest value, 11 * 20 = 220, still fits a byte.
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) source.matrices[1].Set(x, y, static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 20), 5, 255);
  SpTileset* tileset = Load("one.tsb", source);
  tileset->MapAll();
  tileset->SwapImages();
  EXPECT_EQ(tileset->GetNumMappedMatrices(), 2u);
  const std::uint32_t* page = tileset->GetPageImage(0);
  const int size = tileset->GetPageSize(0);  // 32: two cells per row, matrix 1 in the second
  // Coordinates are relative to matrix 1's cell, and the 16 skips the cell of matrix 0.
  auto at = [&](int x, int y) { return page[y * size + 16 + x]; };
  const Tools::TileImage& t = source.matrices[1];
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(at(2 + x, 2 + y), Argb(t, x, y)) << x << "," << y;
  // A frame pixel copies the nearest image pixel: cell column 6 is image column 4 after the
  // 2-pixel frame, and row 15 clamps to image row 11.
  EXPECT_EQ(at(0, 0), Argb(t, 0, 0));
  EXPECT_EQ(at(15, 15), Argb(t, 11, 11));
  EXPECT_EQ(at(6, 0), Argb(t, 4, 0));
  EXPECT_EQ(at(6, 15), Argb(t, 4, 11));
  EXPECT_EQ(at(0, 7), Argb(t, 0, 5));
  EXPECT_EQ(at(15, 7), Argb(t, 11, 5));
  EXPECT_EQ(page[0], 0u) << "matrix 0 is never drawn into a page";
  tileset->Release();
}

TEST_F(SpTilesetTest, MirrorModeThreePutsTheFirstPixelBottomRight) {
  // A hand-made file: matrix 1's top-left quadrant is block 0 mirrored both ways.
  std::vector<std::uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0};
  // An 8-byte header, then two matrices of 16 bytes, four 32-bit words each. Matrix 1 therefore
  // starts at byte 24.
  bytes.resize(8 + 32, 0);
  bytes[8 + 16 + 3] = 3 << 2;  // the top-left word's bits 26..27
  // One block is a 6 x 6 quadrant at 4 bytes a pixel, 144 bytes, with just its first pixel set.
  std::vector<std::uint8_t> block(144, 0);
  block[0] = 10, block[1] = 20, block[2] = 30, block[3] = 40;
  bytes.insert(bytes.end(), block.begin(), block.end());
  Write("mirror.tsb", AsString(bytes));
  SpTileset* tileset = SpTileset::AcquireByName("mirror.tsb");
  tileset->MapAll();
  tileset->SwapImages();
  const std::uint32_t* page = tileset->GetPageImage(0);
  const int size = tileset->GetPageSize(0);
  // Mirroring both ways moves block pixel (0, 0) to (5, 5), so the place an unmirrored copy would
  // fill stays clear. The bytes 10, 20, 30, 40 read back as alpha 0x28 over 0x0A141E.
  EXPECT_EQ(page[(2 + 5) * size + 16 + 2 + 5], 0x280A141Eu);
  EXPECT_EQ(page[2 * size + 16 + 2], 0u);
  tileset->Release();
}

TEST_F(SpTilesetTest, OneTilesetPerFileCountingItsHolders) {
  Write("shared.tsb", AsString(Tools::WriteTileset(FlatTileset(3))));
  SpTileset* a = SpTileset::AcquireByName("shared.tsb");
  SpTileset* b = SpTileset::Acquire(FileManager::MakeRef("shared.tsb"));
  EXPECT_EQ(a, b);
  // Acquiring by name and by reference finds the same object, and the second acquire adds a holder
  // instead of loading again.
  EXPECT_EQ(a->GetRefCount(), 2u);
  a->Release();
  EXPECT_EQ(SpTileset::CountLoaded(), 1u);
  b->Release();
  EXPECT_EQ(SpTileset::CountLoaded(), 0u);
}

TEST_F(SpTilesetTest, CountsRiseAndFallWithoutTouchingTheLists) {
  SpTileset* tileset = Load("counts.tsb", FlatTileset(4));
  tileset->MapAll();
  tileset->SwapImages();
  // A repeated matrix counts each time: MapAll gives matrix 2 one reference and the two entries
  // raise it to 3. Unmapping the same array returns it to 1, never to 0, so nothing is unloaded.
  const std::uint16_t cells[] = {2, 2, 3};
  tileset->MapMatrices(cells, 3);
  EXPECT_EQ(tileset->GetMatrixRefCount(2), 3u);
  tileset->UnmapMatrices(cells, 3);
  tileset->SwapImages();
  EXPECT_EQ(tileset->GetMatrixRefCount(2), 1u);
  EXPECT_EQ(tileset->GetNumMappedMatrices(), 4u);
  tileset->Release();
}

using SpTilesetDeathTest = SpTilesetTest;

TEST_F(SpTilesetDeathTest, MappingPastTheMatrixCountIsFatal) {
  SpTileset* tileset = Load("range.tsb", FlatTileset(3));
  // Three matrices are numbered 0 to 2, which makes 3 the first invalid one. The death statements
  // run in a child process, so this tileset's counts stay unchanged for the Release.
  const std::uint16_t bad[] = {3};
  EXPECT_DEATH(tileset->MapMatrices(bad, 1),
               TestSupport::Literal("Assert( matrix < m_tilesetFileRef->matrixCount )\n./src/engine/sprite/sp_tileset "
                                    "line 192 \nSpTileset:(ERROR) Trying to map a matrix that is out of range, range.tsb."));
  EXPECT_DEATH(tileset->UnmapMatrices(bad, 1),
               TestSupport::Literal("line 206 \nSpTileset:(ERROR) Trying to unmap a matrix that is out of range, range.tsb."));
  tileset->Release();
}

TEST_F(SpTilesetDeathTest, AnIncompleteSwapIsFatal) {
  SpTileset* tileset = Load("part.tsb", FlatTileset(3));
  // One of three matrices is mapped, and a swap demands that the mapped count equals the file's
  // count.
  const std::uint16_t some[] = {1};
  tileset->MapMatrices(some, 1);
  EXPECT_DEATH(tileset->SwapImages(),
               TestSupport::Literal("Assert( m_numMappedMatrices == GetTilesetFileRef()->matrixCount )\n"
                                    "./src/engine/sprite/sp_tileset line 359 \n"
                                    "SpTileset:(ERROR) SwapImages did not completely map the tileset, part.tsb."));
  tileset->Release();
}

TEST_F(SpTilesetDeathTest, AFullLoadListStopsBeforeTheAppend) {
  // Mapped, unmapped and mapped again before a swap: each rise from 0 appends.
  SpTileset* tileset = Load("churn.tsb", FlatTileset(2));
  // Unmapping does not take back a pending load, so two rises fill the list of a two-matrix
  // tileset and the third has no room.
  const std::uint16_t one[] = {1};
  tileset->MapMatrices(one, 1);
  tileset->UnmapMatrices(one, 1);
  tileset->MapMatrices(one, 1);
  tileset->UnmapMatrices(one, 1);
  EXPECT_DEATH(tileset->MapMatrices(one, 1),
               TestSupport::Literal("Assert( m_numMatricesToLoad <= m_tilesetFileRef->matrixCount ) "
                                    "./src/engine/sprite/sp_tileset  : 196"));
  tileset->Release();
}

}  // namespace
