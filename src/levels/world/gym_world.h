// The test rooms, one per state 10 to 17: each plays one scene like a level with the
// farm music; completing one returns to the title.
#pragma once

#include "levels/world/velora_world.h"

class GymWorld : public VeloraWorld {
 public:
  static constexpr std::uint32_t kFirstState = 10;
  static constexpr std::uint32_t kLastState = 17;

  GymWorld();
  ~GymWorld() override;
  void StartMusic() override;
  void PreloadScenes(FileRefList& set, FileRef sceneRefs[kSceneRefCount]) override;
  void SelectScene() override;
};
