// The three training rooms: the room's scene with the shared back room beside it;
// the training scenes start the music themselves.
#pragma once

#include "levels/world/velora_world.h"

class TrainingWorld : public VeloraWorld {
 public:
  TrainingWorld();
  ~TrainingWorld() override;
  void StartMusic() override;
  void PreloadScenes(FileRefList& set, FileRef sceneRefs[kSceneRefCount]) override;
  void SelectScene() override;
};
