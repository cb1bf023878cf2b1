// Which of the level's entity lists move this frame: cut-scenes and link sequences
// freeze some of them.
#pragma once

#include <cstdint>

class VeloraEnvMain;

class UpdateFreezeMask {
 public:
  static constexpr std::uint32_t kCharacters = 1;
  static constexpr std::uint32_t kEnemies = 2;
  static constexpr std::uint32_t kSolidsAndPlatforms = 4;
  static constexpr std::uint32_t kProjectiles = 8;
  static constexpr std::uint32_t kObjects = 16;
  static constexpr std::uint32_t kBalloon = 32;

  explicit UpdateFreezeMask(VeloraEnvMain* pEnv) : m_pEnv(pEnv) {}

  void SetBits(std::uint32_t bits);
  void ClearBits(std::uint32_t bits);
  bool TestBits(std::uint32_t bits) const { return (m_mask & bits) != 0; }
  std::uint32_t GetMask() const { return m_mask; }

  // Ticks the lists whose bit is clear: solids and platforms, characters, enemies,
  // projectiles, objects.
  void UpdateLists();
  // Moves every boss-like entity from the enemy list to the object list (true), where
  // the enemy bit does not stop it, or back (false).
  void ExemptBosses(bool exempt);
  static bool IsExemptType(std::uint32_t type);

 private:
  std::uint32_t m_mask = 0;
  VeloraEnvMain* m_pEnv;
};
