/*
 * Runs the street levels and moves between the main scene and its ten rooms. SelectScene builds
 * the main scene at level start; LoadSubScene enters the room of the exit index, and LoadMainScene
 * also serves the way back. Entering or leaving a room makes no music call.
 */
#include "levels/world/c_streets_world.h"

#include "gameplay/level/velora_env_main.h"
#include "levels/world/world_family_table.h"
#include "runtime/base/assert.h"

namespace {

constexpr const char* kSource = ".\\src\\CStreetsWorld";
constexpr int kLineInvalidScene = 158;
constexpr const char* kRooms[CStreetsWorld::kRoomCount] = {"room01", "room02", "room03", "room04", "room05",
                                                            "room06", "room07", "room08", "room09", "room10"};

}  // namespace

CStreetsWorld::CStreetsWorld() { PreloadFamilySounds(); }

CStreetsWorld::~CStreetsWorld() = default;

void CStreetsWorld::StartMusic() { PlayFamilyMusic(); }

void CStreetsWorld::PreloadScenes(FileRefList& set, FileRef sceneRefs[kSceneRefCount]) {
  RequestFamilyScenes(set, sceneRefs, false);
}

void CStreetsWorld::SelectScene() {
  LoadMainScene();
  GetEnv()->SetupRooms();
  if (IsFollowUpState()) StartMusic();
}

void CStreetsWorld::LoadMainScene() {
  const WorldFamilyRow* row = GetFamilyRow();
  if (row == nullptr) return;
  GetEnv()->AddScene(row->scene);
  SetNextState(row->nextState);
  // Coming back from a room: the start door is set before SetupLevel, and the flag is cleared so
  // the next load is an ordinary one.
  if (IsInSubScene()) {
    GetEnv()->SetDoorStart(GetExitIndex(), true);
    ClearInSubScene();
  }
  GetEnv()->SetupLevel(0);
}

void CStreetsWorld::LoadSubScene() {
  const char* name = GetSubSceneName(GetExitIndex());
  // The failure call does not return, so AddScene never gets a null name.
  if (name == nullptr) FailInvalidSceneIndex(GetExitIndex());
  GetEnv()->AddScene(name);
  GetEnv()->SetupLevel(GetExitIndex());
}

const char* CStreetsWorld::GetSubSceneName(std::uint16_t index) const {
  // Rooms count from 1: index 1 gives room01 and 10 gives room10, while 0 and 11 give null.
  return index >= 1 && index <= kRoomCount ? kRooms[index - 1] : nullptr;
}

void CStreetsWorld::FailInvalidSceneIndex(std::uint16_t index) const {
  Debug::AssertFail("false", kSource, kLineInvalidScene, "Invalid Scene Index %d!", static_cast<int>(index));
}
