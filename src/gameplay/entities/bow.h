// The companion's arrow: it flies at 3.5 pixels per frame along its angle, stops
// on the map or an enemy, plays its impact and removes itself.
#pragma once

#include <array>

#include "engine/k2d/anim_spec.h"
#include "gameplay/entities/projectile.h"

class Bow : public Projectile {
 public:
  static constexpr const char* kBankName = "_0w_anm.anb";
  static constexpr Fixed kSpeed = 14336;  // 3.5 px per frame
  static constexpr Fixed kTipOffset = 5 * kFxOne;
  static constexpr std::uint32_t kDrawDepth = 96;
  static constexpr std::uint8_t kStateFlying = 32;
  static constexpr std::uint8_t kStateImpact = 33;
  static constexpr std::uint8_t kStateGone = 14;
  static constexpr std::uint16_t kSoundImpact1 = 1718;
  static constexpr std::uint16_t kSoundImpact2 = 1719;

  Bow(VeloraEnvMain* pEnv, Fixed x, Fixed y, Angle angle);
  ~Bow() override;

  void InitState() override;
  void UpdateState() override;
  void OnImpact() override;

  static const K2d::AnimSpec& FlyingSequence();
  static const K2d::AnimSpec& ImpactSequence();
};

namespace BowData {
inline constexpr std::array<const char*, 1> DataFileNames() { return {Bow::kBankName}; }
}  // namespace BowData
