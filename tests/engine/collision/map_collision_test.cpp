#include "engine/collision/map_collision.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/collision/box_test_support.h"
#include "engine/collision/depth_record.h"
#include "engine/collision/direction.h"
#include "engine/collision/map_fixtures.h"
#include "engine/collision/map_probes.h"
#include "support/death.h"

namespace {

using CollisionTest::MakeBox;
using CollisionTest::StillBox;
using CollisionTest::TestMap;
using K2d::CollisionBox;

// A floor at cell row 12 (map y 192), a wall at column 8 (map x 128), a one-way
// platform at row 8, slopes at row 8 columns 2 and 3, a hazard at row 11 column 14.
const std::vector<std::string> kRoom = {
    "........#.......",  // 0
    "........#.......",  // 1
    "........#.......",  // 2
    "........#.......",  // 3
    "........#.......",  // 4
    "........#.......",  // 5
    "........#.......",  // 6
    "........#.......",  // 7
    "../\\....#..====.",  // 8
    "........#.......",  // 9
    "........#.......",  // 10
    "........#.....!.",  // 11
    "################",  // 12
    "################",  // 13
    "################",  // 14
    "################",  // 15
};

class MapCollisionTest : public testing::Test {
 protected:
  TestMap room{1, 1, kRoom};
  MapProbe probe = room.Probe();
};

TEST_F(MapCollisionTest, BoxRestingExactlyOnTheFloorTouches) {
  // Bottom edge on the last empty row above the floor.
  CollisionBox box = StillBox(40, 191, -8, 8, -20, 0);
  EXPECT_EQ(ProbeEdge(Direction::kDown, box, probe, ProbeMode::kResolve), 0);
  EXPECT_EQ(box, StillBox(40, 191, -8, 8, -20, 0));
  DepthRecord record(Direction::kDown, box, 16);
  record.Measure(box, probe);
  EXPECT_EQ(record.depth, 1);
  EXPECT_EQ(record.adjustment, 0);
  EXPECT_EQ(box, StillBox(40, 191, -8, 8, -20, 0));  // measuring leaves the box alone
}

struct SampleCase {
  const char* name;
  int solidColumn;  // the one solid cell in the rows the top edge crosses
  bool hits;
};

class EdgeSamples : public testing::TestWithParam<SampleCase> {};

TEST_P(EdgeSamples, FortyPixelEdgeIsSampledEverySixteenAndAtItsFarEnd) {
  // A 40-pixel top edge from x 24 to 64 samples 24, 40, 56 and 64: cells 1 to 4.
  std::string row(16, '.');
  row[static_cast<std::size_t>(GetParam().solidColumn)] = '#';
  TestMap map(1, 1, {row, row, row});
  CollisionBox box = StillBox(24, 40, 0, 40, -20, 0);
  ASSERT_EQ(box.GetTop(), 20);
  EXPECT_EQ(ProbeEdge(Direction::kUp, box, map.Probe(), ProbeMode::kTestOnly) != 0, GetParam().hits);
}

INSTANTIATE_TEST_SUITE_P(Cells, EdgeSamples,
                         testing::Values(SampleCase{"BeforeTheNearEnd", 0, false}, SampleCase{"NearEnd", 1, true},
                                         SampleCase{"SecondSample", 2, true}, SampleCase{"ThirdSample", 3, true},
                                         SampleCase{"OnlyTheFarEndPixel", 4, true},
                                         SampleCase{"PastTheFarEnd", 5, false}),
                         [](const testing::TestParamInfo<SampleCase>& info) { return std::string(info.param.name); });

// World-pixel boxes through the per-tick sequence of every entity (0, 2, 3).
struct TickCase {
  const char* name;
  CollisionBox box;
  std::uint8_t result;
  int x;
  int y;
};

class EntityTick : public MapCollisionTest, public testing::WithParamInterface<TickCase> {};

TEST_P(EntityTick, ResolvesAsTheGameExpects) {
  const TickCase& c = GetParam();
  CollisionBox box = c.box;
  EXPECT_EQ(CollideEntityBoxWithMap(box, probe, 0, 2, 3), c.result);
  EXPECT_EQ(box.x, c.x);
  EXPECT_EQ(box.y, c.y);
  EXPECT_EQ(box.previousY, c.box.previousY);
}

// The platform's cells run over world x 88..127 and world y 64..71.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntityTick,
    testing::Values(
        TickCase{"InTheAir", MakeBox(40, 40, 40, 38, -4, 4, -10, 0), 0, 40, 40},
        TickCase{"FallsOntoTheFloor", MakeBox(40, 98, 40, 94, -4, 4, -10, 0), 8, 40, 95},
        TickCase{"WalksIntoTheWall", MakeBox(62, 80, 58, 80, -4, 4, -10, 0), 2, 59, 80},
        TickCase{"WalksIntoTheWallFromTheRight", MakeBox(74, 80, 78, 80, -4, 4, -10, 0), 1, 76, 80},
        TickCase{"WedgedInTheCornerOfWallAndFloor", MakeBox(62, 97, 62, 97, -4, 4, -10, 0), 10, 59, 95},
        TickCase{"OneWayFromAboveLands", MakeBox(100, 66, 100, 60, -4, 4, -10, 0), 8, 100, 63},
        TickCase{"OneWayFromBelowPassesThrough", MakeBox(100, 70, 100, 80, -4, 4, -10, 0), 0, 100, 70},
        TickCase{"OneWayAlreadyInsideFallsOn", MakeBox(100, 68, 100, 66, -4, 4, -10, 0), 0, 100, 68},
        TickCase{"HazardIsNotSolid", MakeBox(116, 92, 116, 90, -2, 2, -4, 0), 0, 116, 92},
        // A point on the steep slope up (column 2: x 32..47 map) at map x 42: surface at
        // map row 128 + 15 - 10 = 133, so the point rests at map y 132.
        TickCase{"PointSettlesOnTheSlopeUp", MakeBox(21, 69, 21, 67, 0, 0, 0, 0), 8, 21, 66},
        // Column 3 slopes down: at map x 54 (cx 6) the surface is at 128 + 6.
        TickCase{"PointSettlesOnTheSlopeDown", MakeBox(27, 69, 27, 67, 0, 0, 0, 0), 8, 27, 66}),
    [](const testing::TestParamInfo<TickCase>& info) { return std::string(info.param.name); });

