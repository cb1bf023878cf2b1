/*
 * Checks K2d::CollisionBox, which keeps a current and a previous position, four edge offsets and
 * an angle in 16-bit numbers. Edges are computed from position plus offset, and the overlap test
 * compares those edges.
 */
#include "engine/k2d/collision_box.h"

#include <gtest/gtest.h>

#include "engine/collision/box_test_support.h"

namespace {

using K2d::CollisionBox;

using CollisionTest::MakeBox;

TEST(CollisionBox, ConstructsAllZero) { EXPECT_EQ(CollisionBox(), MakeBox(0, 0, 0, 0, 0, 0, 0, 0)); }

TEST(CollisionBox, EdgesAddOffsetsAndWrapAt16Bits) {
  // The arguments are x, y, previous x and y, then the left, right, top and bottom offsets. So
  // left is 100 - 8 = 92 and previous left is 90 - 8 = 82.
  const CollisionBox box = MakeBox(100, 50, 90, 60, -8, 8, -20, 0);
  EXPECT_EQ(box.GetLeft(), 92);
  EXPECT_EQ(box.GetRight(), 108);
  EXPECT_EQ(box.GetTop(), 30);
  EXPECT_EQ(box.GetBottom(), 50);
  EXPECT_EQ(box.GetPreviousLeft(), 82);
  EXPECT_EQ(box.GetPreviousBottom(), 60);
  EXPECT_EQ(box.GetWidth(), 16);
  EXPECT_EQ(box.GetHeight(), 20);
  EXPECT_TRUE(box.MovedRight());
  EXPECT_FALSE(box.MovedLeft());
  EXPECT_TRUE(box.MovedUp());
  EXPECT_FALSE(box.MovedDown());
  EXPECT_EQ(MakeBox(32767, 0, 0, 0, 0, 1, 0, 0).GetRight(), -32768);
}

TEST(CollisionBox, AtPreviousStandsAtThePreviousPosition) {
  const CollisionBox box = MakeBox(100, 50, 90, 60, -8, 8, -20, 0, 7);
  EXPECT_EQ(box.AtPrevious(), MakeBox(90, 60, 90, 60, -8, 8, -20, 0, 7));
}

TEST(CollisionBox, DoubleAndHalveScaleEveryDistanceButNotTheAngle) {
  CollisionBox box = MakeBox(-3, 5, -7, 9, -1, 3, -11, 13, 16384);
  box.Double();
  EXPECT_EQ(box, MakeBox(-6, 10, -14, 18, -2, 6, -22, 26, 16384));
  CollisionBox odd = MakeBox(-3, 3, -1, 1, -5, 5, 0, 7, 16384);
  odd.Halve();
  // Division rounds toward zero: -3 becomes -1, where an arithmetic shift would give -2.
  EXPECT_EQ(odd, MakeBox(-1, 1, 0, 0, -2, 2, 0, 3, 16384));  // toward zero
}

TEST(CollisionBox, OverlapIncludesTouchingEdges) {
  const CollisionBox a = MakeBox(0, 0, 0, 0, 0, 10, 0, 10);
  EXPECT_TRUE(CollisionBoxesOverlap(a, MakeBox(10, 0, 0, 0, 0, 5, 0, 5)));
  EXPECT_TRUE(CollisionBoxesOverlap(a, MakeBox(0, 10, 0, 0, 0, 5, 0, 5)));
  EXPECT_FALSE(CollisionBoxesOverlap(a, MakeBox(11, 0, 0, 0, 0, 5, 0, 5)));
  // This box spans y -6 to -1, one unit short of touching 0.
  EXPECT_FALSE(CollisionBoxesOverlap(a, MakeBox(0, -6, 0, 0, 0, 5, 0, 5)));
}

}  // namespace
