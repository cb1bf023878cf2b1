// The horse at a level's end: placed by the scene file, it stands and idles.
#pragma once

#include <cstdint>

#include "gameplay/entities/velora_entity.h"

class FileRefList;

class ActorTobrin : public VeloraEntity {
 public:
  static constexpr std::uint8_t kStateStand = 25;
  static constexpr std::uint32_t kDrawDepth = 149;

  ActorTobrin(VeloraEnvMain* pEnv, VeloraSP* pSpawnPoint);
  ~ActorTobrin() override;

  void InitState() override;
  void UpdateState() override;
  void OnCulled() override {}

  static void Preload(FileRefList& list);
};
