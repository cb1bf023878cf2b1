/*
 * Checks collision between two boxes: pushing a mover out of a solid box or a one-way platform,
 * the depth of an overlap per direction, and the overlap of a turned box with an upright one. The
 * push and rotation checks run from tables of named cases, and the solid cases share the one box
 * kSolid. Edges are inclusive throughout, so touching boxes have a depth of 1 and a pushed mover
 * ends one pixel clear. Results are direction masks naming the mover's side that made contact.
 */
#include "engine/collision/box_collision.h"

#include <gtest/gtest.h>

#include "engine/collision/box_test_support.h"
#include "engine/collision/direction.h"
#include "engine/collision/rotated_box_overlap.h"

namespace {

using CollisionTest::MakeBox;
using CollisionTest::StillBox;
using K2d::CollisionBox;

TEST(Direction, OppositesAndMasks) {
  EXPECT_EQ(Direction::Opposite(Direction::kLeft), Direction::kRight);
  EXPECT_EQ(Direction::Opposite(Direction::kDown), Direction::kUp);
  // A mask is 1 shifted left by the direction's number, so 3 gives 8. The number 4 is past the
  // last direction and gives an empty mask.
  EXPECT_EQ(DirectionMask(0), 1);
  EXPECT_EQ(DirectionMask(3), 8);
  EXPECT_EQ(DirectionMask(4), 0);
  EXPECT_EQ(OppositeDirectionMask(1), 2);
  EXPECT_EQ(OppositeDirectionMask(8), 4);
  EXPECT_EQ(OppositeDirectionMask(3), 0);  // not a single direction
}

// Solid box: 100..140 x 100..120, standing still.
const CollisionBox kSolid = StillBox(100, 100, 0, 40, 0, 20);

// The result names the side of the mover that touched: 1 left, 2 right, 4 top, 8 bottom, 0 none. x
// and y are where the mover must end up.
struct BoxCase {
  const char* name;
  CollisionBox mover;
  std::uint8_t result;
  int x;
  int y;
};

class BoxAgainstSolid : public testing::TestWithParam<BoxCase> {};

TEST_P(BoxAgainstSolid, PushesTheMoverOutAndSaysWhere) {
  const BoxCase& c = GetParam();
  // The collision moves its first argument, so it works on a copy and the case keeps the original
  // edges for comparison.
  CollisionBox mover = c.mover;
  EXPECT_EQ(CollideBoxWithBox(mover, kSolid), c.result);
  EXPECT_EQ(mover.x, c.x);
  EXPECT_EQ(mover.y, c.y);
  EXPECT_EQ(mover.left, c.mover.left);  // the growth is not kept
  EXPECT_EQ(mover.bottom, c.mover.bottom);
}

// The smallest push wins. LandsFromAbove has its bottom at 105, so it rises 105 + 1 - 100 = 6 from
// 95 to 89. At 89 the bottom is 99, which does not overlap, yet the box still counts as landed
// because the test grows it by a pixel. InsideNearTheLeft needs 13 to the left but 16 up or down,
// so it goes left to 89.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxAgainstSolid,
    testing::Values(
        // 10x10 boxes with offsets 0..10.
        BoxCase{"Apart", StillBox(0, 0, 0, 10, 0, 10), 0, 0, 0},
        BoxCase{"LandsFromAbove", MakeBox(110, 95, 110, 80, 0, 10, 0, 10), 8, 110, 89},
        BoxCase{"RestingOnePixelAboveStaysLanded", StillBox(110, 89, 0, 10, 0, 10), 8, 110, 89},
        BoxCase{"WalksIntoItsLeftSide", MakeBox(95, 105, 85, 105, 0, 10, 0, 10), 2, 89, 105},
        BoxCase{"WalksIntoItsRightSide", MakeBox(135, 105, 145, 105, 0, 10, 0, 10), 1, 141, 105},
        BoxCase{"InsideNearTheBottomPushesDown", StillBox(115, 115, 0, 10, 0, 4), 4, 115, 121},
        BoxCase{"InsideNearTheLeftPushesLeft", StillBox(102, 105, 0, 10, 0, 10), 2, 89, 105},
        BoxCase{"InsideNearTheRightPushesRight", StillBox(128, 105, 0, 10, 0, 10), 1, 141, 105},
        BoxCase{"EqualPushUpAndLeftPushesUp", StillBox(101, 101, 0, 10, 0, 10), 8, 101, 89}),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST(BoxAgainstSolid, EqualPushUpAndLeftReallyAreEqual) {
  // The case above: grown right 112 - 100 = 12, grown bottom 112 - 100 = 12.
  const CollisionBox mover = StillBox(101, 101, 0, 10, 0, 10);
  EXPECT_EQ(mover.GetRight() + 1 - kSolid.GetLeft(), mover.GetBottom() + 1 - kSolid.GetTop());
}

TEST(BoxAgainstPlatform, StopsOnlyAMoverThatWasAbove) {
  const CollisionBox platform = StillBox(100, 100, 0, 40, 0, 4);
  CollisionBox fromAbove = MakeBox(110, 95, 110, 85, 0, 10, 0, 10);
  EXPECT_EQ(CollideBoxWithPlatformBox(fromAbove, platform), 8);
  EXPECT_EQ(fromAbove.y, 89);
  // The position is the same as fromAbove's; only the previous one differs. Its top was at 105,
  // under the platform's bottom at 104, so it passes.
  CollisionBox fromBelow = MakeBox(110, 95, 110, 105, 0, 10, 0, 10);
  EXPECT_EQ(CollideBoxWithPlatformBox(fromBelow, platform), 0);
  EXPECT_EQ(fromBelow.y, 95);
  CollisionBox apart = StillBox(0, 0, 0, 10, 0, 10);
  EXPECT_EQ(CollideBoxWithPlatformBox(apart, platform), 0);
}

TEST(BoxPenetration, DepthPerDirectionIsInclusive) {
  const CollisionBox a = StillBox(0, 0, 0, 10, 0, 10);
  const CollisionBox b = StillBox(8, 6, 0, 10, 0, 10);
  // Both end pixels count: left is 18 - 0 + 1 = 19, right 10 - 8 + 1 = 3, up 16 - 0 + 1 = 17 and
  // down 10 - 6 + 1 = 5.
  EXPECT_EQ(BoxPenetration(a, b, Direction::kLeft), 19);
  EXPECT_EQ(BoxPenetration(a, b, Direction::kRight), 3);
  EXPECT_EQ(BoxPenetration(a, b, Direction::kUp), 17);
  EXPECT_EQ(BoxPenetration(a, b, Direction::kDown), 5);
  EXPECT_EQ(BoxPenetration(a, b, 4), 0);
  // The formula would give 10 - 20 + 1 = -9 here; boxes that are apart report 0 instead.
  EXPECT_EQ(BoxPenetration(a, StillBox(20, 0, 0, 10, 0, 10), Direction::kRight), 0);
}

// A long thin box (0..40 x -2..2) about (100, 100), against small probes.
struct RotatedCase {
  const char* name;
  // 65536 units make a full turn, so 16384 is a quarter. Angles grow clockwise on screen, as y
  // points down.
  int angle;
  CollisionBox other;
  bool overlaps;
};

class RotatedOverlap : public testing::TestWithParam<RotatedCase> {};

TEST_P(RotatedOverlap, Decides) {
  const RotatedCase& c = GetParam();
  // MakeBox narrows the angle to 16 bits, so 49152 is stored as -16384, which is the same turn.
  const CollisionBox rotated = MakeBox(100, 100, 100, 100, 0, 40, -2, 2, c.angle);
  EXPECT_EQ(RotatedBoxOverlapsBox(rotated, c.other), c.overlaps);
}

// After a quarter turn the bar covers x 98..102 and y 100..140, so the probe at (98, 130) hits and
// the one at (130, 100) misses. In SpanInsideOneEdgeCrossing neither shape has a corner inside the
// other, so testing corners alone would miss the overlap.
INSTANTIATE_TEST_SUITE_P(
    Cases, RotatedOverlap,
    testing::Values(RotatedCase{"UprightHitsToTheRight", 0, StillBox(130, 100, 0, 4, 0, 4), true},
                    RotatedCase{"QuarterTurnPointsDown", 16384, StillBox(98, 130, 0, 4, 0, 4), true},
                    RotatedCase{"QuarterTurnMissesTheRight", 16384, StillBox(130, 100, 0, 4, 0, 4), false},
                    RotatedCase{"HalfTurnPointsLeft", 32768, StillBox(65, 99, 0, 4, 0, 2), true},
                    RotatedCase{"ThreeQuartersPointsUp", 49152, StillBox(99, 65, 0, 2, 0, 4), true},
                    // 45 degrees: the bar runs from (100,100) to about (128,128).
                    RotatedCase{"DiagonalHitsOnTheBar", 8192, StillBox(118, 118, 0, 2, 0, 2), true},
                    RotatedCase{"DiagonalMissesInsideTheBoundingBox", 8192, StillBox(122, 102, 0, 3, 0, 3), false},
                    RotatedCase{"DiagonalMissesOutside", 8192, StillBox(140, 100, 0, 3, 0, 3), false},
                    RotatedCase{"SpanInsideOneEdgeCrossing", 8192, StillBox(110, 90, 0, 1, 0, 40), true}),
    [](const testing::TestParamInfo<RotatedCase>& info) { return std::string(info.param.name); });

TEST(RotatedOverlap, QuarterTurnEqualsTheTurnedBox) {
  const CollisionBox rotated = MakeBox(100, 100, 100, 100, -3, 40, -7, 5, 16384);
  // A quarter turn takes (x, y) to (-y, x). The old bottom 5 becomes left -5, the old top -7
  // becomes right 7, and the old left and right become top and bottom.
  const CollisionBox turned = MakeBox(100, 100, 100, 100, -5, 7, -3, 40);
  // Each probe is 3 pixels wide and high, so steps of 3 cover the area around the box without
  // gaps.
  for (int x = 80; x <= 120; x += 3) {
    for (int y = 80; y <= 150; y += 3) {
      const CollisionBox other = StillBox(x, y, 0, 2, 0, 2);
      EXPECT_EQ(RotatedBoxOverlapsBox(rotated, other), K2d::CollisionBoxesOverlap(turned, other)) << x << "," << y;
    }
  }
}

TEST(RotatedOverlap, NearlyUprightAgreesWithTheUprightBoxAwayFromItsEdges) {
  // Angle 1 rounds its sine to 0: the corners are the upright ones.
  const CollisionBox rotated = MakeBox(100, 100, 100, 100, 0, 40, -2, 2, 1);
  // The upright bar covers y 98..102: the first probe starts at 101, inside it, and the second at
  // 110, well below.
  EXPECT_TRUE(RotatedBoxOverlapsBox(rotated, StillBox(120, 101, 0, 1, 0, 1)));
  EXPECT_FALSE(RotatedBoxOverlapsBox(rotated, StillBox(120, 110, 0, 1, 0, 1)));
}

}  // namespace
