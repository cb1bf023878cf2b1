/*
 * Builds layer files in memory with the layer writer and reads them back through LayerFile, so
 * writer and reader check each other. One group pins where sections lie and how pixel coordinates
 * turn into a block and a cell index. The other damages a good file after writing and expects the
 * same text from FindProblem, which returns it, and from Check, which dies with it. LayerFile
 * points into the byte vector, so the vector must outlive it.
 */
#include "engine/formats/layer_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/formats/layer_fixtures.h"
#include "support/death.h"
#include "tools/writers/layer_writer.h"

namespace {

using TestSupport::NumberedLayer;

// Reads two bytes, low byte first, so the records need no alignment. The result is unsigned: -5 is
// stored as FB FF, comes back as 65531 and needs the cast to int16_t at the call.
std::uint16_t Word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

TEST(LayerFileTest, SectionsFollowTheHeaderInOrder) {
  Tools::LayerSource source = NumberedLayer(3, 2, 2);
  source.alignX = 17;
  source.alignY = 23;
  source.objects.push_back(Tools::PackObjectRecord({.type = 42, .x = -5, .y = 300}));
  source.plainZones.push_back({1, 2, 3, 4});
  source.extendedZones.push_back({5, 6, 7, 8, 9, 10, 11, 12});
  const auto bytes = Tools::WriteLayerFile(source);
  const LayerFile file = LayerFile::Check(bytes.data(), bytes.size(), "round.lyb");

  EXPECT_EQ(file.GetWidthInBlocks(), 3);
  EXPECT_EQ(file.GetHeightInBlocks(), 2);
  EXPECT_EQ(file.GetAlignX(), 17);
  EXPECT_EQ(file.GetAlignY(), 23);
  EXPECT_EQ(file.GetBlockCount(), 2);
  EXPECT_STREQ(file.GetTypesetName(), "types.tyb");
  EXPECT_STREQ(file.GetTilesetName(), "tiles.tsb");
  EXPECT_EQ(file.GetBlockMap(), reinterpret_cast<const std::uint16_t*>(bytes.data() + 118));
  // Six map entries of two bytes take 12 bytes after the 118-byte header, so the objects start at
  // 130.
  EXPECT_EQ(file.GetObjectRecords(), bytes.data() + 118 + 12);
  EXPECT_EQ(file.GetObjectCount(), 1);
  EXPECT_EQ(file.GetObjectRecords()[12], 42);
  EXPECT_EQ(static_cast<std::int16_t>(Word(file.GetObjectRecords() + 14)), -5);
  EXPECT_EQ(Word(file.GetObjectRecords() + 16), 300);
  EXPECT_EQ(Word(file.GetPlainZoneRecords() + 6), 4);
  EXPECT_EQ(Word(file.GetExtendedZoneRecords() + 14), 12);
  // Cell 17 of block 1 is column 1, row 1, and holds 1 * 1000 + 17.
  EXPECT_EQ(file.GetBlocks()[256 + 17], 1017);
  // The cell types are the last section, one byte for each of the 256 cells of both blocks, so
  // they are found from the end.
  EXPECT_EQ(file.GetCellTypes(), bytes.data() + bytes.size() - 2 * 256);
  EXPECT_EQ(file.GetCellTypes()[256 + 17], (16 + 1 + 1));
}

struct CellCase {
  const char* name;
  // Pixel coordinates in the layer; blocks are 256 pixels wide and high, cells 16.
  std::uint16_t x, y;
  std::uint16_t block;
  // Block * 256 + cell row * 16 + cell column: pixel (37, 20) is in column 2, row 1 of block 0,
  // giving 18.
  std::uint16_t index;
};

class LayerFileCellTest : public ::testing::TestWithParam<CellCase> {};

// Block map of a 2x2 layer over 4 blocks: entry (column + row * 2).
TEST_P(LayerFileCellTest, CellIndexAddsTheCellToItsBlock) {
  const auto bytes = Tools::WriteLayerFile(NumberedLayer(2, 2, 4));
  const LayerFile file = LayerFile::Check(bytes.data(), bytes.size(), "cells.lyb");
  EXPECT_EQ(file.GetBlockAt(GetParam().x, GetParam().y), GetParam().block);
  EXPECT_EQ(file.GetCellIndex(GetParam().x, GetParam().y), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Cells, LayerFileCellTest,
                         ::testing::Values(CellCase{"Origin", 0, 0, 0, 0},
                                           CellCase{"LastCellOfFirstBlock", 255, 255, 0, 255},
                                           CellCase{"FirstCellOfSecondColumn", 256, 0, 1, 256},
                                           CellCase{"InsideACell", 37, 20, 0, 16 + 2},
                                           CellCase{"SecondRow", 0, 256, 2, 512},
                                           CellCase{"FarCorner", 511, 511, 3, 3 * 256 + 255}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LayerFileTest, CellIndexIsSixteenBits) {
  // Block 256 lands on the indices of block 0: why collision refuses such layers.
  const auto bytes = Tools::WriteLayerFile(NumberedLayer(2, 129, 258));
  const LayerFile file = LayerFile::Check(bytes.data(), bytes.size(), "tall.lyb");
  // The map holds 258 entries over 258 blocks, so each entry equals its position: row 128, column
  // 0 is entry 256. Its index would start at 256 * 256 = 65536, which is 0 in 16 bits.
  EXPECT_EQ(file.GetBlockAt(0, 128 * 256), 256);
  EXPECT_EQ(file.GetCellIndex(16, 128 * 256 + 16), file.GetCellIndex(16, 16));
  EXPECT_EQ(file.GetCellIndex(16, 16), 17);
}

struct DamageCase {
  const char* name;
  std::function<void(std::vector<std::uint8_t>&)> damage;
  const char* problem;
};

void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

class LayerFileDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(LayerFileDamageTest, NamesTheFileAndTheField) {
  Tools::LayerSource source = NumberedLayer(2, 1, 2);
  source.objects.push_back(Tools::PackObjectRecord({.type = 3}));
  auto bytes = Tools::WriteLayerFile(source);
  GetParam().damage(bytes);
  EXPECT_STREQ(LayerFile::FindProblem(bytes.data(), bytes.size()), GetParam().problem);
  EXPECT_DEATH(LayerFile::Check(bytes.data(), bytes.size(), "bad.lyb"),
               TestSupport::Literal("LayerFile \"bad.lyb\": " + std::string(GetParam().problem)));
}

// The 2x1 layer has map entries 0 and 1, so writing 2 at offset 120 makes the second entry equal
// to the block count, the lowest value refused. The unterminated cases fill the whole field, 64
// bytes from 22 or 32 bytes from 86, which leaves no zero byte inside it.
INSTANTIATE_TEST_SUITE_P(
    Damaged, LayerFileDamageTest,
    ::testing::Values(
        DamageCase{"ShortHeader", [](auto& b) { b.resize(117); }, "header (118 bytes) past the end"},
        DamageCase{"TypesetNameUnterminated", [](auto& b) { std::memset(&b[22], 'a', 64); },
                   "typeset name (offset 22) not terminated"},
        DamageCase{"TilesetNameUnterminated", [](auto& b) { std::memset(&b[86], 'a', 32); },
                   "tileset name (offset 86) not terminated"},
        DamageCase{"TilesetNameEmpty", [](auto& b) { b[86] = 0; }, "tileset name (offset 86) empty"},
        DamageCase{"ZeroWidth", [](auto& b) { Put16(b, 2, 0); }, "width in blocks (offset 2) is 0"},
        DamageCase{"ZeroHeight", [](auto& b) { Put16(b, 4, 0); }, "height in blocks (offset 4) is 0"},
        DamageCase{"TruncatedTypes", [](auto& b) { b.pop_back(); }, "sections past the end of the file"},
        DamageCase{"HugeObjectCount", [](auto& b) { Put16(b, 16, 0xFFFF); }, "sections past the end of the file"},
        DamageCase{"HugeSize", [](auto& b) { Put16(b, 2, 0xFFFF), Put16(b, 4, 0xFFFF); },
                   "sections past the end of the file"},
        DamageCase{"EntryAtBlockCount", [](auto& b) { Put16(b, 118 + 2, 2); },
                   "block map entry not below the block count"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
