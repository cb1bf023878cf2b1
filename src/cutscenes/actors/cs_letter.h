// The letter the Hulgar scenes put into the level: a still picture the scenes
// place, move and remove; it never falls and passes through walls.
#pragma once

#include "gameplay/entities/velora_entity.h"

class FileRefList;

class CSLetter : public VeloraEntity {
 public:
  static constexpr std::uint32_t kDrawDepth = 127;

  explicit CSLetter(VeloraEnvMain* pEnv);
  ~CSLetter() override;

  // The animation tick alone: no solid contacts to clear.
  void Tick() override;

  static void Preload(FileRefList& list);
};
