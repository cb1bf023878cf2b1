/*
 * Runs its levels wholly on the shared family-table steps, with one scene per state and the sounds
 * queued at construction.
 */
#include "levels/world/country_world.h"

CountryWorld::CountryWorld() { PreloadFamilySounds(); }

CountryWorld::~CountryWorld() = default;

void CountryWorld::StartMusic() { PlayFamilyMusic(); }

void CountryWorld::PreloadScenes(FileRefList& set, FileRef sceneRefs[kSceneRefCount]) {
  RequestFamilyScenes(set, sceneRefs, false);
}

void CountryWorld::SelectScene() { SelectPlainScene(); }
