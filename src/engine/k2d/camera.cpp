/*
 * Moves a view rectangle through the world and tells which rectangles lie in it. Update moves its
 * corner freely or toward a target, then applies the bounds. The view tests compute the rectangle
 * from the current position, so between ApplyShake and RemoveShake they see the shaken view.
 * RemoveShake has to run before the next Update, or movement would go on from the shaken position.
 */
#include "engine/k2d/camera.h"

#include "engine/k2d/entity.h"
#include "engine/k2d/shake.h"
#include "runtime/render/renderer.h"

namespace K2d {
namespace {

inline constexpr int kNarrowLogicalWidth = 640;

// Moves toward the target and stops on it when the step reaches or passes it.
Fixed StepTowards(Fixed position, Fixed target, Fixed velocity) {
  // Summed in 64 bits so that a step past the 32-bit range still counts as passing the target.
  const std::int64_t next = static_cast<std::int64_t>(position) + velocity;
  // From 100 toward 103 at velocity 5 the sum is 105, so the result is 103. A velocity pointing
  // away from the target never stops here.
  if ((position < target && next >= target) || (position > target && next <= target)) return target;
  return static_cast<Fixed>(static_cast<std::uint32_t>(position) + static_cast<std::uint32_t>(velocity));
}

}  // namespace

bool IsWideScreen() { return GetLogicalScreenWidth() > kNarrowLogicalWidth; }

Fixed GetViewWidth() { return (IsWideScreen() ? kWideViewWidthPixels : kViewWidthPixels) * kFxOne; }

Fixed GetHalfScreenWidth() { return (IsWideScreen() ? kWideViewWidthPixels : kViewWidthPixels) / 2 * kFxOne; }

Camera::~Camera() { delete m_pShake; }

void Camera::GetViewRect(Rect& out) const {
  out = Rect(m_position.x, m_position.y, Rect::Wrap(m_position.x, GetViewWidth()), Rect::Wrap(m_position.y, kViewHeight));
}

void Camera::GetFullViewRect(Rect& out) const { GetViewRect(out); }

bool Camera::IntersectsView(const Rect& rect) const {
  Rect view;
  GetViewRect(view);
  return rect.Intersects(view);
}

bool Camera::IsVisible(const Entity* pEntity, bool refresh) const {
  (void)refresh;
  Rect bounds;
  pEntity->GetBoundingRect(bounds);
  return IntersectsView(bounds);
}

bool Camera::IsRectInViewFromSide(const Rect& rect, int side) const {
  if (!IntersectsView(rect)) return false;
  return IsRectWithinViewSide(rect, side);
}

// Tests one edge only, so a rectangle far outside the view can pass; IsRectInViewFromSide adds the
// overlap test.
bool Camera::IsRectWithinViewSide(const Rect& rect, int side) const {
  Rect view;
  GetViewRect(view);
  switch (side) {
    case kSideLeft: return rect.x1 >= view.x1;
    case kSideRight: return rect.x2 <= view.x2;
    case kSideTop: return rect.y1 >= view.y1;
    case kSideBottom: return rect.y2 <= view.y2;
    default: return false;
  }
}

// Compares with the opposite edge: kSideLeft asks whether the rectangle has wholly passed the
// right edge, as something entering from the left does on leaving.
bool Camera::IsRectBeyondView(const Rect& rect, int side) const {
  Rect view;
  GetViewRect(view);
  switch (side) {
    case kSideLeft: return rect.x1 > view.x2;
    case kSideRight: return rect.x2 < view.x1;
    case kSideTop: return rect.y1 > view.y2;
    case kSideBottom: return rect.y2 < view.y1;
    default: return false;
  }
}

void Camera::Update() {
  // Taken before the move, so the difference to the new position includes the clamping.
  m_previousPosition = m_position;
  Move();
  ClampToBounds();
  UpdateAttached();
}

void Camera::UpdateVelocity() {
  m_velocity.x = StepVelocityAxis(m_velocity.x, m_acceleration.x, m_velocityMin.x, m_velocityMax.x);
  m_velocity.y = StepVelocityAxis(m_velocity.y, m_acceleration.y, m_velocityMin.y, m_velocityMax.y);
}

void Camera::Move() {
  if (!m_targetMode) {
    UpdateVelocity();
    m_position += m_velocity;
    return;
  }
  // Returning before UpdateVelocity keeps acceleration from building up while the camera rests on
  // its target.
  if (m_position == m_target) return;
  UpdateVelocity();
  if (m_position.x != m_target.x) m_position.x = StepTowards(m_position.x, m_target.x, m_velocity.x);
  if (m_position.y != m_target.y) m_position.y = StepTowards(m_position.y, m_target.y, m_velocity.y);
}

void Camera::ClampToBounds() {
  if (!m_boundsEnabled) return;
  Rect view;
  GetViewRect(view);
  m_bounds.MoveInside(view);
  // The bounds shift the local view rectangle; its top-left corner then becomes the camera
  // position.
  m_position = Vec2Fx(view.x1, view.y1);
}

void Camera::ApplyShake() {
  if (!m_pShake) return;
  m_pShake->Update();
  // Saving the position instead of subtracting the offset later lets RemoveShake restore it
  // exactly. A second ApplyShake without a RemoveShake would save the shaken position.
  m_unshakenPosition = m_position;
  m_shakeApplied = true;
  Vec2Fx offset;
  m_position += m_pShake->GetOffset(offset);
  UpdateAttached();
}

void Camera::RemoveShake() {
  if (!m_pShake || !m_shakeApplied) return;
  m_position = m_unshakenPosition;
  m_shakeApplied = false;
}

void Camera::SetShake(Shake* pShake, bool deleteOld) {
  // Setting the shake already held deletes nothing. With deleteOld false, the old shake is left
  // for the caller to delete.
  if (deleteOld && m_pShake != pShake) delete m_pShake;
  m_pShake = pShake;
}

}  // namespace K2d
