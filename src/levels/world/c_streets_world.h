// The street levels and the knight's fight; doors lead into ten rooms that keep the
// level music playing.
#pragma once

#include "levels/world/velora_world.h"

class CStreetsWorld : public VeloraWorld {
 public:
  static constexpr std::uint16_t kRoomCount = 10;

  CStreetsWorld();
  ~CStreetsWorld() override;
  void StartMusic() override;
  void PreloadScenes(FileRefList& set, FileRef sceneRefs[kSceneRefCount]) override;
  void SelectScene() override;
  void LoadMainScene() override;
  void LoadSubScene() override;
  const char* GetSubSceneName(std::uint16_t index) const override;
  [[noreturn]] void FailInvalidSceneIndex(std::uint16_t index) const override;
};
