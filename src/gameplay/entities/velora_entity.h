// The base of nearly every object in a level: creation from a spawn point, the
// per-frame move against the tile map and the solids, solids and platforms that
// push, land and carry others, gravity by state and the facing helpers.
#pragma once

#include <cstdint>

#include "engine/collision/map_probe.h"
#include "engine/k2d/entity_anim.h"

class VeloraEnvMain;
class VeloraSP;

// Category of an object type as a solid: a mover meets a solid only when the
// solid's category and the mover's category mask share a bit.
std::uint32_t SolidCategoryForType(std::uint32_t objectType);

// Pushes box a (grown by a pixel) out of box b the shallow way: 1, 2, 4 or 8 for
// where b lies, 0 when they do not touch; with topOnly only a landing (8) counts.
std::uint8_t PushBoxOutOfBox(K2d::CollisionBox& a, const K2d::CollisionBox& b, bool topOnly);
// By solid kind: every side (1), one-way (2), else nothing.
std::uint8_t ResolveSolidContact(std::uint8_t solidKind, K2d::CollisionBox& mover, const K2d::CollisionBox& solid);

class VeloraEntity : public K2d::EntityAnim {
 public:
  static constexpr Fixed kMaxFallSpeed = 8 * kFxOne;
  static constexpr std::uint32_t kCategoryMaskAll = 3;
  static constexpr std::uint32_t kCategoryMaskEnemy = 2;
  static constexpr std::uint32_t kTypeBow = 7;

  VeloraEntity(VeloraEnvMain* pEnv, VeloraSP* pSpawnPoint);
  ~VeloraEntity() override;

  void Tick() override;
  void Move() override;
  void Draw(const Vec2Fx& cameraPosition) override;
  void OnCulled() override {}
  bool TestCollision(int boxId, const K2d::CollisionBox& other) const override;
  bool TestRotatedCollision(int boxId, const K2d::CollisionBox& other) const override;

  // A second box some characters probe against the map (pass 0 before the solids, 1 after).
  virtual void ProbeMapExtra(const K2d::CollisionBox& box, int pass) {
    (void)box;
    (void)pass;
  }
  virtual void RestoreBlockedAxes();
  virtual void ActAsSolidFor(VeloraEntity& mover);
  virtual void CollideWithSolids();
  virtual void FaceLeft() { SetFlipX(true); }
  virtual void FaceRight() { SetFlipX(false); }
  virtual bool BoxesOverlap(const K2d::CollisionBox& a, const K2d::CollisionBox& b) const;
  virtual void ApplyGravity();
  virtual void RampGravity();

  void MoveWithCollision();

  void SetMapCollisionEnabled(bool on) { m_mapCollisionOn = on ? 1 : 0; }
  void SetSolidCollisionEnabled(bool on) { m_solidCollisionOn = on ? 1 : 0; }
  void SetGravityEnabled(bool on);
  void SetPhysicsDisabled(bool disabled);
  bool IsMapCollisionEnabled() const { return m_mapCollisionOn != 0; }
  bool IsSolidCollisionEnabled() const { return m_solidCollisionOn != 0; }
  bool IsGravityEnabled() const { return m_gravityOn != 0; }

  void TurnAround() {
    if (IsFacingLeft()) {
      FaceRight();
    } else {
      FaceLeft();
    }
  }
  // Left when x is not greater than its own x.
  void FaceTowardX(Fixed x);
  bool IsFacingLeft() const { return IsFlippedX(); }
  bool IsFacingRight() const { return !IsFlippedX(); }
  // False without an environment or camera.
  bool IsOnScreen() const;
  void ReferenceSound(std::uint16_t soundId);
  void SetCollisionProbeMode(std::uint32_t value);
  void AttachCollisionMap();
  // Rounds the position to the nearest 16-pixel line (a remainder of 8 rounds up),
  // then adds the offsets in pixels; negative positions floor first.
  void SnapToCellGrid(int dx, int dy);

  MapProbe& GetTileCollider() { return m_tileCollider; }
  std::uint8_t& GetMapContactFlags() { return m_mapContactBits; }
  std::uint8_t GetMapContactFlags() const { return m_mapContactBits; }
  std::uint8_t& GetSolidContactFlags() { return m_solidContactBits; }
  std::uint8_t GetSolidContactFlags() const { return m_solidContactBits; }
  std::uint8_t& GetBlockedAxes() { return m_blockedAxes; }
  std::uint8_t& GetPendingAxisBits() { return m_blockedAxes; }
  Vec2Fx& GetCarryVelocity() { return m_carryVelocity; }
  std::uint8_t& GetSqueezeBlockBits() { return m_squeezeBlockBits; }
  bool IsSqueezed() const { return m_squeezed != 0; }
  void SetSidewaysOnlySolid(bool on) { m_sidewaysOnlySolid = on ? 1 : 0; }
  bool IsSidewaysOnlySolid() const { return m_sidewaysOnlySolid != 0; }
  std::uint8_t GetSolidKind() const { return m_solidKind; }
  void SetSolidKind(std::uint8_t kind) { m_solidKind = kind; }
  std::uint32_t GetSolidCategoryMask() const { return m_solidCategoryMask; }
  void SetSolidCategoryMask(std::uint32_t mask) { m_solidCategoryMask = mask; }

  VeloraEnvMain* GetVeloraEnv() const { return m_pVeloraEnv; }
  VeloraSP* GetVeloraSpawnPoint() const { return m_pVeloraSpawnPoint; }

 private:
  void SnapYToBox(const K2d::CollisionBox& box);

  VeloraEnvMain* m_pVeloraEnv;
  VeloraSP* m_pVeloraSpawnPoint;
  std::uint8_t m_mapCollisionOn = 1;
  std::uint8_t m_sidewaysOnlySolid = 0;
  MapProbe m_tileCollider;
  std::uint8_t m_mapContactBits = 0;
  std::uint8_t m_solidContactBits = 0;
  std::uint8_t m_blockedAxes = 0;
  std::uint8_t m_solidCollisionOn = 1;
  std::uint8_t m_solidKind = 0;
  Vec2Fx m_carryVelocity;
  std::uint8_t m_squeezed = 0;
  std::uint8_t m_squeezeBlockBits = 0;
  std::uint32_t m_solidCategoryMask = kCategoryMaskAll;
  std::uint8_t m_gravityOn = 1;
};
