// A fixed peg high in a level that Oriska can lasso with her ribbon and swing
// from. It sits in the enemy list only so the girls' attacks reach it; it never
// hurts, is never hit by arrows and survives every hit.
#pragma once

#include <array>
#include <cstdint>

#include "engine/k2d/anim_spec.h"
#include "gameplay/entities/velora_enemy.h"

class FileRefList;

class Peg : public VeloraEnemy {
 public:
  static constexpr char kBankName[] = "ribbon_peg.anb";
  static constexpr std::uint32_t kDrawDepth = 96;
  static constexpr int kHealth = 9999;
  static constexpr std::uint8_t kPaletteIndex = 9;
  static constexpr std::uint8_t kOriskaIndex = 1;
  // The peg must hang more than this far above her feet.
  static constexpr Fixed kMinHeight = 50 * kFxOne;
  static constexpr Fixed kHandHeight = 45 * kFxOne;

  Peg(VeloraEnvMain* pEnv, VeloraSP* pSpawnPoint);
  ~Peg() override;

  void InitState() override;
  void UpdateState() override;
  // The damage does not matter: only Oriska's reach counts.
  void OnHit(Fixed damage) override;

  static void Preload(FileRefList& list);
  static const K2d::AnimSpec& StillSequence();
};

namespace PegData {
inline constexpr std::array<const char*, 1> DataFileNames() { return {Peg::kBankName}; }
}  // namespace PegData
