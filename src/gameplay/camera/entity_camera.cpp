/*
 * Moves the level camera after the girl, the cat or a pan point. The public calls only choose a
 * target and a mode, some also placing the view at once; Move then does the work each time by
 * mode, through Glide for straight travel and FollowVertically for normal play. A return to a
 * character runs from an optional hold to a glide to a follow mode. While the glide runs, the
 * player's input may be locked, and Glide releases it on arrival.
 */
#include "gameplay/camera/entity_camera.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/k2d/entity.h"
#include "gameplay/entities/player_team_link.h"
#include "gameplay/entities/velora_entity.h"
#include "runtime/flow/game_flow.h"

namespace {

constexpr Fixed kOnePixel = kFxOne;
constexpr Fixed kDeadZone = 48 * kFxOne;
constexpr Fixed kFastZone = 72 * kFxOne;
constexpr Fixed kFollowStep = 6 * kFxOne;
constexpr Fixed kCrouchDrop = 24 * kFxOne;
constexpr Fixed kActiveMargin = 64 * kFxOne;

// (a x 4096) / b in 64 bits, truncated toward zero.
Fixed FxQuotient(Fixed a, Fixed b) {
  // Widened before the multiplication, which would overflow 32 bits. The divisor must not be zero.
  // 24 pixels over 72 gives 1365, about a third of 4096.
  return static_cast<Fixed>((static_cast<std::int64_t>(a) * kFxOne) / b);
}

// Works in doubles because the squares do not fit in 32 bits: 100 pixels is already 409600 units.
Fixed PointDistance(const Vec2Fx& a, const Vec2Fx& b) {
  const double dx = static_cast<double>(a.x) - b.x;
  const double dy = static_cast<double>(a.y) - b.y;
  return static_cast<Fixed>(std::sqrt(dx * dx + dy * dy));
}

bool LowersTheView(std::uint8_t state) {
  return state == 32 || state == 33 || state == 35 || state == 37 || state == 38;
}

// Without a team there is no girl, no cat and nothing to lock.
K2d::Entity* CurrentGirl() {
  PlayerTeamLink* pTeam = GetPlayerTeamLink();
  return pTeam != nullptr ? pTeam->GetCurrentGirl() : nullptr;
}

// The team hands out its cat only while it is out, which is all the camera follows.
K2d::Entity* OutCat() {
  PlayerTeamLink* pTeam = GetPlayerTeamLink();
  return pTeam != nullptr ? pTeam->GetOutCat() : nullptr;
}

K2d::Entity* ActiveCharacter() {
  PlayerTeamLink* pTeam = GetPlayerTeamLink();
  return pTeam != nullptr ? pTeam->GetActiveCharacter() : nullptr;
}

void SetActiveInputLocked(bool locked) {
  PlayerTeamLink* pTeam = GetPlayerTeamLink();
  if (pTeam == nullptr) return;
  if (VeloraEntity* pActive = pTeam->GetActiveCharacter()) pTeam->SetInputLocked(*pActive, locked);
}

}  // namespace

// Added to a target's position to get the view's top left corner: the target sits in the middle
// across and kFollowDepth below the top.
Vec2Fx EntityCamera::StandardOffset() {
  return Vec2Fx(-K2d::GetHalfScreenWidth(), -kFollowDepth);
}

// Does not check m_locked; the callers do. A null target is accepted, and Move then leaves the
// follow work undone.
void EntityCamera::Follow(K2d::Entity* pTarget, std::uint8_t mode) {
  m_previousMode = m_mode;
  m_pTargetEntity = pTarget;
  m_offset = StandardOffset();
  m_targetMode = 1;
  m_mode = mode;
}

// With snap the view jumps to the girl now; otherwise Move glides it there over several calls.
void EntityCamera::FollowGirl(bool snap) {
  if (m_locked) return;
  K2d::Entity* pGirl = CurrentGirl();
  Follow(pGirl, snap ? kModeFollowGirl : kModeGlideBack);
  if (snap && pGirl) {
    m_position = pGirl->GetPosition();
    m_position += m_offset;
  }
}

