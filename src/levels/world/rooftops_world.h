// The rooftop levels; the last one also loads the balloon layer.
#pragma once

#include "levels/world/velora_world.h"

class RooftopsWorld : public VeloraWorld {
 public:
  RooftopsWorld();
  ~RooftopsWorld() override;
  void StartMusic() override;
  void PreloadScenes(FileRefList& set, FileRef sceneRefs[kSceneRefCount]) override;
  void SelectScene() override;
  void PreloadExtraLayers(FileRefList& set, FileRef& slot) override;
};
