#include "levels/world/gym_world.h"

GymWorld::GymWorld() = default;

GymWorld::~GymWorld() = default;

void GymWorld::StartMusic() { PlayFamilyMusic(); }

void GymWorld::PreloadScenes(FileRefList& set, FileRef sceneRefs[kSceneRefCount]) {
  RequestFamilyScenes(set, sceneRefs, false);
}

// The plain steps: the test rooms' rows hold no next state and no boss, and every
// test state is a follow-up state, so the music starts at once.
void GymWorld::SelectScene() { SelectPlainScene(); }
