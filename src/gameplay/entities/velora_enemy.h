// The base of everything the player can fight or break: health, contact damage to
// the character that touches it, hits by the player's projectiles, a fade-out
// removal that may forbid respawning, bravery points and the map probes enemies
// walk, jump and climb by.
#pragma once

#include <cstdint>

#include "gameplay/entities/velora_entity.h"

class VeloraEnemy : public VeloraEntity {
 public:
  static constexpr Fixed kDefaultContactDamage = 10 * kFxOne;
  static constexpr Fixed kProjectileDamage = 10 * kFxOne;
  static constexpr std::uint8_t kDefaultRemovalCountdown = 60;
  static constexpr std::uint32_t kTypePeg = 62;
  static constexpr std::uint8_t kStateHurt = 10;
  static constexpr std::uint8_t kCellHazard = 9;
  static constexpr std::int32_t kDropHazard = 100;

  VeloraEnemy(VeloraEnvMain* pEnv, VeloraSP* pSpawnPoint);
  ~VeloraEnemy() override;

  void Tick() override;
  void OnCulled() override {}
  // Called every frame by a defeated enemy: the fade, then the removal.
  void Kill() override;

  virtual bool TestTouchPlayer();
  virtual void OnHit(Fixed damage);
  virtual bool TestTouchEnemies();
  virtual bool TestProjectileHits();

  void AwardBraveryPoints(std::uint8_t amount);
  void DecreaseHealth(Fixed amount) { m_health -= amount; }
  Fixed GetHealth() const { return m_health; }
  void SetHealth(int wholePoints) { m_health = IntToFx(wholePoints); }
  Fixed GetLastHealth() const { return m_lastHealth; }
  Fixed& GetContactDamage() { return m_contactDamage; }
  std::uint8_t& GetRemovalCountdown() { return m_removalCountdown; }
  void SetTouchEnabled(bool on) { m_touchTestOn = on ? 1 : 0; }
  void SetProjectileHitsEnabled(bool on) { m_projectileHitsOn = on ? 1 : 0; }
  void SetVulnerable(bool on) { m_vulnerable = on ? 1 : 0; }
  bool IsVulnerable() const { return m_vulnerable != 0; }
  bool HasTouchedPlayer() const { return m_touched != 0; }

  // Toward the current girl (false without one); true at the same x.
  // Counts a running timer down: 1 when it reaches 0, else 0; 2 for one already at 0.
  static void StepTimer(std::uint32_t& timer, std::uint8_t& answer) {
    if (timer == 0) {
      answer = 2;
    } else {
      --timer;
      answer = timer == 0 ? 1 : 0;
    }
  }
  bool IsFacingPlayer() const;
  bool IsFacingPosition(Fixed x) const;
  bool IsPlayerAheadWithin(Fixed range) const;
  // Moves the point by (dx, dy), then the 16-bit angle from this enemy to it.
  Angle AngleToPoint(Vec2Fx& point, Fixed dx, Fixed dy) const;

  bool IsGroundAhead(int mode, int distance, int probes) const;
  std::uint8_t TestWallAhead(int mode, int distance) const;
  bool IsTouchingCeiling() const { return (GetMapContactFlags() & 4) != 0; }
  bool IsInHazardCell() const;
  std::int32_t ProbeDropAhead(int distance, int mode) const;
  Vec2Fx FindLandingAcrossGap(Fixed startDistance, Fixed maximumDistance) const;
  Vec2Fx FindClimbTargetAhead(Fixed distance, Fixed maximumHeight) const;

  // The cell type under a world point; 0 (empty) left of or above pixel 1, past
  // every edge and without a map.
  std::uint8_t GetCellAt(const Vec2Fx& point) const;

 private:
  Fixed AheadX(Fixed distance) const { return IsFacingRight() ? GetX() + distance : GetX() - distance; }
  std::int32_t ProbeDropAt(Fixed distance, Fixed yOffset, int mode) const;

  std::uint8_t m_touchTestOn = 1;
  std::uint8_t m_projectileHitsOn = 1;
  std::uint8_t m_vulnerable = 1;
  std::uint8_t m_touched = 0;
  Fixed m_contactDamage = kDefaultContactDamage;
  Fixed m_lastHealth = 0;
  Fixed m_health = 0;
  std::uint8_t m_removalCountdown = kDefaultRemovalCountdown;
};
