/*
 * Checks that a level drives the effects in its list and its fader, and that ending the level ends
 * effects still running. A counting effect reports through pointers to the test's locals, which
 * stay readable after its deletion.
 */
#include <gtest/gtest.h>

#include "gameplay/effects/effect.h"
#include "gameplay/level/velora_env_main.h"

namespace {

// Alive for a given number of updates; counts what the level does with it.
class CountingEffect : public Effect {
 public:
  CountingEffect(EffectList* pList, int* pUpdates, int* pDraws, bool* pDeleted, int life)
      : Effect(pList), m_pUpdates(pUpdates), m_pDraws(pDraws), m_pDeleted(pDeleted), m_left(life) {}
  ~CountingEffect() override { *m_pDeleted = true; }
  void Update() override {
    ++*m_pUpdates;
    --m_left;
    CheckAlive();
  }
  void Draw(const Vec2Fx&) override { ++*m_pDraws; }
  void Stop() override {
    // Zeroed first, because UpdateAlive may delete the effect.
    m_left = 0;
    UpdateAlive(false);
  }
  bool IsAlive() const override { return m_left > 0; }

 private:
  int* m_pUpdates;
  int* m_pDraws;
  bool* m_pDeleted;
  int m_left;
};

TEST(LevelEffectsTest, TheLevelUpdatesAndDrawsItsEffectsAndFader) {
  VeloraEnvMain env;
  int updates = 0, draws = 0;
  bool deleted = false;
  new CountingEffect(&env.GetEffectList(), &updates, &draws, &deleted, 3);
  env.GetValueFader().SetTarget(31, kFxOne);
  for (int frame = 0; frame < 60; ++frame) {
    env.UpdateEffects();
    if (!deleted) env.DrawEffects();
  }
  // With a life of 3 the effect is drawn after updates one and two; the third deletes it before
  // the draw. Later frames call just UpdateEffects, so that call also moves the fader.
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(draws, 2);
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(env.GetValueFader().IsOpaque());
}

TEST(LevelEffectsTest, EffectsStillRunningStopWithTheLevel) {
  int updates = 0, draws = 0;
  bool deleted = false;
  {
    VeloraEnvMain env;
    new CountingEffect(&env.GetEffectList(), &updates, &draws, &deleted, 100);
    env.UpdateEffects();
  }
  EXPECT_TRUE(deleted);
}

}  // namespace
