/*
 * Builds levels from two scenes at once, both named by the state's family table row.
 */
#include "levels/world/training_world.h"

#include "gameplay/level/velora_env_main.h"
#include "levels/world/world_family_table.h"

TrainingWorld::TrainingWorld() { PreloadFamilySounds(); }

TrainingWorld::~TrainingWorld() = default;

void TrainingWorld::StartMusic() { PlayFamilyMusic(); }

void TrainingWorld::PreloadScenes(FileRefList& set, FileRef sceneRefs[kSceneRefCount]) {
  RequestFamilyScenes(set, sceneRefs, true);
}

// Unlike SelectPlainScene, this shows no boss bar and starts no music. Both scenes are added
// before SetupLevel and SetupRooms run.
void TrainingWorld::SelectScene() {
  const WorldFamilyRow* row = GetFamilyRow();
  if (row == nullptr) return;
  GetEnv()->AddScene(row->scene);
  SetNextState(row->nextState);
  GetEnv()->AddScene(row->secondScene);
  GetEnv()->SetupLevel(0);
  GetEnv()->SetupRooms();
}