void EntityCamera::FollowActiveCharacter(bool snap) {
  if (m_locked) return;
  K2d::Entity* pCat = OutCat();
  if (pCat == nullptr) {
    FollowGirl(snap);
    return;
  }
  // The snap uses the girl's follow mode for the cat too, since Move treats both follow modes
  // alike. Without it the view first rests for kHoldTime.
  Follow(pCat, snap ? kModeFollowGirl : kModeHold);
  if (snap) {
    if (pCat) {
      m_position = pCat->GetPosition();
      m_position += m_offset;
    }
  } else {
    m_holdTimer.Set(kHoldTime);
  }
}

void EntityCamera::ReturnToActiveCharacter() {
  if (m_locked) return;
  if (OutCat() != nullptr) {
    FollowActiveCharacter(false);
  } else {
    FollowGirl(false);
  }
}

// The followed entity is kept, and Move needs one even though the pan heads for m_panPoint. On a
// wide screen the speed grows by 1.3, so 4096 becomes 5324.
void EntityCamera::PanToPoint(Fixed x, Fixed y, Fixed speed) {
  if (m_locked) return;
  if (K2d::IsWideScreen()) speed = static_cast<Fixed>(static_cast<float>(speed) * 1.3f);
  m_speed = speed;
  m_previousMode = m_mode;
  m_mode = kModePan;
  m_panPoint = Vec2Fx(x, y);
  m_offset = StandardOffset();
  m_targetMode = 1;
}

// Takes effect at once and also while the camera is locked.
void EntityCamera::SetFixedPoint(Fixed x, Fixed y) {
  m_previousMode = m_mode;
  m_mode = kModeFixed;
  m_position = Vec2Fx(x, y);
  m_position += StandardOffset();
}

void EntityCamera::SetMode(std::uint8_t mode) {
  if (m_locked) return;
  m_previousMode = m_mode;
  m_mode = mode;
}

// The view grown by 64 pixels on every side, so its left and top may be negative.
void EntityCamera::GetActiveRect(K2d::Rect& out) const {
  out = K2d::Rect(m_position.x - kActiveMargin, m_position.y - kActiveMargin,
                  m_position.x + K2d::GetViewWidth() + kActiveMargin, m_position.y + K2d::kViewHeight + kActiveMargin);
}

void EntityCamera::UnlockActiveInput() { SetActiveInputLocked(false); }

void EntityCamera::Move() {
  if (m_position.x < 0) m_position.x = 0;
  if (m_position.y < 0) m_position.y = 0;
  if (!m_targetMode || !m_pTargetEntity) return;

  Vec2Fx target = m_mode == kModePan ? m_panPoint : m_pTargetEntity->GetPosition();
  target += m_offset;

  switch (m_mode) {
    case kModeOff:
      // Later calls stop at the early return until a follow or a pan sets this again.
      m_targetMode = 0;
      break;
    case kModeGlideBack: {
      m_speed = K2d::IsWideScreen() ? kWideGlideSpeed : kGlideSpeed;
      K2d::Entity* pCat = OutCat();
      if (pCat && pCat->GetState() == kHazardState) {
        // The target point was computed above, so the change to the girl steers the camera from
        // the next Move.
        if (K2d::Entity* pGirl = CurrentGirl()) m_pTargetEntity = pGirl;
      }
      K2d::Entity* pActive = ActiveCharacter();
      if (pActive && !IsVisible(pActive, false) && static_cast<int>(GetCurrentStateNumber()) != kNoInputLockState) {
        // The player cannot steer a character that is out of view; Glide unlocks the input on
        // arrival.
        SetActiveInputLocked(true);
      }
      Glide(target);
      break;
    }
    case kModePan:
      Glide(target);
      break;
    case kModeFollowGirl:
    case kModeFollowCat:
      FollowVertically(target);
      break;
    case kModeHold: {
      m_holdTimer.Tick();
      K2d::Entity* pActive = ActiveCharacter();
      // Hazard ends the wait at once, and the glide begins on the next Move.
      if (pActive && pActive->GetState() == kHazardState) m_holdTimer.Clear();
      if (!m_holdTimer.IsRunning()) m_mode = kModeGlideBack;
      break;
    }
    default:  // fixed, and the modes no caller sets
      break;
  }
}

