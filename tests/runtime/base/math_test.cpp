/*
 * Checks the angle, normalizing and square-root helpers at their edges: axes, zero vectors,
 * negative input and the largest fixed value. The fixed-point results are raw units with 4096 as
 * 1.0.
 */
#include "runtime/base/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "runtime/base/vec2fx.h"

namespace {

// The first argument is y and the second x. Both signs together choose the quadrant: (-1, -1)
// gives -3/4 pi, though y / x alone would look like pi/4.
TEST(Atan2Float, QuadrantsFromTheSigns) {
  EXPECT_EQ(Atan2Float(1.0f, 0.0f), static_cast<float>(std::numbers::pi / 2));
  EXPECT_EQ(Atan2Float(0.0f, -1.0f), static_cast<float>(std::numbers::pi));
  EXPECT_EQ(Atan2Float(0.0f, 0.0f), 0.0f);
  EXPECT_EQ(Atan2Float(-1.0f, -1.0f), static_cast<float>(-3 * std::numbers::pi / 4));
}

struct Normal {
  const char* name;
  Vec2Fx in, out;
};

class Normalized : public ::testing::TestWithParam<Normal> {};

TEST_P(Normalized, RoundsHalfAwayFromZero) {
  // Filled with odd values first, so a zero vector that left out untouched would fail.
  Vec2Fx out(123, 456);
  Vec2Fx::Normalized(GetParam().in, out);
  EXPECT_EQ(out.x, GetParam().out.x);
  EXPECT_EQ(out.y, GetParam().out.y);
}

// 3/5 of 4096 is 2457.6 and becomes 2458; the negative case mirrors it.
INSTANTIATE_TEST_SUITE_P(Vec2Fx, Normalized,
                         ::testing::Values(Normal{"ThreeFour", {3 * 4096, 4 * 4096}, {2458, 3277}},
                                           Normal{"Negative", {-3 * 4096, -4 * 4096}, {-2458, -3277}},
                                           Normal{"Axis", {0, -5}, {0, -4096}},
                                           // No direction: zero, never a NaN turned into an integer.
                                           Normal{"Zero", {0, 0}, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FxSqrt, RoundsHalfAwayAndGivesZeroBelowZero) {
  EXPECT_EQ(FxSqrt(2 * 4096), 5793);
  EXPECT_EQ(FxSqrt(4 * 4096), 2 * 4096);
  EXPECT_EQ(FxSqrt(0), 0);
  EXPECT_EQ(FxSqrt(-4096), 0);
  // A float can't hold 0x7FFFFFFF and rounds it to 2^31, so the expected value takes its own steps
  // in float too.
  EXPECT_EQ(FxSqrt(0x7FFFFFFF), static_cast<std::int32_t>(std::sqrt(static_cast<float>(0x7FFFFFFF) / 4096.0f) * 4096.0f + 0.5f));
}

}  // namespace
