/*
 * Checks a fader that moves a whole-number value between 0 (clear) and 31 (opaque) and can show it
 * as the alpha of an overlay. SetTarget chooses between a jump and a stepped fade, Update advances
 * the value and passes it to the overlay, and Draw queues the overlay unless the value is clear.
 * The value logic works without an overlay, so those tests need no effects fixture.
 */
#include "gameplay/effects/value_fader.h"

#include <gtest/gtest.h>

#include "effects_fixture.h"
#include "runtime/render/renderer.h"

namespace {

// The cast drops the fraction below one fixed-point unit; 1.5 seconds becomes 6144 with 4096 units
// to the second.
constexpr Fixed Seconds(double s) { return static_cast<Fixed>(s * kFxOne); }

TEST(ValueFaderTest, StartsClearWithItsDepth) {
  ValueFader fader;
  EXPECT_EQ(fader.GetValue(), 0);
  EXPECT_FALSE(fader.IsFading());
  EXPECT_TRUE(fader.IsClear());
  EXPECT_EQ(fader.GetDepth(), 32u);
  EXPECT_EQ(fader.GetOverlay(), nullptr);
  fader.Update();  // no overlay: nothing to drive
  fader.Draw();
}

TEST(ValueFaderTest, OneAndAHalfSecondsTakeSixtyFrames) {
  ValueFader fader;
  fader.SetTarget(31, Seconds(1.5));
  // Only the whole second of the 1.5 counts, so the step is spread over 60 frames, not 90.
  EXPECT_FLOAT_EQ(fader.GetStep(), 31.0f / 60.0f);
  std::vector<int> values;
  for (int frame = 1; frame <= 60; ++frame) {
    fader.Update();
    values.push_back(fader.GetValue());
  }
  // The fraction is kept inside and cut off when read: after one frame 31/60 is about 0.52 and
  // reads 0, and after 59 frames 30.48 reads 30.
  EXPECT_EQ(values.front(), 0);
  EXPECT_EQ(values[58], 30);
  EXPECT_EQ(values.back(), 31);
  EXPECT_FALSE(fader.IsFading());
  EXPECT_TRUE(fader.IsOpaque());
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

TEST(ValueFaderTest, FadesBackDownToClear) {
  ValueFader fader;
  // A zero duration jumps to opaque, which gives the fade down its starting point without any
  // Update.
  fader.SetTarget(31, 0);
  EXPECT_TRUE(fader.IsOpaque());
  fader.SetTarget(0, Seconds(1.0));
  int frames = 0;
  // The frame limit keeps a fade that never ends from hanging the test.
  while (fader.IsFading() && frames < 1000) {
    fader.Update();
    ++frames;
  }
  EXPECT_EQ(frames, 60);
  EXPECT_TRUE(fader.IsClear());
}

// Durations with no whole second, or none at all, land on the target at once.
struct ImmediateCase {
  const char* name;
  Fixed duration;
};

class ValueFaderImmediateTest : public ::testing::TestWithParam<ImmediateCase> {};

TEST_P(ValueFaderImmediateTest, ReachesTheTargetAtOnce) {
  ValueFader fader;
  fader.SetTarget(31, GetParam().duration);
  EXPECT_EQ(fader.GetValue(), 31);
  EXPECT_FALSE(fader.IsFading());
  // A further Update must leave the value on the target, not step beyond it.
  fader.Update();
  EXPECT_EQ(fader.GetValue(), 31);
}

INSTANTIATE_TEST_SUITE_P(Durations, ValueFaderImmediateTest,
                         ::testing::Values(ImmediateCase{"Zero", 0}, ImmediateCase{"Negative", -kFxOne},
                                           ImmediateCase{"HalfASecond", Seconds(0.5)},
                                           ImmediateCase{"JustUnderOneSecond", kFxOne - 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ValueFaderTest, TheCurrentValueAsTargetIsNoFade) {
  ValueFader fader;
  fader.SetTarget(0, Seconds(1.5));
  EXPECT_FALSE(fader.IsFading());
  // The duration is ignored when there is no distance to cover, so no step is left over from it.
  EXPECT_EQ(fader.GetStep(), 0.0f);
}

TEST(BlackSheetTest, PlainFigureIsOpaqueBlackEverywhere) {
  Tools::FigureBank spec;
  spec.name = "black_screen.anb";
  spec.colour = 0x000000;
  spec.width = 48;
  spec.height = 32;
  spec.plain = true;
  const Tools::Bank bank = Tools::DrawFigureBank(spec);
  ASSERT_EQ(bank.frames.size(), 1u);
  // The top byte is full alpha and the other three are zero, so the result does not depend on the
  // order of the colour channels.
  for (std::uint32_t pixel : bank.frames[0].pixels) ASSERT_EQ(pixel, 0xFF000000u);
  spec.plain = false;
  EXPECT_NE(Tools::DrawFigureBank(spec).frames[0].pixels, bank.frames[0].pixels);
}

class ValueFaderOverlayTest : public EffectsTest::EffectsFixture {};

TEST_F(ValueFaderOverlayTest, OverlayCoversTheViewAtDepthThirtyTwo) {
  ValueFader fader;
  fader.CreateOverlay(nullptr);
  const K2d::EntityAnim* overlay = fader.GetOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->GetPosition(), Vec2Fx(160 * kFxOne, 120 * kFxOne));
  EXPECT_EQ(overlay->GetDrawDepth(), 32u);
  EXPECT_EQ(overlay->GetAlpha(), 0);
  EXPECT_EQ(overlay->GetScale(), Vec2Fx(10 * kFxOne, 10 * kFxOne));
}

TEST_F(ValueFaderOverlayTest, WideScreenCentresTheOverlay) {
  SetScreenSize(854, 480);
  ValueFader fader;
  fader.CreateOverlay(nullptr);
  // The centre is a quarter of the screen size in whole pixels: 854 / 4 = 213.5 gives 213, and 480
  // / 4 = 120.
  EXPECT_EQ(fader.GetOverlay()->GetPosition(), Vec2Fx(213 * kFxOne, 120 * kFxOne));
  // Puts back the size that the centre of (160, 120) in the test above corresponds to.
  SetScreenSize(640, 480);
}

TEST_F(ValueFaderOverlayTest, DrawsOnlyWhileNotClearWithTheValueAsAlpha) {
  ValueFader fader;
  fader.CreateOverlay(nullptr);
  fader.Update();
  Begin();
  fader.Draw();
  EXPECT_EQ(Queued(), 0);
  fader.SetTarget(20, 0);
  // Update is what carries the value to the overlay, so it has to run between SetTarget and the
  // alpha check.
  fader.Update();
  EXPECT_EQ(fader.GetOverlay()->GetAlpha(), 20);
  fader.Draw();
  EXPECT_EQ(Queued(), 1);
}

}  // namespace
