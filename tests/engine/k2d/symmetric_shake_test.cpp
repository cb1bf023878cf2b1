/*
 * Pins down how a shake offset develops tick by tick: its sign, its pause, its decay, its random
 * size and its end. Tests start a shake, step it through Offsets and compare the result with whole
 * pixels. The free functions that shrink an amplitude or draw a random one are also called
 * directly. Random numbers come from one shared generator, so the tests that draw them seed it
 * first.
 */
#include "engine/k2d/symmetric_shake.h"

#include <gtest/gtest.h>

#include "runtime/base/random.h"

namespace {

constexpr Fixed Px(int pixels) { return pixels * kFxOne; }

// Each entry is read after an Update, so out[0] is the offset of the first tick, not the state
// right after the start.
std::vector<Fixed> Offsets(Qex::SymmetricShake& shake, int ticks, bool yAxis = true) {
  std::vector<Fixed> out;
  for (int i = 0; i < ticks; ++i) {
    shake.Update();
    Vec2Fx offset;
    shake.GetOffset(offset);
    out.push_back(yAxis ? offset.y : offset.x);
  }
  return out;
}

std::vector<Fixed> InPixels(std::initializer_list<int> pixels) {
  std::vector<Fixed> out;
  for (int p : pixels) out.push_back(Px(p));
  return out;
}

TEST(SymmetricShakeTest, VerticalShakeAlternatesThenFallsSilent) {
  Qex::SymmetricShake shake;
  // Two ticks on each side make a cycle of four, so a duration of 12 holds three cycles and the
  // last three ticks read 0.
  shake.StartVertical(Px(4), 2, 12);
  EXPECT_EQ(Offsets(shake, 15), InPixels({4, 4, -4, -4, 4, 4, -4, -4, 4, 4, -4, -4, 0, 0, 0}));
  Vec2Fx offset;
  EXPECT_EQ(shake.GetOffset(offset).x, 0);
}

TEST(SymmetricShakeTest, HorizontalShakeMovesOnlyX) {
  Qex::SymmetricShake shake;
  shake.StartHorizontal(Px(3), 1, Qex::kShakeEndless);
  EXPECT_EQ(Offsets(shake, 4, false), InPixels({3, -3, 3, -3}));
}

TEST(SymmetricShakeTest, BothAxesRunHalfACycleApart) {
  Qex::SymmetricShake shake;
  shake.StartBoth(Px(2), 1, Qex::kShakeEndless);
  std::vector<std::pair<Fixed, Fixed>> seen;
  for (int i = 0; i < 8; ++i) {
    shake.Update();
    Vec2Fx offset;
    shake.GetOffset(offset);
    seen.emplace_back(offset.x / kFxOne, offset.y / kFxOne);
  }
  // Each axis: +h, -h, then a pause of 2h; y starts inside its pause.
  EXPECT_EQ(seen,
            (std::vector<std::pair<Fixed, Fixed>>{{2, 0}, {-2, 0}, {0, 2}, {0, -2}, {2, 0}, {-2, 0}, {0, 2}, {0, -2}}));
}

TEST(SymmetricShakeTest, BelowOnePixelGivesNothing) {
  Qex::SymmetricShake shake;
  shake.StartVertical(kFxOne / 2, 2, Qex::kShakeEndless);
  EXPECT_EQ(Offsets(shake, 6), InPixels({0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(shake.GetAmplitude().y, 0);
}

TEST(SymmetricShakeTest, DecayHalvesTheAmplitudeFromTheThirdCycle) {
  Qex::SymmetricShake shake;
  shake.StartVertical(Px(8), 2, Qex::kShakeEndless);
  shake.SetDecayFactor(kFxOne / 2);
  std::vector<Fixed> perCycle;
  const std::vector<Fixed> offsets = Offsets(shake, 28);
  // A cycle is four ticks, so every fourth offset opens one. Two cycles stay at 8, then come 4, 2
  // and 1; the next half pixel is cut to 0.
  for (std::size_t i = 0; i < offsets.size(); i += 4) perCycle.push_back(offsets[i]);
  EXPECT_EQ(perCycle, InPixels({8, 8, 4, 2, 1, 0, 0}));
}

TEST(SymmetricShakeTest, EndlessShakeNeverStops) {
  Qex::SymmetricShake shake;
  shake.StartVertical(Px(1), 1, Qex::kShakeEndless);
  const std::vector<Fixed> offsets = Offsets(shake, 1000);
  EXPECT_EQ(offsets[998], Px(1));
  EXPECT_EQ(offsets[999], Px(-1));
}

struct DecayCase {
  const char* name;
  Fixed amplitude, factor, step, expected;
};

class ShakeDecayTest : public ::testing::TestWithParam<DecayCase> {};

TEST_P(ShakeDecayTest, ProductLessStepCutBelowOnePixel) {
  EXPECT_EQ(Qex::DecayShakeAmplitude(GetParam().amplitude, GetParam().factor, GetParam().step), GetParam().expected);
}

// Px(1) + 100 - 101 is one raw step short of a pixel and becomes 0. In the last case the
// subtraction would leave the 32-bit range, so the result has to stay at the highest value.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShakeDecayTest,
    ::testing::Values(DecayCase{"Half", Px(8), kFxOne / 2, 0, Px(4)},
                      DecayCase{"Step", Px(8), kFxOne, Px(3), Px(5)},
                      DecayCase{"JustBelowOnePixel", Px(1) + 100, kFxOne, 101, 0},
                      DecayCase{"NegativeKeepsItsSign", Px(-8), kFxOne / 2, 0, Px(-4)},
                      DecayCase{"NoOverflowAtTheTop", 0x7FFFFFFF, kFxOne, static_cast<Fixed>(0x80000000u), 0x7FFFFFFF}),
    [](const auto& info) { return info.param.name; });

TEST(SymmetricShakeTest, RandomMagnitudeStaysBelowTheAmplitudeWithItsSign) {
  Math::SeedRandom(1234);
  for (Fixed amplitude : {Px(3), Px(-3), static_cast<Fixed>(0x80000000u), 0x7FFFFFFF}) {
    for (int i = 0; i < 200; ++i) {
      const Fixed r = Qex::RandomShakeMagnitude(amplitude);
      if (amplitude > 0) {
        EXPECT_GE(r, 0);
        EXPECT_LT(r, amplitude);
      } else {
        EXPECT_LE(r, 0);
        EXPECT_GT(r, amplitude);
      }
      // The generator's range caps the size as well. Negating r can't overflow, since r lies above
      // even the lowest amplitude.
      EXPECT_LE(r < 0 ? -r : r, Math::kRandMax);
    }
  }
  EXPECT_EQ(Qex::RandomShakeMagnitude(0), 0);
}

TEST(SymmetricShakeTest, RandomShakeDrawsOneMagnitudePerCycle) {
  Math::SeedRandom(99);
  Qex::SymmetricShake shake;
  shake.StartVertical(Px(6), 2, Qex::kShakeEndless);
  shake.SetRandom(true);
  const std::vector<Fixed> offsets = Offsets(shake, 8);
  EXPECT_EQ(offsets[0], offsets[1]);
  EXPECT_EQ(offsets[2], -offsets[0]);
  EXPECT_EQ(offsets[3], -offsets[0]);
  // The same seed replays the same numbers. The first draw matches cycle one and the second cycle
  // two, so the order of these two calls matters.
  Math::SeedRandom(99);
  EXPECT_EQ(offsets[0], Qex::RandomShakeMagnitude(Px(6)));
  EXPECT_EQ(offsets[4], Qex::RandomShakeMagnitude(Px(6)));
}

TEST(SymmetricShakeTest, ResetRestoresTheRestingShake) {
  Qex::SymmetricShake shake;
  shake.StartBoth(Px(4), 3, 50);
  shake.SetDecayStep(Px(1));
  shake.Update();
  shake.Reset();
  EXPECT_EQ(shake.GetDuration(), Qex::kShakeEndless);
  EXPECT_EQ(shake.GetFrameCounter(), 0u);
  EXPECT_EQ(Offsets(shake, 3), InPixels({0, 0, 0}));
}

}  // namespace
