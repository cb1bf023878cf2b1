// The castle levels and Dravien's fight; the doors of a level all lead into that
// level's tunnels, which play their own music.
#pragma once

#include "levels/world/velora_world.h"

class CastleWorld : public VeloraWorld {
 public:
  CastleWorld();
  ~CastleWorld() override;
  void StartMusic() override;
  void PreloadScenes(FileRefList& set, FileRef sceneRefs[kSceneRefCount]) override;
  void SelectScene() override;
  void LoadMainScene() override;
  void LoadSubScene() override;
  const char* GetSubSceneName(std::uint16_t index) const override;
  void AddSubSceneCoins(std::uint8_t room, std::uint32_t& gold, std::uint32_t& silver) const override;
  [[noreturn]] void FailInvalidSceneIndex(std::uint16_t index) const override;
};
