// The world camera of an environment: the world point at the top-left corner of the
// view, a fixed-size view, a velocity with limits, optional bounds and a shake that
// offsets the view for the drawing of one tick.
#pragma once

#include <cstdint>

#include "engine/k2d/rect.h"
#include "runtime/base/vec2fx.h"

namespace K2d {

class Entity;
class Shake;

inline constexpr int kViewHeightPixels = 240;
inline constexpr int kViewWidthPixels = 320;
inline constexpr int kWideViewWidthPixels = 427;
inline constexpr Fixed kViewHeight = kViewHeightPixels * kFxOne;

enum ViewSide : int { kSideLeft = 0, kSideRight = 1, kSideTop = 2, kSideBottom = 3 };

// The logical screen is wider than 640 pixels.
bool IsWideScreen();
// The view's width in 20.12 world pixels: 427 or 320.
Fixed GetViewWidth();
// Half the view width in whole pixels, 20.12: 213 (427 / 2 truncated) or 160.
Fixed GetHalfScreenWidth();

class Camera {
 public:
  Camera() = default;
  Camera(const Camera&) = delete;
  Camera& operator=(const Camera&) = delete;

  // Virtual operations in their slot order.
  virtual ~Camera();
  virtual void GetViewRect(Rect& out) const;
  virtual void GetFullViewRect(Rect& out) const;
  virtual bool IntersectsView(const Rect& rect) const;
  // The flag changes nothing; the view is computed on each call.
  virtual bool IsVisible(const Entity* pEntity, bool refresh) const;
  virtual bool IsRectInViewFromSide(const Rect& rect, int side) const;
  virtual bool IsRectBeyondView(const Rect& rect, int side) const;
  virtual bool IsRectWithinViewSide(const Rect& rect, int side) const;
  virtual void Update();
  virtual void Move();
  virtual void ClampToBounds();
  // No second-screen camera is ever attached here.
  virtual void UpdateAttached() {}
  virtual void ApplyShake();
  virtual void RemoveShake();

  void GetPosition(Vec2Fx& out) const { out = m_position; }
  const Vec2Fx& GetPosition() const { return m_position; }
  void SetPosition(const Vec2Fx& position) { m_position = position; }
  const Vec2Fx& GetPreviousPosition() const { return m_previousPosition; }

  void SetBounds(const Rect& bounds, std::uint8_t enabled) {
    m_bounds = bounds;
    m_boundsEnabled = enabled;
  }
  const Rect& GetBounds() const { return m_bounds; }
  std::uint8_t GetBoundsClampFlag() const { return m_boundsEnabled; }
  void SetBoundsEnabled(std::uint8_t enabled) { m_boundsEnabled = enabled; }

  // The camera owns the shake it is given.
  void SetShake(Shake* pShake, bool deleteOld);
  Shake* GetShake() const { return m_pShake; }

  void SetTargetMode(bool on) { m_targetMode = on ? 1 : 0; }
  bool IsTargetMode() const { return m_targetMode != 0; }
  void SetTarget(const Vec2Fx& target) { m_target = target; }
  const Vec2Fx& GetTarget() const { return m_target; }
  Vec2Fx& GetVelocity() { return m_velocity; }
  Vec2Fx& GetAcceleration() { return m_acceleration; }
  void SetVelocityLimits(const Vec2Fx& minimum, const Vec2Fx& maximum) {
    m_velocityMin = minimum;
    m_velocityMax = maximum;
  }
  void UpdateVelocity();

 protected:
  Vec2Fx m_position;
  Vec2Fx m_previousPosition;
  std::uint8_t m_targetMode = 0;
  Vec2Fx m_target;
  Vec2Fx m_velocity;
  Vec2Fx m_velocityMin = Vec2Fx::kMin;
  Vec2Fx m_velocityMax = Vec2Fx::kMax;
  Vec2Fx m_acceleration;
  std::uint8_t m_boundsEnabled = 0;
  Rect m_bounds;
  Shake* m_pShake = nullptr;
  Vec2Fx m_unshakenPosition;
  // Only an applied shake is taken away: one set after the apply step waits for the next tick.
  bool m_shakeApplied = false;
};

}  // namespace K2d