TEST_F(MapCollisionTest, ResolutionsNeverChangeTheCallersProbe) {
  const MapProbe before = probe;
  CollisionBox box = MakeBox(100, 66, 100, 60, -4, 4, -10, 0);
  CollideEntityBoxWithMap(box, probe, 1, 2, 3);
  CollideChipBoxWithMap(box, probe, 1, 2, 3);
  EXPECT_EQ(probe.noneOfFlags, before.noneOfFlags);
  EXPECT_EQ(probe.anyOfFlags, before.anyOfFlags);
}

TEST_F(MapCollisionTest, NoLayerMovesNothing) {
  MapProbe none;
  CollisionBox box = MakeBox(62, 97, 62, 90, -4, 4, -10, 0);
  const CollisionBox before = box;
  EXPECT_EQ(CollideEntityBoxWithMap(box, none, 0, 2, 3), 0);
  EXPECT_EQ(CollideBoxWithMapDoubled(box, none, 0, 2), 0);
  CollisionBox mapBox = box;
  mapBox.Double();
  EXPECT_EQ(CollideBoxWithMap(mapBox, none, 0, 0, false), 0);
  EXPECT_EQ(CollideBoxLandingWithMap(mapBox, none, 2, 0, 3), 0);
  EXPECT_EQ(ProbeEdge(Direction::kDown, mapBox, none, ProbeMode::kResolve), 0);
  EXPECT_EQ(box, before);
}

TEST_F(MapCollisionTest, DoubledFormPushesOutTheSidesThatAreInside) {
  // World pixels: 2 into the floor, then 3 into the wall well above the floor.
  CollisionBox inFloor = MakeBox(40, 97, 40, 97, -4, 4, -10, 0);
  EXPECT_EQ(CollideBoxWithMapDoubled(inFloor, probe, 0, 2), 8);
  EXPECT_EQ(inFloor.y, 95);
  CollisionBox inWall = MakeBox(63, 60, 63, 60, -4, 4, -10, 0);
  EXPECT_EQ(CollideBoxWithMapDoubled(inWall, probe, 0, 2), 2);
  EXPECT_EQ(inWall.x, 59);
  EXPECT_EQ(inWall.y, 60);
}

TEST_F(MapCollisionTest, MovedSidesOnlyLeavesTheOtherSidesAlone) {
  // Overlapping the wall from the left while moving left: only the left side is probed.
  CollisionBox box = MakeBox(124, 100, 130, 100, -8, 8, -20, 0);
  EXPECT_EQ(CollideBoxWithMap(box, probe, 0, 0, true), 0);
  EXPECT_EQ(box.x, 124);
  EXPECT_EQ(CollideBoxWithMap(box, probe, 0, 0, false), 2);
  EXPECT_EQ(box.x, 119);
}

TEST_F(MapCollisionTest, StepOfZeroIsFatal) {
  probe.step = 0;
  CollisionBox box = StillBox(40, 191, -8, 8, -20, 0);
  EXPECT_DEATH(ProbeEdge(Direction::kDown, box, probe, ProbeMode::kResolve),
               TestSupport::Literal("MapProbe: a step of 0 map pixels would never advance along an edge"));
}

