/*
 * Runs the Gorvald fight with the shared family helpers alone: sounds at construction, then
 * scenes, music and a plain scene selection.
 */
#include "levels/world/boss_gorvald_world.h"

BossGorvaldWorld::BossGorvaldWorld() { PreloadFamilySounds(); }

BossGorvaldWorld::~BossGorvaldWorld() = default;

void BossGorvaldWorld::StartMusic() { PlayFamilyMusic(); }

void BossGorvaldWorld::PreloadScenes(FileRefList& set, FileRef sceneRefs[kSceneRefCount]) {
  RequestFamilyScenes(set, sceneRefs, false);
}

void BossGorvaldWorld::SelectScene() { SelectPlainScene(); }
