/*
 * Registers a shot with the level, turns its angle and speed into a velocity and builds a small
 * square at its tip for collision tests. After the base tick, a map contact stops the shot and
 * hands over to OnImpact, which derived classes fill in.
 */
#include "gameplay/entities/projectile.h"

#include "gameplay/level/velora_env_main.h"

Projectile::Projectile(VeloraEnvMain* pEnv, const Vec2Fx& position, Angle angle, Fixed speed)
    : VeloraEntity(pEnv, nullptr), m_angle(angle), m_speed(speed) {
  if (pEnv) pEnv->GetProjectileList().Add(this);
  SetPosition(position);
  // Both positions start equal, so the first collision box shows no movement.
  SetPreviousPosition(position);
}

Projectile::~Projectile() = default;

void Projectile::Tick() {
  VeloraEntity::Tick();
  if (GetMapContactFlags() != 0) {
    SetMapCollisionEnabled(false);
    SetSolidCollisionEnabled(false);
    GetVelocity() = Vec2Fx::kZero;
    OnImpact();
  }
}

Vec2Fx Projectile::GetVelocityFromAngle() const {
  return Vec2Fx(FxMul(m_speed, FxCos(m_angle)), FxMul(m_speed, FxSin(m_angle)));
}

// The tip lies m_tipOffset along the angle: an offset of 20480 at angle 0 gives tipX 5, so the
// body box spans 2 to 8 around the position.
void Projectile::GetCollisionBox(K2d::CollisionBox& out, int boxId) const {
  // Whole pixels toward zero, as the entity boxes take positions.
  const int tipX = FxMul(m_tipOffset, FxCos(m_angle)) / kFxOne;
  const int tipY = FxMul(m_tipOffset, FxSin(m_angle)) / kFxOne;
  const int half = boxId == K2d::kCollisionBoxBody ? kTipHalfSizeBody : kTipHalfSizeOther;
  out = K2d::CollisionBox();
  out.x = static_cast<std::int16_t>(GetX() / kFxOne);
  out.y = static_cast<std::int16_t>(GetY() / kFxOne);
  out.previousX = static_cast<std::int16_t>(GetPreviousPosition().x / kFxOne);
  out.previousY = static_cast<std::int16_t>(GetPreviousPosition().y / kFxOne);
  out.left = static_cast<std::int16_t>(tipX - half);
  out.right = static_cast<std::int16_t>(tipX + half);
  out.top = static_cast<std::int16_t>(tipY - half);
  out.bottom = static_cast<std::int16_t>(tipY + half);
  out.angle = static_cast<std::int16_t>(GetRotation());
}