void EntityCamera::Glide(Vec2Fx target) {
  // Move never lets the position go below zero, so a negative target could not be reached and the
  // glide would not end.
  if (target.x < 0) target.x = 0;
  if (target.y < 0) target.y = 0;
  const bool balloon = m_mode == kModePan && m_pansLeaveBounds;
  if (balloon) {
    m_boundsEnabled = 0;
  } else {
    // Exactly as ClampToBounds places the view, so a room narrower than the view
    // still has a target the position can reach.
    K2d::Rect view(target.x, target.y, K2d::Rect::Wrap(target.x, K2d::GetViewWidth()),
                   K2d::Rect::Wrap(target.y, K2d::kViewHeight));
    m_bounds.MoveInside(view);
    target = Vec2Fx(view.x1, view.y1);
  }

  // Exact equality is enough because the last step below lands precisely on the target. Arrival is
  // therefore noticed one Move after that step, and the zero vector never reaches Normalized.
  if (m_position == target) {
    m_atTarget = 1;
    if (m_mode == kModeGlideBack) {
      m_boundsEnabled = 1;
      const K2d::Entity* pGirl = CurrentGirl();
      const K2d::Entity* pCat = OutCat();
      // Picks the follow mode by whom the camera reached; if it is neither of the two, the glide
      // mode stays.
      if (m_pTargetEntity == pGirl) {
        m_mode = kModeFollowGirl;
      } else if (m_pTargetEntity == pCat) {
        m_mode = kModeFollowCat;
      }
      UnlockActiveInput();
    }
    return;
  }
  m_atTarget = 0;
  Vec2Fx toward = target;
  toward -= m_position;
  Vec2Fx unit;
  Vec2Fx::Normalized(toward, unit);
  m_velocity = Vec2Fx(FxMul(unit.x, m_speed), FxMul(unit.y, m_speed));
  UpdateVelocity();
  m_position += m_velocity;
  // Within one step the view is put on the target, as a full step could overshoot and swing around
  // it for ever.
  if (PointDistance(m_position, target) <= m_speed) {
    m_position = target;
    if (m_mode == kModeGlideBack) UnlockActiveInput();
  }
}

// Sets x directly and eases y, so the view does not jump with every leap. Bounds are switched on
// again here, since a pan may have turned them off.
void EntityCamera::FollowVertically(Vec2Fx target) {
  m_boundsEnabled = 1;
  const K2d::Entity* pGirl = CurrentGirl();
  if (pGirl && LowersTheView(pGirl->GetState())) target.y += kCrouchDrop;
  m_position.x = target.x;
  const K2d::Entity* pActive = ActiveCharacter();
  // In this state x still follows but the height is frozen.
  if (pActive && pActive->GetState() == kHazardState) return;
  const Fixed y = m_position.y;
  const Fixed d = std::abs(target.y - y);
  if (target.y < y) {
    Fixed step = kOnePixel;
    // Upwards, the first 48 pixels of distance give only 1 pixel per call; beyond them the step
    // grows: 84 pixels gives 36 / 72 x 6 = 3.
    if (d > kDeadZone) step = std::max(kOnePixel, FxMul(FxQuotient(d - kDeadZone, kFastZone), kFollowStep));
    m_position.y = std::max(y - step, target.y);
  } else if (target.y > y) {
    // Downwards there is no slow zone: 24 pixels gives 24 / 48 x 6 = 3, and 96 gives 12. The min
    // keeps the view from passing the target.
    const Fixed step = std::max(kOnePixel, FxMul(FxQuotient(d, kDeadZone), kFollowStep));
    m_position.y = std::min(y + step, target.y);
  }
}
