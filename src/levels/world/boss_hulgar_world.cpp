/*
 * Runs the Hulgar stages on the shared family helpers, adding a music start for a restarted first
 * stage and an outfit save at level end.
 */
#include "levels/world/boss_hulgar_world.h"

#include "gameplay/level/level_cut_scene_manager.h"
#include "gameplay/level/velora_env_main.h"
#include "gameplay/characters/velora_player.h"
#include "runtime/flow/game_flow.h"
#include "runtime/save/eeprom_data.h"

namespace {
constexpr std::uint32_t kFirstStage = 27;
constexpr std::uint32_t kLastStage = 29;
}  // namespace

BossHulgarWorld::BossHulgarWorld() { PreloadFamilySounds(); }

BossHulgarWorld::~BossHulgarWorld() = default;

void BossHulgarWorld::StartMusic() { PlayFamilyMusic(); }

void BossHulgarWorld::PreloadScenes(FileRefList& set, FileRef sceneRefs[kSceneRefCount]) {
  RequestFamilyScenes(set, sceneRefs, false);
}

void BossHulgarWorld::SelectScene() {
  SelectPlainScene();
  // A restart of the first stage skips its opening scene, which would start the music.
  if (GetCurrentStateNumber() == kFirstStage && GetPreviousStateNumber() == kFirstStage) StartMusic();
}

void BossHulgarWorld::LevelComplete() {
  // Lifts the cut scene refusal before the base level end runs, so that the base does not run with
  // it still set.
  if (GetEnv() != nullptr && GetEnv()->GetCutSceneManager() != nullptr) GetEnv()->GetCutSceneManager()->SetRefuseStart(false);
  VeloraWorld::LevelComplete();
  // Stages 27 and 28 save the outfits for the stage that follows; 29 does not.
  if (GetCurrentStateNumber() != kLastStage && GetTeam() != nullptr) EepromData::SaveOutfits(GetTeam()->GetOutfits());
}
