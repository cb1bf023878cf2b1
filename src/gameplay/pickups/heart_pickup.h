// The extra life: a ninth life at most; once taken it is gone for the world.
#pragma once

#include "gameplay/pickups/pickup.h"

class FileRefList;

class HeartPickup : public Pickup {
 public:
  static constexpr std::uint8_t kObjectType = 59;
  static constexpr SoundId kSoundLife = 418;
  static constexpr SoundId kSoundFull = 1338;

  HeartPickup(VeloraEnvMain* pEnv, VeloraSP* pSpawnPoint);
  void OnPickedUp() override;

  static void Preload(FileRefList& list);
};
