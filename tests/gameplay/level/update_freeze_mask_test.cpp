/*
 * Runs the freeze mask against entities that count their own ticks, so a frozen list shows as a
 * count that stays at 0. One test sets and clears bits around UpdateLists, and one checks that
 * exempted bosses go on ticking from the object list while the enemy list is frozen. The last
 * covers the level's separate pause flag for sound effects.
 */
#include "gameplay/level/update_freeze_mask.h"

#include <gtest/gtest.h>

#include <vector>

#include "gameplay/entities/velora_entity.h"
#include "gameplay/level/velora_env_main.h"
#include "runtime/gamesound/game_sound.h"

namespace {

class Counter : public VeloraEntity {
 public:
  // The id is all that tells a boss from a guard in these tests.
  Counter(VeloraEnvMain& env, K2d::EntityList& list, std::uint32_t type) : VeloraEntity(&env, nullptr) {
    SetId(type);
    list.Add(this);
  }
  void Tick() override { ++ticks; }
  int ticks = 0;
};

TEST(UpdateFreezeMask, Bits0x33StopCharactersEnemiesAndObjectsOnly) {
  VeloraEnvMain env;
  Counter* character = new Counter(env, env.GetCharacterList(), 0);
  Counter* enemy = new Counter(env, env.GetEnemyList(), 0);
  Counter* solid = new Counter(env, env.GetSolidList(), 0);
  Counter* platform = new Counter(env, env.GetPlatformList(), 0);
  Counter* projectile = new Counter(env, env.GetProjectileList(), 0);
  Counter* object = new Counter(env, env.GetObjectList(), 0);
  UpdateFreezeMask& mask = env.GetUpdateFreezeMask();
  // 0x33 sets bits 0, 1, 4 and 5; solids, platforms and projectiles are outside them and tick in
  // the same call.
  mask.SetBits(0x33);
  EXPECT_TRUE(mask.TestBits(UpdateFreezeMask::kBalloon));
  mask.UpdateLists();
  EXPECT_EQ(character->ticks, 0);
  EXPECT_EQ(enemy->ticks, 0);
  EXPECT_EQ(object->ticks, 0);
  EXPECT_EQ(solid->ticks, 1);
  EXPECT_EQ(platform->ticks, 1);
  EXPECT_EQ(projectile->ticks, 1);
  mask.ClearBits(0xFFFF);
  EXPECT_EQ(mask.GetMask(), 0u);
  mask.UpdateLists();
  // One tick and not two: an update missed while frozen is not made up later.
  EXPECT_EQ(character->ticks, 1);
  EXPECT_EQ(object->ticks, 1);
}

TEST(UpdateFreezeMask, ExemptBossesMovesEveryBossAndBack) {
  VeloraEnvMain env;
  std::vector<Counter*> bosses;
  for (std::uint32_t type : {6u, 18u, 19u, 20u, 21u, 39u, 56u, 63u}) bosses.push_back(new Counter(env, env.GetEnemyList(), type));
  // Id 33 sits in the same list as the bosses but must not move with them.
  Counter* guard = new Counter(env, env.GetEnemyList(), 33);
  env.GetUpdateFreezeMask().ExemptBosses(true);
  for (Counter* boss : bosses) EXPECT_EQ(boss->GetEntityList(), &env.GetObjectList()) << boss->GetId();
  EXPECT_EQ(guard->GetEntityList(), &env.GetEnemyList());
  env.GetUpdateFreezeMask().SetBits(UpdateFreezeMask::kEnemies);
  env.GetUpdateFreezeMask().UpdateLists();
  EXPECT_EQ(bosses[0]->ticks, 1);
  EXPECT_EQ(guard->ticks, 0);
  env.GetUpdateFreezeMask().ExemptBosses(false);
  for (Counter* boss : bosses) EXPECT_EQ(boss->GetEntityList(), &env.GetEnemyList()) << boss->GetId();
}

TEST(VeloraEnvMainFlags, SoundEffectsPauseOnlyOnAChange) {
  VeloraEnvMain env;
  GameSound::ResumeAllEffects();
  env.SetSoundEffectsPaused(false);  // no change: the game's own pause stays as it is
  // Pauses behind the level's back: its own flag is still false, so the next call with false must
  // not resume the effects.
  GameSound::PauseAllEffects();
  env.SetSoundEffectsPaused(false);
  EXPECT_TRUE(GameSound::AreEffectsPaused());
  GameSound::ResumeAllEffects();
  env.SetSoundEffectsPaused(true);
  EXPECT_TRUE(GameSound::AreEffectsPaused());
  EXPECT_TRUE(env.AreSoundEffectsPaused());
  env.SetSoundEffectsPaused(false);
  EXPECT_FALSE(GameSound::AreEffectsPaused());
  EXPECT_EQ(env.GetBalloonLayer(), nullptr);
}

}  // namespace
