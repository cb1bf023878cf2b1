/*
 * Checks how deep a point lies in a map cell whose solid part is given by a profile per side, and
 * how a full cell differs from that. The depth table calls CellTest::ProfileDepth on a typeset
 * record built in memory. The last test goes through a whole map instead, comparing the point test
 * with both modes of ProbeEdge.
 */
#include "engine/collision/cell_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/collision/box_test_support.h"
#include "engine/collision/map_fixtures.h"
#include "engine/collision/map_probes.h"
#include "tools/writers/typeset_writer.h"

namespace {

// Every profile byte 4, except index 3 of each side at 10.
std::vector<std::uint8_t> ProfileTypeset(bool fullCell) {
  // Entry 0 keeps its defaults; the cases read record 1.
  std::vector<Tools::CellTypeSource> types(2);
  types[1].id = 1;
  types[1].flags = 2 | 0x3C0 | (fullCell ? 0x20u : 0u);
  for (auto& side : types[1].profiles) {
    side.fill(4);
    side[3] = 10;
  }
  return Tools::WriteTypeset(types);
}

struct DepthCase {
  const char* name;
  // Sides run 0 left, 1 right, 2 top, 3 bottom. cx and cy are pixels 0..15 within the cell.
  std::uint32_t side;
  std::uint32_t cx, cy;
  std::uint32_t depth;
};

class ProfileDepth : public testing::TestWithParam<DepthCase> {};

TEST_P(ProfileDepth, MeasuresFromTheFacingSideAlongItsRowOrColumn) {
  const std::vector<std::uint8_t> bytes = ProfileTypeset(false);
  const DepthCase& c = GetParam();
  // The depth is the distance from the side minus the profile plus 1, or 0 before the profile.
  // From the left, cx 12 in row 3 gives 12 - 10 + 1 = 3. From the right, cx 3 is 15 - 3 = 12 away
  // and also gives 3.
  EXPECT_EQ(CellTest::ProfileDepth(TypesetFile::GetRecord(bytes.data(), 1), c.cx, c.cy, c.side), c.depth);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, ProfileDepth,
    testing::Values(DepthCase{"LeftBeforeTheProfile", 0, 5, 3, 0}, DepthCase{"LeftPastTheProfile", 0, 12, 3, 3},
                    DepthCase{"LeftOtherRow", 0, 5, 2, 2}, DepthCase{"LeftJustAtTheProfile", 0, 4, 2, 1},
                    DepthCase{"LeftJustBefore", 0, 3, 2, 0}, DepthCase{"RightCountsFromTheRight", 1, 10, 3, 0},
                    DepthCase{"RightPastTheProfile", 1, 3, 3, 3}, DepthCase{"TopAlongAColumn", 2, 3, 12, 3},
                    DepthCase{"TopOtherColumn", 2, 2, 5, 2}, DepthCase{"BottomCountsFromTheBottom", 3, 3, 3, 3},
                    DepthCase{"BottomRowBeforeTheProfile", 3, 0, 15, 0}),
    [](const testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

TEST(CellTest, FullCellHitsEverywhereButItsProfileStillGivesTheDepth) {
  std::vector<Tools::CellTypeSource> types = Tools::StandardTypes();
  types[5].flags = 2 | 0x20 | 0x3C0;
  for (auto& side : types[5].profiles) side.fill(8);
  CollisionTest::TestMap map(1, 1, {"", ".5"}, types);
  const MapProbe probe = map.Probe();
  // Map pixel (18, 20) lies 2 into the cell from its left, before the profile's 8.
  EXPECT_EQ(MapProbe::TestCell(18, 20, Direction::kRight, probe), 0u);
  // The right edge is at 10 + 8 = 18 and the box has no height, so it probes just the point tested
  // above.
  K2d::CollisionBox box = CollisionTest::StillBox(10, 20, 0, 8, 0, 0);
  // A test-only probe reports the full cell whatever its profile says. Resolving needs a depth to
  // push by, and that is 0 here, so it returns 0 and the box stays at x 10.
  EXPECT_EQ(ProbeEdge(Direction::kRight, box, probe, ProbeMode::kTestOnly), kMaskRight);
  EXPECT_EQ(ProbeEdge(Direction::kRight, box, probe, ProbeMode::kResolve), 0);
  EXPECT_EQ(box.x, 10);
}

}  // namespace
