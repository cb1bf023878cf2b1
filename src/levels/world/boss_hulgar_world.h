// The three stages of the Hulgar fight. A restarted first stage plays its music at
// once; the stages' level end also remembers the girls' outfits.
#pragma once

#include "levels/world/velora_world.h"

class BossHulgarWorld : public VeloraWorld {
 public:
  BossHulgarWorld();
  ~BossHulgarWorld() override;
  void StartMusic() override;
  void PreloadScenes(FileRefList& set, FileRef sceneRefs[kSceneRefCount]) override;
  void SelectScene() override;
  void LevelComplete() override;
};
