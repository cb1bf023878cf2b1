/*
 * Checks the fixed-point rectangle: edge tests, moving one rectangle inside another, and scaling
 * and rotating about a point. Inputs are given in whole pixels through Px, and adding 1 to such a
 * value steps past an edge by 1/4096 pixel, the smallest possible amount.
 */
#include "engine/k2d/rect.h"

#include <gtest/gtest.h>

namespace {

constexpr Fixed Px(int pixels) { return pixels * kFxOne; }

TEST(RectTest, TestsIncludeBothEdges) {
  const K2d::Rect r(Px(0), Px(0), Px(10), Px(10));
  EXPECT_TRUE(r.ContainsPoint({Px(10), Px(0)}));
  EXPECT_FALSE(r.ContainsPoint({Px(10) + 1, Px(0)}));
  EXPECT_TRUE(r.Intersects(K2d::Rect(Px(10), Px(10), Px(20), Px(20))));
  EXPECT_FALSE(r.Intersects(K2d::Rect(Px(10) + 1, Px(0), Px(20), Px(20))));
  // The width is the plain difference of the edges, although both edges count as inside.
  EXPECT_EQ(r.GetWidth(), Px(10));
}

struct MoveInsideCase {
  const char* name;
  K2d::Rect moved;
  K2d::Rect expected;
};

class RectMoveInsideTest : public ::testing::TestWithParam<MoveInsideCase> {};

TEST_P(RectMoveInsideTest, KeepsSizeAndPrefersTheNearEdge) {
  const K2d::Rect bounds(Px(0), Px(0), Px(1000), Px(500));
  K2d::Rect r = GetParam().moved;
  bounds.MoveInside(r);
  EXPECT_EQ(r, GetParam().expected);
}

// A rectangle that fits is shifted just far enough: 700 to 1020 overhangs 1000 by 20 and becomes
// 680 to 1000. One 1150 wide cannot fit in 1000, so its left edge goes to 0 and the right edge
// overhangs, even when it began past the right side alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectMoveInsideTest,
    ::testing::Values(MoveInsideCase{"Inside", {Px(10), Px(10), Px(330), Px(250)}, {Px(10), Px(10), Px(330), Px(250)}},
                      MoveInsideCase{"PastLeft", {Px(-20), Px(0), Px(300), Px(240)}, {Px(0), Px(0), Px(320), Px(240)}},
                      MoveInsideCase{"PastRight", {Px(700), Px(0), Px(1020), Px(240)}, {Px(680), Px(0), Px(1000), Px(240)}},
                      MoveInsideCase{"PastBottom", {Px(0), Px(400), Px(320), Px(640)}, {Px(0), Px(260), Px(320), Px(500)}},
                      MoveInsideCase{"WiderThanBounds", {Px(-50), Px(0), Px(1100), Px(240)}, {Px(0), Px(0), Px(1150), Px(240)}},
                      MoveInsideCase{"WiderThanBoundsPastTheRightOnly", {Px(10), Px(0), Px(1160), Px(240)},
                                     {Px(0), Px(0), Px(1150), Px(240)}}),
    [](const auto& info) { return info.param.name; });

TEST(RectTest, ScaleAboutRoundsEachProduct) {
  K2d::Rect r(Px(-8), Px(-10), Px(8), Px(10));
  r.ScaleAbout({kFxOne * 2, kFxOne / 2}, {0, 0});
  EXPECT_EQ(r, K2d::Rect(Px(-16), Px(-5), Px(16), Px(5)));
}

TEST(RectTest, RotateAboutAQuarterTurnSwapsTheAxes) {
  K2d::Rect r(Px(100 - 8), Px(50 - 2), Px(100 + 8), Px(50 + 2));
  // 16384 is a quarter turn, so 65536 units make a full one. The half extents 8 by 2 become 2 by 8
  // around the same centre.
  r.RotateAbout(16384, {Px(100), Px(50)});
  EXPECT_EQ(r, K2d::Rect(Px(100 - 2), Px(50 - 8), Px(100 + 2), Px(50 + 8)));
  K2d::Rect unturned(Px(1), Px(2), Px(3), Px(4));
  unturned.RotateAbout(0, {Px(100), Px(50)});
  EXPECT_EQ(unturned, K2d::Rect(Px(1), Px(2), Px(3), Px(4)));
}

}  // namespace
