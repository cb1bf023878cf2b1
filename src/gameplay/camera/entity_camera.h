// The camera of every level: follows the current girl or the cat with a vertical
// dead zone, glides back after a switch of character, pans to points, can be
// fixed at a point and locked by a cut-scene. It finds the characters through the
// player team's view (PlayerTeamLink).
#pragma once

#include <cstdint>

#include "engine/k2d/camera.h"
#include "gameplay/effects/seconds_timer.h"

class EntityCamera : public K2d::Camera {
 public:
  enum Mode : std::uint8_t {
    kModeOff = 0,
    kModeGlideBack = 1,
    kModeFollowGirl = 2,
    kModeFollowCat = 3,
    kModePan = 6,
    kModeFixed = 7,
    kModeHold = 8,
  };
  // The followed point sits this far below the view's top.
  static constexpr Fixed kFollowDepth = 168 * kFxOne;
  static constexpr Fixed kGlideSpeed = 5 * kFxOne;
  // 5.0 x 1.3 in 20.12, truncated: one unit under 6.5.
  static constexpr Fixed kWideGlideSpeed = 26623;
  static constexpr std::int32_t kHoldTime = 614;  // 0.15 s
  // Characters in this state (a hazard) are not followed vertically.
  static constexpr std::uint8_t kHazardState = 16;
  // In that game state a character out of view keeps its input.
  static constexpr int kNoInputLockState = 42;

  EntityCamera() = default;

  void Move() override;

  void FollowGirl(bool snap);
  void FollowActiveCharacter(bool snap);
  void ReturnToActiveCharacter();
  // speed in 20.12 px per frame.
  void PanToPoint(Fixed x, Fixed y, Fixed speed);
  // Accepted even while locked.
  void SetFixedPoint(Fixed x, Fixed y);
  void SetMode(std::uint8_t mode);
  void SetLocked(bool locked) { m_locked = locked ? 1 : 0; }
  // A level with a balloon layer: its pans leave the bounds.
  void SetPansLeaveBounds(bool on) { m_pansLeaveBounds = on ? 1 : 0; }
  bool IsLocked() const { return m_locked != 0; }
  bool IsAtTarget() const { return m_atTarget != 0; }
  // The view grown by 64 px on every side.
  void GetActiveRect(K2d::Rect& out) const;

  // (-half view width, -168 px).
  static Vec2Fx StandardOffset();

  std::uint8_t GetMode() const { return m_mode; }
  std::uint8_t GetPreviousMode() const { return m_previousMode; }
  Fixed GetSpeed() const { return m_speed; }
  K2d::Entity* GetTargetEntity() const { return m_pTargetEntity; }
  const Vec2Fx& GetOffset() const { return m_offset; }
  const SecondsTimer& GetHoldTimer() const { return m_holdTimer; }

 private:
  void Follow(K2d::Entity* pTarget, std::uint8_t mode);
  void Glide(Vec2Fx target);
  void FollowVertically(Vec2Fx target);
  void UnlockActiveInput();

  K2d::Entity* m_pTargetEntity = nullptr;
  Vec2Fx m_offset;
  Vec2Fx m_panPoint;
  std::uint8_t m_mode = kModeFollowGirl;
  std::uint8_t m_previousMode = 0;
  Fixed m_speed = 0;
  std::uint8_t m_atTarget = 0;
  std::uint8_t m_locked = 0;
  std::uint8_t m_pansLeaveBounds = 0;
  SecondsTimer m_holdTimer;
};
