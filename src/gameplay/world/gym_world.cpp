/*
 * Runs the gym states from their family table row: adds the row's scene, sets up level and rooms,
 * and starts the music in a follow-up state. Without a row nothing is set up.
 */
#include "gameplay/world/gym_world.h"

#include "gameplay/level/velora_env_main.h"
#include "gameplay/world/world_family_table.h"

GymWorld::GymWorld() = default;

GymWorld::~GymWorld() = default;

void GymWorld::StartMusic() { PlayFamilyMusic(); }

void GymWorld::PreloadScenes(FileRefList& set, FileRef sceneRefs[kSceneRefCount]) {
  RequestFamilyScenes(set, sceneRefs, false);
}

void GymWorld::SelectScene() {
  const WorldFamilyRow* row = GetFamilyRow();
  if (row == nullptr) return;
  GetEnv()->AddScene(row->scene);
  GetEnv()->SetupLevel(0);
  GetEnv()->SetupRooms();
  // Every test state is a follow-up state: the music starts at once.
  if (IsFollowUpState()) StartMusic();
}
