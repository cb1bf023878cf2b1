// The base of every thrown or shot object: it flies along a fixed angle at a fixed
// speed, sits in the level's projectile list where enemies look for it, and stops
// when it touches the tile map.
#pragma once

#include <cstdint>

#include "gameplay/entities/velora_entity.h"

class Projectile : public VeloraEntity {
 public:
  static constexpr int kTipHalfSizeBody = 3;
  static constexpr int kTipHalfSizeOther = 5;

  Projectile(VeloraEnvMain* pEnv, const Vec2Fx& position, Angle angle, Fixed speed);
  ~Projectile() override;

  void Tick() override;
  // The square around the tip; x and y carry the position as every entity box does.
  void GetCollisionBox(K2d::CollisionBox& out, int boxId) const override;
  // It hit the tile map or an enemy.
  virtual void OnImpact() {}

  Vec2Fx GetVelocityFromAngle() const;
  bool IsActive() const { return m_active != 0; }
  void SetActive(bool active) { m_active = active ? 1 : 0; }
  Angle GetAngle() const { return m_angle; }
  void SetAngle(Angle angle) { m_angle = angle; }
  Fixed GetSpeed() const { return m_speed; }
  Fixed GetTipOffset() const { return m_tipOffset; }
  void SetTipOffset(Fixed offset) { m_tipOffset = offset; }

 private:
  Angle m_angle;
  Fixed m_speed;
  Fixed m_tipOffset = 0;
  std::uint8_t m_active = 1;
};
