// The gold crown: only the girl takes it, and taking it only removes it.
#pragma once

#include "gameplay/pickups/pickup.h"

class FileRefList;

class MarkerPickup : public Pickup {
 public:
  static constexpr std::uint8_t kObjectType = 47;
  static constexpr SoundId kSoundTaken = 51;

  MarkerPickup(VeloraEnvMain* pEnv, VeloraSP* pSpawnPoint);
  // The girl's box 0 only: the cat cannot take the crown.
  void CheckPickedUp() override;
  void OnPickedUp() override;

  static void Preload(FileRefList& list);
};
