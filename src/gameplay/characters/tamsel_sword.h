// The heroine's knocked-away sword: it spins up, falls, lies where it lands on
// plain floor and tells the prince, and flies back to her when a scene asks.
#pragma once

#include <cstdint>

#include "gameplay/entities/projectile.h"

class TamselSword : public Projectile {
 public:
  enum SwordState : std::uint8_t {
    kSwordSpawn = 1,
    kSwordFlying = 8,
    kSwordDone = 14,
    kSwordReturning = 32,
    kSwordLying = 33,
  };
  static constexpr std::uint32_t kTypeId = 31;
  static constexpr Fixed kSpeed = 4 * kFxOne;
  static constexpr std::uint16_t kLandSound = 1692;
  // Above this line (smaller y) the sword passes through the map.
  static constexpr Fixed kMapLine = 745 * kFxOne;
  // It flies back to this far above the current girl and arrives within the reach.
  static constexpr Fixed kReturnHeight = 40 * kFxOne;
  static constexpr Fixed kArrivalReach = 10 * kFxOne;

  TamselSword(VeloraEnvMain* pEnv, Fixed x, Fixed y, Angle angle);
  ~TamselSword() override;

  void InitState() override;
  void UpdateState() override;
  void GetCollisionBox(K2d::CollisionBox& out, int boxId) const override;
  void OnImpact() override;

  // The point it returns to: 40 px above the current girl.
  static bool GetReturnPoint(Vec2Fx& out);
};
