/*
 * Pins the exact rounding of the fixed-point maths, in which 4096 is 1.0 and 65536 angle units
 * make a full turn. Products and angles run as tables of named cases, while the pixel, rotation
 * and vector helpers have plain tests. The expected values are whole raw units compared exactly,
 * so a change in rounding by one unit fails.
 */
#include "runtime/base/fixed.h"

#include <gtest/gtest.h>

#include "runtime/base/vec2fx.h"

namespace {

struct ProductCase {
  const char* name;
  Fixed a, b, expected;
};

class FxMulTest : public testing::TestWithParam<ProductCase> {};

// Both orders are tried, so a product may not depend on which factor comes first.
TEST_P(FxMulTest, RoundsAsTheWorldDoes) {
  const ProductCase& c = GetParam();
  EXPECT_EQ(FxMul(c.a, c.b), c.expected);
  EXPECT_EQ(FxMul(c.b, c.a), c.expected);
}

// The results fit adding 2048 and shifting right by 12, which sends halves upwards: 1 * 2048 gives
// 4096 >> 12 = 1, while -1 * 2048 gives 0 and -1 * 2049 gives -1. The product needs 64 bits before
// the shift: (1 << 20) squared is 1 << 40, though the result 1 << 28 fits in 32.
INSTANTIATE_TEST_SUITE_P(
    Products, FxMulTest,
    testing::Values(ProductCase{"OneAndAHalfTimesMinusOneAndAHalf", 6144, -6144, -9216},
                    ProductCase{"HalfUnitRoundsUp", 1, 2048, 1},
                    ProductCase{"NegativeHalfUnitRoundsUpToZero", -1, 2048, 0},
                    ProductCase{"JustBelowHalfRoundsDown", 1, 2047, 0},
                    ProductCase{"NegativeJustAboveHalfRoundsDown", -1, 2049, -1},
                    ProductCase{"OneIsIdentity", 123456789, 4096, 123456789},
                    ProductCase{"NearOverflowUses64Bits", 0x7FFFFFFF, 4096, 0x7FFFFFFF},
                    ProductCase{"LargeTimesLarge", 1 << 20, 1 << 20, 1 << 28},
                    ProductCase{"MinimumTimesOne", static_cast<Fixed>(0x80000000u), 4096,
                                static_cast<Fixed>(0x80000000u)}),
    [](const auto& info) { return std::string(info.param.name); });

// The answer is the greatest whole number strictly below the value. 8192 is exactly 2.0 and gives
// 1, one raw unit more gives 2, and 0 gives -1.
TEST(FxToIntBelow, ExclusiveEdges) {
  EXPECT_EQ(FxToIntBelow(8192), 1);
  EXPECT_EQ(FxToIntBelow(8193), 2);
  EXPECT_EQ(FxToIntBelow(0), -1);
  EXPECT_EQ(FxToIntBelow(-1), -1);
  EXPECT_EQ(FxToIntBelow(-4096), -2);
}

// A plain division would cut -1 / 4096 to 0; the floor puts it in pixel -1.
TEST(FxToPixelFloor, RoundsTowardsMinusInfinity) {
  int x = 0, y = 0;
  Vec2Fx::ToPixelFloor(Vec2Fx(-1, 4095), x, y);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, 0);
}

TEST(FxToPixelBelow, StrictlyBelowPerComponent) {
  int x = 0, y = 0;
  Vec2Fx::ToPixelBelow(Vec2Fx(8192, 8193), x, y);
  EXPECT_EQ(x, 1);  // an exact pixel edge is outside
  EXPECT_EQ(y, 2);
  Vec2Fx::ToPixelBelow(Vec2Fx(0, -4096), x, y);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -2);
}

struct AngleCase {
  const char* name;
  Angle angle;
  Fixed sin, cos;
};

class FxSinCosTest : public testing::TestWithParam<AngleCase> {};

