/*
 * Checks the lookup from a pixel position to the collision type of the cell under it. A layer is a
 * map of 256-pixel blocks, each made of 16-pixel cells, and several map entries can share one
 * stored block. Build reads the layer by name and then the typeset that the layer names, while
 * BuildFromBytes takes both from memory. Positions outside the map read as type 0, but a damaged
 * file, a missing typeset or too many blocks ends the program.
 */
#include "engine/sprite/collision_layer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/formats/layer_fixtures.h"
#include "runtime/files/files_fixture.h"
#include "support/death.h"
#include "tools/writers/layer_writer.h"
#include "tools/writers/typeset_writer.h"

namespace {

class CollisionLayerTest : public TestSupport::DataFolderTest {
 protected:
  void WriteLayer(const std::string& name, const Tools::LayerSource& layer) {
    const auto bytes = Tools::WriteLayerFile(layer);
    Write(name, std::string(bytes.begin(), bytes.end()));
  }
  void SetUp() override {
    // The typeset is written for every test because the numbered layers refer to types.tyb by
    // name.
    DataFolderTest::SetUp();
    const auto typeset = Tools::WriteTypeset(Tools::StandardTypes());
    Write("types.tyb", std::string(typeset.begin(), typeset.end()));
  }
};

TEST_F(CollisionLayerTest, ReadsTheTypeOfTheCellUnderAPixel) {
  // Block map of a 2x2 layer: entries 0 1 / 2 0 over three stored blocks.
  Tools::LayerSource layer = TestSupport::NumberedLayer(2, 2, 3);
  WriteLayer("map.lyb", layer);
  Sp::CollisionLayer collision;
  collision.Build("map.lyb");
  EXPECT_STREQ(collision.GetTypesetFileRef().GetFileName(), "types.tyb");
  EXPECT_EQ(collision.GetCellType(0, 0), 0);
  // The numbered layer gives each cell the type block * 16 + row + column. Pixel (63, 32) is
  // column 3, row 2 of block 0, so 5.
  EXPECT_EQ(collision.GetCellType(16 * 3 + 15, 16 * 2), 0 * 16 + 2 + 3);
  EXPECT_EQ(collision.GetCellType(256 + 16, 0), 16 + 0 + 1);
  EXPECT_EQ(collision.GetCellType(16, 256 + 32), 32 + 2 + 1);
  // The bottom right map entry is block 0 again, so its last cell gives 15 + 15 = 30.
  EXPECT_EQ(collision.GetCellType(511, 511), 0 + 15 + 15);
}

struct EdgeCase {
  const char* name;
  std::uint16_t x, y;
};

class CollisionLayerEdgeTest : public CollisionLayerTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(CollisionLayerEdgeTest, AtAndPastTheFarEdgesReadsEmpty) {
  // Every cell solid, so only the edge test can answer 0.
  Tools::LayerSource layer = TestSupport::NumberedLayer(2, 1, 1);
  layer.blockTypes[0].fill(9);
  WriteLayer("solid.lyb", layer);
  Sp::CollisionLayer collision;
  collision.Build("solid.lyb");
  // The layer is 512 by 256 pixels. This is its last pixel, so the edge itself isn't cut off too
  // early.
  EXPECT_EQ(collision.GetCellType(511, 255), 9);
  EXPECT_EQ(collision.GetCellType(GetParam().x, GetParam().y), 0);
}

INSTANTIATE_TEST_SUITE_P(Edges, CollisionLayerEdgeTest,
                         ::testing::Values(EdgeCase{"RightEdge", 512, 0}, EdgeCase{"BottomEdge", 0, 256},
                                           EdgeCase{"FarCorner", 512, 256}, EdgeCase{"FarRight", 0xFFFF, 10},
                                           EdgeCase{"FarBelow", 10, 0xFFFF}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CollisionLayerTest, UnbuiltReadsEmpty) {
  const Sp::CollisionLayer collision;
  EXPECT_EQ(collision.GetCellType(0, 0), 0);
}

TEST_F(CollisionLayerTest, LayerWithoutTypesetCannotCollide) {
  Tools::LayerSource layer = TestSupport::NumberedLayer(1, 1, 1);
  layer.typesetName.clear();
  WriteLayer("sky.lyb", layer);
  EXPECT_DEATH(Sp::CollisionLayer().Build("sky.lyb"),
               TestSupport::Literal("attempting to build Sp::CollisionLayer from \"sky.lyb\" without a defined typeset"));
}

TEST_F(CollisionLayerTest, MoreThan256BlocksIsRefused) {
  WriteLayer("ok.lyb", TestSupport::NumberedLayer(16, 16, 256));
  // Exactly 256 blocks must build; a fatal error here would end the test program.
  Sp::CollisionLayer().Build("ok.lyb");
  WriteLayer("big.lyb", TestSupport::NumberedLayer(17, 16, 257));
  EXPECT_DEATH(Sp::CollisionLayer().Build("big.lyb"),
               TestSupport::Literal("Sp::CollisionLayer: \"big.lyb\" has 257 blocks, at most 256 allowed"));
}

TEST_F(CollisionLayerTest, DamagedLayerNamesItself) {
  Write("cut.lyb", std::string(100, '\0'));
  EXPECT_DEATH(Sp::CollisionLayer().Build("cut.lyb"), TestSupport::Literal("LayerFile \"cut.lyb\": header"));
}

TEST_F(CollisionLayerTest, DamagedTypesetIsFatalNamingIt) {
  // This replaces the good typeset from SetUp. The layer stays valid, so the message has to name
  // the typeset and not the layer.
  Write("types.tyb", "types");
  WriteLayer("map.lyb", TestSupport::NumberedLayer(1, 1, 1));
  EXPECT_DEATH(Sp::CollisionLayer().Build("map.lyb"),
               TestSupport::Literal("\"types.tyb\" is not a valid typeset: records (n + 1 of 72 bytes"));
}

}  // namespace

namespace {

TEST(CollisionLayerBytesTest, BuildsFromBytesTheCallerKeeps) {
  const auto bytes = Tools::WriteLayerFile(TestSupport::NumberedLayer(3, 2, 2));
  const auto typeset = Tools::WriteTypeset(Tools::StandardTypes());
  Sp::CollisionLayer collision;
  collision.BuildFromBytes(bytes.data(), bytes.size(), "mem.lyb", typeset.data(), typeset.size());
  EXPECT_EQ(collision.GetWidthInBlocks(), 3);
  EXPECT_EQ(collision.GetHeightInBlocks(), 2);
  EXPECT_STREQ(collision.GetLayerFileName(), "mem.lyb");
  // The typeset is used in place and not copied, so the caller's buffer must stay alive as long as
  // the layer object reads from it.
  EXPECT_EQ(collision.GetTypesetData(), typeset.data());
  EXPECT_EQ(collision.GetTypeRecord(9).GetId(), 9u);
  EXPECT_TRUE(collision.GetTypeRecord(10).IsNull());
  EXPECT_EQ(collision.GetCellType(256 + 16, 0), 16 + 1);
  // Three blocks of 256 pixels end at 768, which is the first column outside.
  EXPECT_EQ(collision.GetCellType(768, 0), 0);
}

}  // namespace
