/*
 * Packs 12x12 tiles with the tileset writer and rebuilds them from what TilesetFile hands out. A
 * matrix is four words, one for each 6x6 quadrant, and a word leads to a 144-byte pixel block and
 * says how to mirror it. Unpack undoes that, so the tests can compare whole pictures. The damage
 * cases change finished bytes and expect the same text from FindProblem and from the death message
 * of Check.
 */
#include "engine/formats/tileset_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/death.h"
#include "tools/writers/tileset_writer.h"

namespace {

// A tile whose every pixel is distinct, so a wrong quadrant or mirror shows.
Tools::TileImage Gradient(std::uint8_t seed) {
  // The first value gives the column, the second the row, and seed tells tiles apart. The largest
  // product is 11 * 20 = 220, which fits a byte.
  Tools::TileImage t;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) t.Set(x, y, static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 20), seed, 200);
  return t;
}

// The 12x12 picture the reader's words and blocks give back.
Tools::TileImage Unpack(const TilesetFile& file, std::uint32_t matrix) {
  // Bit 0 of q picks the right half and bit 1 the bottom half; bits 0 and 1 of the mirror mode
  // flip columns and rows. With q 3 and mode 1, the block's first pixel lands at x = 6 + 5 = 11, y
  // = 6.
  Tools::TileImage t;
  for (int q = 0; q < 4; ++q) {
    const std::uint32_t word = file.GetQuadrantWord(matrix, q);
    const std::uint8_t* block = file.GetQuadrantPixels(matrix, q);
    const int mode = TilesetFile::MirrorOf(word);
    for (int r = 0; r < 6; ++r) {
      for (int c = 0; c < 6; ++c) {
        const int x = (mode & 1) ? 5 - c : c;
        const int y = (mode & 2) ? 5 - r : r;
        const std::uint8_t* p = block + (r * 6 + c) * 4;
        t.Set((q & 1) * 6 + x, (q >> 1) * 6 + y, p[0], p[1], p[2], p[3]);
      }
    }
  }
  return t;
}

TEST(TilesetFileTest, RoundTripsEveryMatrix) {
  Tools::TilesetSource source;
  source.flags = 1;
  source.matrices = {Tools::TileImage{}, Gradient(1), Gradient(2),
                     Tools::DrawSampleTile(Tools::TileKind::Brick, 3, 180, 60, 40)};
  const auto bytes = Tools::WriteTileset(source);
  const TilesetFile file = TilesetFile::Check(bytes.data(), bytes.size(), "tiles.tsb");
  EXPECT_EQ(file.GetFlags(), 1);
  ASSERT_EQ(file.GetMatrixCount(), 4);
  for (std::uint32_t m = 1; m < 4; ++m) EXPECT_EQ(Unpack(file, m).rgba, source.matrices[m].rgba) << "matrix " << m;
}

TEST(TilesetFileTest, MirroredQuadrantsShareOneBlock) {
  // A picture symmetric left-right and top-bottom stores one block, mirrored three ways.
  Tools::TileImage t;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      const int dx = x < 6 ? x : 11 - x, dy = y < 6 ? y : 11 - y;
      t.Set(x, y, static_cast<std::uint8_t>(dx * 40), static_cast<std::uint8_t>(dy * 40), 7);
    }
  Tools::TilesetSource source;
  source.matrices = {t};
  source.matrices.push_back(t);
  const auto bytes = Tools::WriteTileset(source);
  const TilesetFile file = TilesetFile::Check(bytes.data(), bytes.size(), "sym.tsb");
  // Header, two records of 16 bytes and one block: 184 bytes for eight quadrants.
  EXPECT_EQ(bytes.size(), 8u + 2 * 16 + 144);
  // dx and dy sit in different channels, so a quadrant is not its own mirror image and just one
  // mode fits each position.
  for (int q = 0; q < 4; ++q) EXPECT_EQ(TilesetFile::MirrorOf(file.GetQuadrantWord(1, q)), q);
  EXPECT_EQ(Unpack(file, 1).rgba, t.rgba);
}

struct DamageCase {
  const char* name;
  std::function<void(std::vector<std::uint8_t>&)> damage;
  const char* problem;
};

class TilesetFileDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(TilesetFileDamageTest, NamesTheFileAndTheField) {
  Tools::TilesetSource source;
  source.matrices = {Tools::TileImage{}, Gradient(1), Gradient(2)};
  auto bytes = Tools::WriteTileset(source);
  GetParam().damage(bytes);
  EXPECT_STREQ(TilesetFile::FindProblem(bytes.data(), bytes.size()), GetParam().problem);
  EXPECT_DEATH(TilesetFile::Check(bytes.data(), bytes.size(), "bad.tsb"),
               TestSupport::Literal("Tileset \"bad.tsb\": " + std::string(GetParam().problem)));
}

// Three matrices put the end of the records at 56, so RecordsCut keeps 55 bytes. OffsetFar changes
// the third byte of matrix 1's first word.
INSTANTIATE_TEST_SUITE_P(
    Damaged, TilesetFileDamageTest,
    ::testing::Values(
        DamageCase{"ShortHeader", [](auto& b) { b.resize(7); }, "header (8 bytes) past the end"},
        DamageCase{"NoMatrices", [](auto& b) { b[2] = b[3] = 0; }, "matrixCount (offset 2) is 0"},
        DamageCase{"RecordsCut", [](auto& b) { b.resize(8 + 16 * 3 - 1); }, "matrix records (offset 8) past the end of the file"},
        DamageCase{"LastBlockCut", [](auto& b) { b.pop_back(); }, "quadrant block past the end of the file"},
        DamageCase{"OffsetFar", [](auto& b) { b[8 + 16 + 2] = 0x7F; }, "quadrant block past the end of the file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TilesetFileTest, MatrixZeroMayPointAnywhere) {
  Tools::TilesetSource source;
  source.matrices = {Tools::TileImage{}, Gradient(1)};
  auto bytes = Tools::WriteTileset(source);
  // OffsetFar damages the same byte of matrix 1 and is refused, so a file that passes may still
  // hold unusable words in matrix 0.
  bytes[8 + 2] = 0xFF;  // matrix 0, top-left word
  EXPECT_EQ(TilesetFile::FindProblem(bytes.data(), bytes.size()), nullptr);
}

}  // namespace
