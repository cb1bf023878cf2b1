/*
 * Checks the text forms of a layer and of a tileset. Layer text goes through ParseLayerSource,
 * which fills a LayerSource and collects messages; the first test also writes that layer out and
 * reads it back with LayerFile, so the parser, writer and reader are checked together. A table of
 * bad texts pins the first message of each, line number included. The last test does the same for
 * numbered tileset lines.
 */
#include "tools/databuild/layer_source.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/formats/layer_file.h"
#include "tools/databuild/tileset_source.h"
#include "tools/writers/layer_writer.h"

namespace {

using Tools::DataBuild::ParseLayerSource;

TEST(LayerSourceTest, MapSitsAtTheBottomLeftOfItsSize) {
  const std::string text =
      "tileset tiles.tsb\n"
      "typeset types.tyb\n"
      "align 3 4\n"
      "size 2 1\n"
      "tile G 7 1   # grass, solid\n"
      "tile ab 9\n"
      "map\n"
      "G.G   trailing words are a comment\n"
      "GGGG\n"
      "end\n"
      "object 12 -40 96 b1=1 flags=16\n"
      "zone 0 0 100 50\n"
      "zonex 1 2 3 4 5 6 7 8\n";
  Tools::LayerSource layer;
  std::vector<std::string> errors;
  EXPECT_FALSE(ParseLayerSource(text, "t.txt", layer, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "t.txt:6: 'ab' is not one printable character");

  std::string good = text;
  // The length 10 covers "tile ab 9" and its newline; change both together.
  good.erase(good.find("tile ab 9\n"), 10);
  errors.clear();
  // The layer from the failed parse is reused on purpose or not, but the counts of one object and
  // one zone below hold only if nothing is left over from it.
  ASSERT_TRUE(ParseLayerSource(good, "t.txt", layer, errors)) << errors[0];
  const auto bytes = Tools::WriteLayerFile(layer);
  const LayerFile file = LayerFile::Check(bytes.data(), bytes.size(), "t.lyb");
  EXPECT_EQ(file.GetWidthInBlocks(), 2);
  EXPECT_EQ(file.GetHeightInBlocks(), 1);
  EXPECT_EQ(file.GetAlignX(), 3);
  EXPECT_EQ(file.GetAlignY(), 4);
  EXPECT_STREQ(file.GetTypesetName(), "types.tyb");
  // Rows 14 and 15 of the first block; the second block is all '.'.
  EXPECT_EQ(file.GetBlockCount(), 2);
  // Cells are indexed row * 16 + column within a block. The two map rows fill rows 14 and 15 of a
  // 16-row block, so "G.G" gives tile 7 at column 0 and the empty tile 0 at column 1.
  EXPECT_EQ(file.GetBlocks()[14 * 16 + 0], 7);
  EXPECT_EQ(file.GetBlocks()[14 * 16 + 1], 0);
  EXPECT_EQ(file.GetBlocks()[15 * 16 + 3], 7);
  EXPECT_EQ(file.GetCellTypes()[15 * 16 + 3], 1);
  EXPECT_EQ(file.GetCellTypes()[13 * 16 + 3], 0);
  // An x of 256 falls in the second block across, which holds index 1 because its empty cells
  // differ from the first block.
  EXPECT_EQ(file.GetBlockAt(256, 0), 1);
  EXPECT_EQ(file.GetObjectCount(), 1);
  // Byte 12 of an object record is its type, byte 1 is b1, byte 6 the low byte of the flags, and
  // bytes 14 and 15 hold x as a signed little-endian word.
  EXPECT_EQ(file.GetObjectRecords()[12], 12);
  EXPECT_EQ(file.GetObjectRecords()[1], 1);
  EXPECT_EQ(file.GetObjectRecords()[6], 16);
  EXPECT_EQ(static_cast<std::int16_t>(file.GetObjectRecords()[14] | file.GetObjectRecords()[15] << 8), -40);
  EXPECT_EQ(file.GetPlainZoneCount(), 1);
  EXPECT_EQ(file.GetExtendedZoneCount(), 1);
}

TEST(LayerSourceTest, IdenticalBlocksAreStoredOnce) {
  Tools::LayerSource layer;
  std::vector<std::string> errors;
  // Without a map all 8 * 3 = 24 blocks are empty, so one stored block serves 24 map entries.
  ASSERT_TRUE(ParseLayerSource("tileset t.tsb\nsize 8 3\n", "t.txt", layer, errors));
  EXPECT_EQ(layer.blockCells.size(), 1u);
  EXPECT_EQ(layer.blockMap.size(), 24u);
}

// One row of the table: the test's name suffix, the source text and the whole first message
// expected.
struct BadCase {
  const char* name;
  const char* text;
  const char* error;
};

class LayerSourceBadTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(LayerSourceBadTest, NamesFileAndLine) {
  Tools::LayerSource layer;
  std::vector<std::string> errors;
  EXPECT_FALSE(ParseLayerSource(GetParam().text, "bad.txt", layer, errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0], GetParam().error);
}

// Each text has its fault placed so that the line number can be checked. In MapTooLarge the row
// has 17 cells, one more than the 16 of a single block. The lambda's names become part of the test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Bad, LayerSourceBadTest,
    ::testing::Values(
        BadCase{"NoTileset", "size 1 1\n", "bad.txt:1: no 'tileset'"},
        BadCase{"TilesetName", "tileset Big.TSB\n", "bad.txt:1: 'Big.TSB' is not a lower-case file name ending in .tsb shorter than 32"},
        BadCase{"UnknownCell", "tileset t.tsb\nmap\n..x\nend\n", "bad.txt:3: cell character 'x' has no 'tile' line"},
        BadCase{"MapWithoutEnd", "tileset t.tsb\nmap\n...\n", "bad.txt:3: the map has no 'end'"},
        BadCase{"MapTooLarge", "tileset t.tsb\nsize 1 1\nmap\n.................\nend\n",
                "bad.txt:4: the map is larger than its size of 1 x 1 blocks"},
        BadCase{"ZeroSize", "tileset t.tsb\nsize 0 1\n", "bad.txt:2: width '0' is not a whole number from 1 to 1024"},
        BadCase{"TypeRange", "tileset t.tsb\ntile x 1 256\n", "bad.txt:2: type '256' is not a whole number from 0 to 255"},
        BadCase{"ObjectOption", "tileset t.tsb\nobject 3 0 0 speed=2\n", "bad.txt:2: 'speed=2' is not b1=, b2=, b3= or flags="},
        BadCase{"ZoneBackwards", "tileset t.tsb\nzone 10 0 5 5\n", "bad.txt:2: the zone's far corner lies before its near corner"},
        BadCase{"ZoneCount", "tileset t.tsb\nzone 1 2 3\n", "bad.txt:2: 'zone' takes 4 values, not 3"},
        BadCase{"Unknown", "tileset t.tsb\nlayer 1\n", "bad.txt:2: unknown statement 'layer'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayerSourceTest, AMarkPastTheObjectsReachIsNamed) {
  // 4096 cells of 8 world pixels: the mark's column 4097 starts at pixel 32768.
  const std::string text = "tileset t.tsb\nmark s start\nmap\n" + std::string(4096, '.') + "s\nend\n";
  Tools::LayerSource layer;
  std::vector<std::string> errors;
  EXPECT_FALSE(ParseLayerSource(text, "wide.txt", layer, errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "wide.txt:4: mark 's' in column 4097 lies past world pixel 32767, the farthest an object reaches");
}

TEST(TilesetSourceTest, TilesAreNumberedInOrderAfterTheEmptyOne) {
  Tools::TilesetSource tiles;
  std::vector<std::string> errors;
  ASSERT_TRUE(Tools::DataBuild::ParseTilesetSource("1 grass 10 200 10\n2 brick 200 50 50 # red\n", "t.txt", tiles, errors));
  // Two tiles give three matrices, since number 0 is the empty tile.
  EXPECT_EQ(tiles.matrices.size(), 3u);
  EXPECT_FALSE(Tools::DataBuild::ParseTilesetSource("1 grass 10 200 10\n3 sky 1 2 3\n", "t.txt", tiles, errors));
  // The messages are read from the back because the list is not cleared between calls. After tile
  // 1 the next number must be 2, so a gap is refused.
  EXPECT_EQ(errors.back(), "t.txt:2: tile number '3' is not 2");
  EXPECT_FALSE(Tools::DataBuild::ParseTilesetSource("1 lava 1 2 3\n", "t.txt", tiles, errors));
  EXPECT_EQ(errors.back(), "t.txt:1: 'lava' is no kind of tile");
}

}  // namespace