// Map cells at the edges of a one-block map, every cell solid.
struct PointCase {
  const char* name;
  std::uint16_t x, y;
  std::uint32_t depth;
};

class EdgePoints : public testing::TestWithParam<PointCase> {};

TEST_P(EdgePoints, ReadOnlyInsideTheMapAndNotOnItsTopRowOrLeftColumn) {
  TestMap solid(1, 1, std::vector<std::string>(16, std::string(16, '#')));
  EXPECT_EQ(MapProbe::TestCell(GetParam().x, GetParam().y, Direction::kDown, solid.Probe()), GetParam().depth);
}

INSTANTIATE_TEST_SUITE_P(Points, EdgePoints,
                         testing::Values(PointCase{"Inside", 20, 20, 5}, PointCase{"LeftColumnIsType0", 0, 40, 0},
                                         PointCase{"TopRowIsType0", 40, 0, 0}, PointCase{"NextToTheLeftColumn", 1, 40, 9},
                                         PointCase{"LastPixelInside", 255, 255, 16},
                                         PointCase{"RightEdge", 256, 40, 0}, PointCase{"BottomEdge", 40, 256, 0},
                                         PointCase{"Negative", 0xFFF0, 40, 0}),
                         [](const testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

TEST(MapEdges, EdgesEndingPastTheProbedRangeAreNotProbed) {
  TestMap solid(127, 1, std::vector<std::string>(16, std::string(127 * 16, '#')));
  const MapProbe probe = solid.Probe();
  // Top edges at map y 40; the far end may reach 32767 - 16 - 1 at most.
  CollisionBox inRange = StillBox(32000, 60, 0, 750, -20, 0);
  CollisionBox pastRange = StillBox(32000, 60, 0, 751, -20, 0);
  CollisionBox negative = StillBox(-40, 60, 0, 20, -20, 0);
  EXPECT_EQ(ProbeEdge(Direction::kUp, inRange, probe, ProbeMode::kTestOnly), kMaskUp);
  EXPECT_EQ(ProbeEdge(Direction::kUp, pastRange, probe, ProbeMode::kTestOnly), 0);
  EXPECT_EQ(ProbeEdge(Direction::kUp, negative, probe, ProbeMode::kTestOnly), 0);
}

TEST(MapEdges, CollisionMapOver127BlocksIsFatalNamingTheFile) {
  EXPECT_DEATH(TestMap(128, 1, {}), TestSupport::Literal("CollisionMap: \"test.lyb\" is 128 x 1 blocks"));
  EXPECT_DEATH(TestMap(1, 128, {}), TestSupport::Literal("CollisionMap: \"test.lyb\" is 1 x 128 blocks"));
}

// One record (type 2: class 2, id 2, game flag 2) against every way of choosing records.
struct SelectCase {
  const char* name;
  std::uint32_t mode, value, anyOf, allOf, noneOf, notAllOf;
  bool passes;
};

class RecordSelection : public testing::TestWithParam<SelectCase> {};

TEST_P(RecordSelection, ChoosesByClassIdAndGameFlags) {
  TestMap map(1, 1, {"", "..=."});
  MapProbe probe = map.Probe();
  const SelectCase& c = GetParam();
  probe.selectMode = c.mode;
  probe.selectValue = c.value;
  probe.anyOfFlags = c.anyOf;
  probe.allOfFlags = c.allOf;
  probe.noneOfFlags = c.noneOf;
  probe.notAllOfFlags = c.notAllOf;
  EXPECT_EQ(MapProbe::TestCell(40, 20, Direction::kDown, probe) != 0, c.passes);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RecordSelection,
    testing::Values(SelectCase{"Every", 0, 0, 0, 0, 0, 0, true}, SelectCase{"ClassBitSet", 1, 4, 0, 0, 0, 0, true},
                    SelectCase{"ClassBitClear", 1, 2, 0, 0, 0, 0, false},
                    SelectCase{"ClassEquals", 2, 2, 0, 0, 0, 0, true},
                    SelectCase{"ClassDiffers", 2, 3, 0, 0, 0, 0, false},
                    SelectCase{"IdBitSet", 3, 4, 0, 0, 0, 0, true}, SelectCase{"IdBitClear", 3, 8, 0, 0, 0, 0, false},
                    SelectCase{"IdEquals", 4, 2, 0, 0, 0, 0, true}, SelectCase{"IdDiffers", 4, 1, 0, 0, 0, 0, false},
                    SelectCase{"UnknownModePassesAll", 9, 0, 0, 0, 0, 0, true},
                    SelectCase{"AnyOfMet", 0, 0, 3, 0, 0, 0, true}, SelectCase{"AnyOfMissed", 0, 0, 1, 0, 0, 0, false},
                    SelectCase{"AllOfMet", 0, 0, 0, 2, 0, 0, true}, SelectCase{"AllOfMissed", 0, 0, 0, 3, 0, 0, false},
                    SelectCase{"NoneOfMet", 0, 0, 0, 0, 1, 0, true}, SelectCase{"NoneOfMissed", 0, 0, 0, 0, 2, 0, false},
                    SelectCase{"NotAllOfMet", 0, 0, 0, 0, 0, 3, true},
                    SelectCase{"NotAllOfMissed", 0, 0, 0, 0, 0, 2, false}),
    [](const testing::TestParamInfo<SelectCase>& info) { return std::string(info.param.name); });

TEST(MapProbe, ConstructsAndMovesFlagsBetweenMasks) {
  MapProbe probe;
  EXPECT_EQ(probe.layer, nullptr);
  EXPECT_EQ(probe.step, 16u);
  EXPECT_EQ(probe.checkSide, 1);
  probe.allOfFlags = 6;
  probe.notAllOfFlags = 2;
  probe.RequireAnyFlags(2);
  EXPECT_EQ(probe.anyOfFlags, 2u);
  EXPECT_EQ(probe.allOfFlags, 4u);
  EXPECT_EQ(probe.notAllOfFlags, 0u);
  probe.ExcludeFlags(6);
  EXPECT_EQ(probe.noneOfFlags, 6u);
  EXPECT_EQ(probe.anyOfFlags, 0u);
  EXPECT_EQ(probe.allOfFlags, 0u);
}

TEST(MapProbe, SideCheckRequiresTheFacingSideSolid) {
  // The one-way cell is solid on its top only: it stops a mover going down, no other.
  TestMap map(1, 1, {"", "..=."});
  MapProbe probe = map.Probe();
  EXPECT_NE(MapProbe::TestCell(40, 20, Direction::kDown, probe), 0u);
  EXPECT_EQ(MapProbe::TestCell(40, 20, Direction::kUp, probe), 0u);
  EXPECT_EQ(MapProbe::TestCell(40, 20, Direction::kLeft, probe), 0u);
  probe.checkSide = 0;
  EXPECT_NE(MapProbe::TestCell(40, 20, Direction::kUp, probe), 0u);
}

TEST(MapProbe, TypeAboveTheTypesetsCountHasNoRecord) {
  std::vector<Tools::CellTypeSource> types = Tools::StandardTypes();
  types.resize(3);  // types 3 and up have no record now
  TestMap map(1, 1, {"", "#/"}, types);
  EXPECT_NE(MapProbe::TestCell(8, 20, Direction::kDown, map.Probe()), 0u);
  EXPECT_EQ(MapProbe::TestCell(31, 31, Direction::kDown, map.Probe()), 0u);
}

// The stone chips' landing on slope cells of game flag 1 lifts a falling point by at
// most the tolerance; type 5 here is a full-height flag-1 cell solid on top.
class SlopeLanding : public testing::Test {
 protected:
  static std::vector<Tools::CellTypeSource> Types() {
    std::vector<Tools::CellTypeSource> types = Tools::StandardTypes();
    types[5].flags = 2 | 0x100 | (1u << 10);
    types[5].profiles = {};
    return types;
  }
  // Column 2 has one flag-1 cell at row 8, column 4 two (rows 7 and 8).
  TestMap map{1, 1, {"", "", "", "", "", "", "", "....5", "..5.5"}, Types()};
  MapProbe probe = map.Probe();
};

TEST_F(SlopeLanding, PointLandingLiftsByAtMostTheTolerance) {
  struct Case {
    const char* name;
    CollisionBox box;  // map pixels
    std::uint8_t result;
    int y;
  };
  const Case cases[] = {
      // Falling into the row-8 cell from above: lifted back to 127, 3 above where it was.
      {"LiftedByTheTolerance", MakeBox(36, 132, 20, 130, 0, 0, 0, 0), 8, 127},
      {"LiftedOneTooFar", MakeBox(36, 132, 20, 131, 0, 0, 0, 0), 0, 132},
      {"StepTooHigh", MakeBox(68, 132, 52, 130, 0, 0, 0, 0), 0, 132},
      {"AlreadyInsideBefore", MakeBox(36, 134, 36, 132, 0, 0, 0, 0), 0, 134},
  };
  for (const Case& c : cases) {
    CollisionBox box = c.box;
    EXPECT_EQ(CollideBoxLandingWithMap(box, probe, 2, 1, 3), c.result) << c.name;
    EXPECT_EQ(box.y, c.y) << c.name;
  }
}

}  // namespace
