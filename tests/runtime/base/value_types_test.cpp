/*
 * Checks small value types and helpers: the state counter, square root, colours, matrices and the
 * random generator. They need no set-up beyond their own objects, except the generator, whose
 * state is shared and is therefore seeded before its numbers are compared.
 */
#include <gtest/gtest.h>

#include "runtime/base/color.h"
#include "runtime/base/math.h"
#include "runtime/base/state_logic.h"
#include "runtime/base/vec2.h"

namespace {

// The frame count goes 0, 1, 2 over the two ticks, and the first frame ends at 2. Entering a
// different state resets the count to 0 and remembers the one it left.
TEST(StateLogic, FirstFrameLastsUntilTheSecondTick) {
  StateLogic logic;
  EXPECT_EQ(logic.GetState(), -1);
  logic.SetState(4);
  EXPECT_TRUE(logic.IsFirstFrame());
  logic.Tick();
  EXPECT_TRUE(logic.IsFirstFrame());
  logic.Tick();
  EXPECT_FALSE(logic.IsFirstFrame());
  EXPECT_EQ(logic.GetFrames(), 2u);
  EXPECT_FLOAT_EQ(logic.GetTime(), 2 * StateLogic::kTickSeconds);

  logic.SetState(4);  // same state: counters kept
  EXPECT_EQ(logic.GetFrames(), 2u);
  logic.SetState(7);
  EXPECT_EQ(logic.GetPrevState(), 4);
  EXPECT_EQ(logic.GetFrames(), 0u);
  EXPECT_EQ(logic.GetPrevTime(), -1.0f);
}

TEST(MathSqrt, NegativeZeroPassesNegativeIsFatal) {
  // -0.0f >= 0 holds, so negative zero gets past the assertion that stops -1.
  EXPECT_EQ(Math::Sqrt(-0.0f), 0.0f);
  EXPECT_FLOAT_EQ(Math::Sqrt(2.25f), 1.5f);
  EXPECT_DEATH(Math::Sqrt(-1.0f), "Assert\\( in >= 0 \\)");
}

// The constructor takes red, green, blue, alpha, while the word carries alpha in its top byte.
TEST(Color, DeviceWordAndBufferPixel) {
  EXPECT_EQ(Color(0x11, 0x22, 0x33, 0x44).ToArgb(), 0x44112233u);
  EXPECT_EQ(Color::FromRGB(1, 2, 3).a, 255);
  std::uint32_t pixels[6] = {};
  SetBufferPixel(pixels, 3, 2, 1, Color::kYellow);
  EXPECT_EQ(pixels[5], 0xFFFFFF00u);
}

TEST(Matrices, ProductsAndExpansion) {
  const Mtx22 a{1, 2, 3, 4}, b{5, 6, 7, 8};
  const Mtx22 p = Mtx22::Multiply(a, b);
  EXPECT_FLOAT_EQ(p.m00, 19);
  EXPECT_FLOAT_EQ(p.m01, 22);
  EXPECT_FLOAT_EQ(p.m10, 43);
  EXPECT_FLOAT_EQ(p.m11, 50);
  Vec2 out;
  // The vector is a row on the left: (1*1 + 1*3, 1*2 + 1*4) = (4, 6). As a column it would give
  // (3, 7).
  Vec2(1, 1).MulMtx22(a, out);
  EXPECT_FLOAT_EQ(out.x, 4);
  EXPECT_FLOAT_EQ(out.y, 6);

  Mtx43 m = Mtx43::FromMtx22(a);
  // Mtx43 holds four rows of three, so index 9 starts the last row. To44 adds a fourth column,
  // which moves that value to index 12.
  m.m[9] = 10;
  float m44[16];
  m.To44(m44);
  const float expected[16] = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m44[i], expected[i]) << i;
  EXPECT_TRUE(IsValidPaletteRow(15));
  EXPECT_FALSE(IsValidPaletteRow(16));
}

}  // namespace

#include "runtime/base/random.h"

namespace {

TEST(Random, SameSeedSameNumbersInTheFifteenBitRange) {
  Math::SeedRandom(1);
  // The first numbers of the classic generator from seed 1.
  EXPECT_EQ(Math::Random(), 41);
  EXPECT_EQ(Math::Random(), 18467);
  EXPECT_EQ(Math::Random(), 6334);
  Math::SeedRandom(12345);
  int first[16];
  for (int& v : first) {
    v = Math::Random();
    EXPECT_GE(v, 0);
    EXPECT_LE(v, Math::kRandMax);
  }
  // Seeding again with the same number must replay the run from its start.
  Math::SeedRandom(12345);
  for (int v : first) EXPECT_EQ(Math::Random(), v);
}

}  // namespace
