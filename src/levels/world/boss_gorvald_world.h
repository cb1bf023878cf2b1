// The fight with Gorvald. Scenes, next states, music and boss bar come from the family table.
#pragma once

#include "levels/world/velora_world.h"

class BossGorvaldWorld : public VeloraWorld {
 public:
  BossGorvaldWorld();
  ~BossGorvaldWorld() override;
  void StartMusic() override;
  void PreloadScenes(FileRefList& set, FileRef sceneRefs[kSceneRefCount]) override;
  void SelectScene() override;
};