TEST_P(FxSinCosTest, ScaledAndRoundedHalfAwayFromZero) {
  const AngleCase& c = GetParam();
  EXPECT_EQ(FxSin(c.angle), c.sin);
  EXPECT_EQ(FxCos(c.angle), c.cos);
}

// Sixth is 65536 / 6 rounded up to 10923, and its cosine of about 2047.9 becomes 2048. MinusEighth
// is 65536 - 8192, so negative angles are written as their wrapped value. One unit has a sine of
// about 0.39 raw, which rounds to 0.
INSTANTIATE_TEST_SUITE_P(Angles, FxSinCosTest,
                         testing::Values(AngleCase{"Zero", 0, 0, 4096}, AngleCase{"Quarter", 16384, 4096, 0},
                                         AngleCase{"Half", 32768, 0, -4096},
                                         AngleCase{"ThreeQuarters", 49152, -4096, 0},
                                         AngleCase{"Eighth", 8192, 2896, 2896},
                                         AngleCase{"Sixth", 10923, 3547, 2048},
                                         AngleCase{"MinusEighth", 57344, -2896, 2896},
                                         AngleCase{"OneUnit", 1, 0, 4096}),
                         [](const auto& info) { return std::string(info.param.name); });

// A positive angle turns the x axis towards the y axis.
TEST(Vec2FxRotate, QuarterTurnOfUnitX) {
  EXPECT_EQ(Vec2Fx::Rotate(Vec2Fx(4096, 0), 16384), Vec2Fx(0, 4096));
  EXPECT_EQ(Vec2Fx::Rotate(Vec2Fx(4096, 0), 32768), Vec2Fx(-4096, 0));
}

TEST(Vec2FxRotate, RoundsEachTermOnItsOwn) {
  // At an eighth turn each of the two products rounds separately: 1 * 2896 -> 1 (0.707 rounds up)
  // twice, where rounding the sum once would give 1 as well for x but differ for y.
  const Vec2Fx r = Vec2Fx::Rotate(Vec2Fx(1, 1), 8192);
  // FxMul(1, -2896) is -1, so x is 1 - 1 = 0. For y, 1 + 1 = 2, where rounding the sum 5792 once
  // would give 1.
  EXPECT_EQ(r.x, FxMul(1, 2896) + FxMul(1, -2896));
  EXPECT_EQ(r.y, FxMul(1, 2896) + FxMul(1, 2896));
  EXPECT_EQ(r, Vec2Fx(0, 2));
}

// Adding one raw unit to the maximum wraps each component to the minimum instead of stopping at
// the top. ToVec2 divides by 4096, so 6144 becomes 1.5.
TEST(Vec2FxArithmetic, WrapsAndScales) {
  Vec2Fx v = Vec2Fx::kMax;
  v += Vec2Fx(1, 1);
  EXPECT_EQ(v, Vec2Fx::kMin);
  Vec2Fx out;
  Vec2Fx::Scale(Vec2Fx(6144, -6144), 6144, out);
  EXPECT_EQ(out, Vec2Fx(9216, -9216));
  Vec2Fx::Sub(Vec2Fx(5, 7), Vec2Fx(2, 10), out);
  EXPECT_EQ(out, Vec2Fx(3, -3));
  Vec2Fx::Negated(Vec2Fx(5, -7), out);
  EXPECT_EQ(out, Vec2Fx(-5, 7));
  EXPECT_FLOAT_EQ(Vec2Fx(6144, -2048).ToVec2().x, 1.5f);
  EXPECT_FLOAT_EQ(Vec2Fx(6144, -2048).ToVec2().y, -0.5f);
}

// The death pattern is a regular expression, so the brackets of the message are escaped to match
// as themselves.
TEST(MtxFx22Death, NullDestination) { EXPECT_DEATH(MtxFx22::SetRotation(nullptr, 0, 4096), "Assert\\( pDst \\)"); }

}  // namespace
