/*
 * Writes layers and tilesets in memory and looks for expected phrases in the inspector's reports.
 * Broken inputs are passed in as raw bytes, and there the whole error message is compared.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/inspect/inspect.h"
#include "tools/writers/layer_writer.h"
#include "tools/writers/tileset_writer.h"

namespace {

TEST(TilesInspectTest, LayerShowsItsSectionsAndNames) {
  Tools::LayerSource layer;
  layer.widthBlocks = 2;
  layer.tilesetName = "tiles.tsb";
  layer.typesetName = "types.tyb";
  // Two blocks in one row take 32 by 16 cells, so a block is 16 cells on each side. Every cell
  // names matrix 3, which is the highest one the report should give.
  Tools::SetLayerCells(layer, std::vector<std::uint16_t>(32 * 16, 3), std::vector<std::uint8_t>(32 * 16, 1));
  // The negative x checks that the sign survives packing and reading back.
  layer.objects.push_back(Tools::PackObjectRecord({.type = 9, .x = -4, .y = 12}));
  const auto result = Tools::Inspect::InspectLayer(Tools::WriteLayerFile(layer), "a.lyb");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_NE(result.report.find("a.lyb: layer, 2 x 1 blocks"), std::string::npos) << result.report;
  EXPECT_NE(result.report.find("tileset \"tiles.tsb\", typeset \"types.tyb\""), std::string::npos);
  EXPECT_NE(result.report.find("  0 0\n"), std::string::npos);
  EXPECT_NE(result.report.find("object 0: type 9 at -4, 12"), std::string::npos);
  EXPECT_NE(result.report.find("highest matrix named by a cell: 3"), std::string::npos);
}

TEST(TilesInspectTest, DamagedFilesGiveTheReadersMessage) {
  EXPECT_EQ(Tools::Inspect::InspectLayer(std::vector<std::uint8_t>(10), "cut.lyb").error,
            "LayerFile \"cut.lyb\": header (118 bytes) past the end");
  // Eight zero bytes are enough to reach the count at offset 2, so the error is about its value
  // and not about the file's length.
  EXPECT_EQ(Tools::Inspect::InspectTileset(std::vector<std::uint8_t>(8), "none.tsb").error,
            "Tileset \"none.tsb\": matrixCount (offset 2) is 0");
}

TEST(TilesInspectTest, TilesetCountsMirroredQuadrants) {
  Tools::TilesetSource source;
  // Both matrices are clear and can share one block, so a single texture page is expected.
  source.matrices.resize(2);  // two clear tiles: one block, reused mirrored
  const auto result = Tools::Inspect::InspectTileset(Tools::WriteTileset(source), "t.tsb");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_NE(result.report.find("t.tsb: tileset, 2 matrices"), std::string::npos) << result.report;
  EXPECT_NE(result.report.find("1 texture page "), std::string::npos);
}

}  // namespace
