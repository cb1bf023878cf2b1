/*
 * Runs the two concrete effects against generated banks and counts what they queue for drawing.
 * The bravery point popup holds itself and ends when its time is up, while the sparkle is never
 * alive by itself and lasts as long as its holder. Expected positions, alpha values and particle
 * counts are worked out in the same integer fixed-point steps, so truncation is part of the
 * result. The death tests pin down the accepted amounts, colours and object types.
 */
#include <gtest/gtest.h>

#include "effects_fixture.h"
#include "gameplay/effects/effect_bravery_point.h"
#include "gameplay/effects/effect_ref.h"
#include "gameplay/effects/effect_sparkle.h"
#include "support/death.h"

namespace {

constexpr Fixed Px(int pixels) { return pixels * kFxOne; }

class BraveryPointTest : public EffectsTest::EffectsFixture {};

// Amount 3 shows frame 2, as frames count from zero. After 60 updates 16 of 4096 time units are
// left, and 16 * 31 / 4096 truncates to alpha 0, so the popup is already invisible during its last
// update's wait but still in the list.
TEST_F(BraveryPointTest, ShowsTheAmountsFrameRisesAndEndsOnItsSixtyFirstUpdate) {
  auto* popup = new EffectBraveryPoint(list.get(), Vec2Fx(Px(100), Px(200)), 3);
  EXPECT_EQ(popup->GetFrameIndex(), 2u);
  EXPECT_EQ(popup->GetDrawDepth(), 86);
  EXPECT_EQ(popup->GetAlpha(), 31);
  for (int i = 0; i < 60; ++i) list->UpdateEffects();
  ASSERT_EQ(list->GetCount(), 1u);
  // Nobody else holds the popup, so this is its own reference.
  EXPECT_EQ(popup->GetRefCount(), 1u);
  // 60 x 0.5332 px up, fading to alpha 0 on the way.
  EXPECT_EQ(popup->GetPosition().y, Px(200) - 60 * 2184);
  EXPECT_NEAR(200.0 - popup->GetPosition().y / 4096.0, 32.0, 0.1);
  EXPECT_EQ(popup->GetAlpha(), (kFxOne - 60 * 68) * 31 / kFxOne);
  list->UpdateEffects();
  EXPECT_EQ(list->GetCount(), 0u);
}

TEST_F(BraveryPointTest, DrawsItsFrameRelativeToTheCamera) {
  new EffectBraveryPoint(list.get(), Vec2Fx(Px(100), Px(200)), 1);
  list->UpdateEffects();
  Begin();
  // With the camera at (50, 50) the popup belongs near (50, 149.5) on screen, having risen about
  // half a pixel.
  list->DrawEffects(Vec2Fx(Px(50), Px(50)));
  EXPECT_EQ(Queued(), 1);
}

TEST_F(BraveryPointTest, StopEndsItAtOnce) {
  new EffectBraveryPoint(list.get(), Vec2Fx(), 5);
  list->UpdateEffects();
  list->StopEffects();
  EXPECT_EQ(list->GetCount(), 0u);
}

class BraveryPointDeathTest : public BraveryPointTest, public ::testing::WithParamInterface<int> {};

TEST_P(BraveryPointDeathTest, AmountOutsideOneToFiveIsFatal) {
  EXPECT_DEATH(new EffectBraveryPoint(list.get(), Vec2Fx(), static_cast<std::uint8_t>(GetParam())),
               TestSupport::Literal("Assert( amount >= 1 && amount <= 5 )") + ".*" +
                   TestSupport::Literal("Bravery point amount out of range."));
}

// 0 and 6 lie just outside the range; 255 is the largest value the byte parameter can carry.
INSTANTIATE_TEST_SUITE_P(Amounts, BraveryPointDeathTest, ::testing::Values(0, 6, 255));

class SparkleTest : public EffectsTest::EffectsFixture {};

TEST_F(SparkleTest, NeverAliveOnItsOwnAndGoneWithItsHolder) {
  // Kept on the heap so the test can end the holder midway and look at the list afterwards.
  auto holder = std::make_unique<EffectRef>();
  auto* sparkle = new EffectSparkle(list.get(), Vec2Fx(Px(40), Px(40)), 2);
  holder->Assign(sparkle);
  for (int i = 0; i < 30; ++i) list->UpdateEffects();
  EXPECT_FALSE(sparkle->GetEmitter().GetLogic().IsEmpty());
  EXPECT_FALSE(sparkle->IsAlive());
  EXPECT_EQ(sparkle->GetRefCount(), 1u);
  Begin();
  list->DrawEffects(Vec2Fx());
  EXPECT_GT(Queued(), 0);
  // Long past every particle's life it still lives: only the holder ends it.
  for (int i = 0; i < 200; ++i) list->UpdateEffects();
  EXPECT_EQ(list->GetCount(), 1u);
  holder.reset();
  EXPECT_EQ(list->GetCount(), 0u);
}

TEST_F(SparkleTest, EmitsAboutOneParticleEverySevenAndAHalfTicks) {
  EffectRef holder;
  auto* sparkle = new EffectSparkle(list.get(), Vec2Fx(Px(40), Px(40)), 0);
  holder.Assign(sparkle);
  for (int i = 0; i < 45; ++i) list->UpdateEffects();
  const K2d::EmitterLogic& logic = sparkle->GetEmitter().GetLogic();
  EXPECT_EQ(logic.GetPoolSize(), 8);
  // Records in use are the pool size less the free ones: 45 * 546 / 4096 = 5.998, truncated to 5.
  // The equality also means that no particle has expired by then.
  EXPECT_EQ(logic.GetPoolSize() - logic.GetFreeRecords(), 45 * 546 / kFxOne);
  for (int i = 0; i < logic.GetPoolSize(); ++i) {
    const EmitterParticle& p = logic.GetParticles()[i];
    // A life of zero marks a record not in use, whose depth means nothing.
    if (p.life == 0) continue;
    EXPECT_GE(p.depth, 82);
    EXPECT_LE(p.depth, 90);
  }
}

TEST_F(SparkleTest, ColourOutsideZeroToThreeIsFatal) {
  EXPECT_DEATH(new EffectSparkle(list.get(), Vec2Fx(), 4),
               TestSupport::Literal("Assert( false )") + ".*" + TestSupport::Literal("EffectSparkle: Invalid palette."));
}

struct TypeColour {
  int type;
  int colour;
};

class SparkleTypeTest : public ::testing::TestWithParam<TypeColour> {};

TEST_P(SparkleTypeTest, ColourByObjectType) {
  EXPECT_EQ(SparkleColourForType(static_cast<std::uint32_t>(GetParam().type)), GetParam().colour);
}

// The colours do not follow the order of the types, and 67 is a gap between valid ones, so neither
// can be computed by an offset.
INSTANTIATE_TEST_SUITE_P(Types, SparkleTypeTest,
                         ::testing::Values(TypeColour{65, 2}, TypeColour{66, 0}, TypeColour{68, 1}, TypeColour{69, 3}),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

class SparkleTypeDeathTest : public ::testing::TestWithParam<int> {};

// The message with the number ends in a newline and comes before the assert text, hence the
// pattern that also spans lines.
TEST_P(SparkleTypeDeathTest, OtherTypesAreFatal) {
  EXPECT_DEATH(SparkleColourForType(static_cast<std::uint32_t>(GetParam())),
               TestSupport::Literal("Invalid sparkle type " + std::to_string(GetParam()) + "\n") + "(.|\n)*" +
                   TestSupport::Literal(
                       "Assert( ( (sparkleType == SPARKLE_TAMSEL_OBJ) || (sparkleType == SPARKLE_SABETH_OBJ) || "
                       "(sparkleType == SPARKLE_PELIANE_OBJ) || (sparkleType == SPARKLE_ORISKA_OBJ) ) )"));
}

INSTANTIATE_TEST_SUITE_P(Types, SparkleTypeDeathTest, ::testing::Values(0, 64, 67, 70));

}  // namespace
