/*
 * Runs the castle levels, whose doors lead into one tunnel scene per level, the second scene of
 * the family row. Entering the tunnels switches the music and returning switches it back, unlike a
 * plain level start, where only a follow-up state starts it. The main scene is set up as level 0,
 * the tunnels under the exit index.
 */
#include "levels/world/castle_world.h"

#include "gameplay/level/velora_env_main.h"
#include "levels/world/world_family_table.h"
#include "runtime/base/assert.h"
#include "runtime/flow/game_flow.h"
#include "levels/world/world_sound.h"

namespace {

constexpr const char* kSource = ".\\src\\CastleWorld";
constexpr int kLineInvalidScene = 149;

}  // namespace

CastleWorld::CastleWorld() { PreloadFamilySounds(); }

CastleWorld::~CastleWorld() = default;

void CastleWorld::StartMusic() { PlayFamilyMusic(); }

void CastleWorld::PreloadScenes(FileRefList& set, FileRef sceneRefs[kSceneRefCount]) {
  // The tunnels load with the level.
  RequestFamilyScenes(set, sceneRefs, true);
}

void CastleWorld::SelectScene() {
  LoadMainScene();
  GetEnv()->SetupRooms();
  if (IsFollowUpState()) StartMusic();
}

void CastleWorld::LoadMainScene() {
  const WorldFamilyRow* row = GetFamilyRow();
  if (row == nullptr) return;
  GetEnv()->AddScene(row->scene);
  SetNextState(row->nextState);
  if (IsInSubScene()) {
    // The tunnels replaced the level's music, so it has to be started again here.
    StartMusic();
    GetEnv()->SetDoorStart(GetExitIndex(), true);
    ClearInSubScene();
  }
  GetEnv()->SetupLevel(0);
}

void CastleWorld::LoadSubScene() {
  const char* name = GetSubSceneName(GetExitIndex());
  if (name == nullptr) FailInvalidSceneIndex(GetExitIndex());
  GetEnv()->AddScene(name);
  WorldSound().playMusic(kMusicTunnels, 0);
  // One scene serves every exit, so the exit index picks the door to start from, before
  // SetupLevel.
  GetEnv()->SetDoorStart(GetExitIndex(), true);
  GetEnv()->SetupLevel(GetExitIndex());
}

// The index plays no part; null means the state has no row or the row has no second scene.
const char* CastleWorld::GetSubSceneName(std::uint16_t index) const {
  (void)index;
  const WorldFamilyRow* row = GetFamilyRow();
  return row != nullptr ? row->secondScene : nullptr;
}

// Adds to the caller's totals instead of setting them: in state 50, a silver count of 6 becomes
// 10. Gold is left as it was.
void CastleWorld::AddSubSceneCoins(std::uint8_t room, std::uint32_t& gold, std::uint32_t& silver) const {
  (void)room;
  (void)gold;
  switch (GetCurrentStateNumber()) {
    case 48: silver += 2; break;
    case 50: case 51: silver += 4; break;
    default: break;
  }
}

void CastleWorld::FailInvalidSceneIndex(std::uint16_t index) const {
  (void)index;
  Debug::AssertFail("false", kSource, kLineInvalidScene, "Invalid Scene Index!");
}
