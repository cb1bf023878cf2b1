/*
 * Leaves each level step to the shared table-driven helpers; passing false requests only the
 * state's first scene.
 */
#include "levels/world/farm_world.h"

FarmWorld::FarmWorld() { PreloadFamilySounds(); }

FarmWorld::~FarmWorld() = default;

void FarmWorld::StartMusic() { PlayFamilyMusic(); }

void FarmWorld::PreloadScenes(FileRefList& set, FileRef sceneRefs[kSceneRefCount]) {
  RequestFamilyScenes(set, sceneRefs, false);
}

void FarmWorld::SelectScene() { SelectPlainScene(); }
