/*
 * Builds a sparkle emitter in a level environment and follows the one sparkle it puts in the
 * effect list, from creation through running out to removal with the emitter, then checks
 * preloading and the fatal path for an unknown type.
 */
#include "gameplay/effects/effect_sparkle_emitter.h"

#include <gtest/gtest.h>

#include "effects_fixture.h"
#include "gameplay/level/velora_env_main.h"
#include "runtime/files/file_ref_list.h"
#include "support/death.h"

namespace {

constexpr Fixed Px(int pixels) { return pixels * kFxOne; }

class SparkleEmitterTest : public EffectsTest::EffectsFixture {
 protected:
  void TearDown() override {
    // The environment goes before the base fixture is torn down, so nothing in it outlives what
    // the fixture set up.
    env.reset();
    EffectsFixture::TearDown();
  }
  std::unique_ptr<VeloraEnvMain> env = std::make_unique<VeloraEnvMain>();
};

TEST_F(SparkleEmitterTest, KeepsAHeldSparkleAtItsPlaceAndDeletesItWhenRemoved) {
  auto* emitter = new EffectSparkleEmitter(env.get(), Px(50), Px(60), 69);
  EXPECT_EQ(emitter->GetId(), 69u);
  EXPECT_FALSE(emitter->IsVisible());
  EXPECT_EQ(emitter->GetEntityList(), &env->GetObjectList());
  ASSERT_NE(emitter->GetSparkle(), nullptr);
  EXPECT_EQ(env->GetEffectList().GetCount(), 1u);
  for (int i = 0; i < 100; ++i) env->UpdateEffects();
  // A finished sparkle still counts in the list, because the emitter holds it until its own
  // deletion.
  EXPECT_FALSE(emitter->GetSparkle()->IsAlive());
  EXPECT_EQ(env->GetEffectList().GetCount(), 1u);
  delete emitter;
  EXPECT_EQ(env->GetEffectList().GetCount(), 0u);
}

TEST_F(SparkleEmitterTest, PreloadQueuesTheFourSparkleBanks) {
  std::unique_ptr<FileRefList> list(FileRefList::Create(4));
  EffectSparkleEmitter::Preload(*list);
  EXPECT_EQ(list->UsedCount(), 4u);
}

TEST_F(SparkleEmitterTest, UnknownSparkleTypeIsFatal) {
  EXPECT_DEATH(new EffectSparkleEmitter(env.get(), 0, 0, 67), TestSupport::Literal("Invalid sparkle type 67"));
}

}  // namespace
