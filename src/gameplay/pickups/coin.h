// A coin of the scene (gold or silver, shown only while the world's coin set lacks
// it) or the bravery coin an enemy drops, which adds to the team's gauge instead.
#pragma once

#include <cstdint>

#include "gameplay/pickups/pickup.h"

class FileRefList;

class Coin : public Pickup {
 public:
  static constexpr SoundId kSoundGold = 726;
  static constexpr SoundId kSoundSilver = 1384;
  static constexpr SoundId kSoundAllCoins = 1;
  static constexpr std::uint32_t kDrawDepth = 80;
  static constexpr Fixed kBraveryPoints = 5 * kFxOne;

  // Joins the environment's object list. A scene coin's number is its spawn point's index.
  Coin(std::uint32_t kind, VeloraEnvMain* pEnv, VeloraSP* pSpawnPoint);

  void OnPickedUp() override;
  std::uint32_t GetKind() const { return m_kind; }

  static void Preload(FileRefList& list);

 private:
  std::uint32_t CoinNumber() const;

  std::uint32_t m_kind;
};
