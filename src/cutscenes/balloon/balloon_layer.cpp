/*
 * Flies a picture layer from waypoint to waypoint and ties the level's camera, girls and rider to
 * it. UpdateScroll is the per-frame path: it sets the camera window, checks the girls, steers and
 * moves unless frozen, then ticks and draws the rider and shifts the picture to match. These steps
 * share m_position, so the rider and the picture stay together as it changes.
 */
#include "cutscenes/balloon/balloon_layer.h"

#include <cmath>

#include "cutscenes/actors/actor_edrik.h"
#include "engine/k2d/camera.h"
#include "gameplay/characters/girl.h"
#include "gameplay/characters/velora_player.h"
#include "gameplay/entities/point_distance.h"
#include "gameplay/level/level_world_link.h"
#include "gameplay/level/velora_env_main.h"
#include "runtime/base/assert.h"
#include "runtime/base/fixed.h"

namespace {

constexpr std::int32_t kStartDepth = -62 * kFxOne;
constexpr std::int32_t kTravelDepth = -255 * kFxOne;
constexpr Fixed kWindowLeft = 325 * kFxOne;
constexpr Fixed kWindowRight = 100 * kFxOne;
constexpr Fixed kWindowBelow = 500 * kFxOne;
// The pending blocked-axis bit that puts x back to the previous frame's.
constexpr std::uint8_t kHoldBackAxis = 2;

std::int32_t RoundHalfAway(double value) { return static_cast<std::int32_t>(std::lround(value)); }

}  // namespace

BalloonLayer::BalloonLayer(VeloraEnvMain* pEnv) : m_pEnv(pEnv) {
  const VeloraEnvMain* e = pEnv;
  Assert(e);
  // The palette handle ignores its name and stays empty.
  Init(kFileName, K2d::LayerPalette(), kSize);
}

BalloonLayer::~BalloonLayer() {
  // CreateActor took the rider out of the object list, so the layer is its owner and must free it.
  delete m_pRider;
  m_pRider = nullptr;
}

LevelBalloonLayer* BalloonLayer::Make(VeloraEnvMain& env) { return new BalloonLayer(&env); }

std::uint32_t BalloonLayer::RiderDepth() const {
  // The override value is negative while travelling, so a depth of -255 px gives the rider 255 + 1
  // = 256.
  return static_cast<std::uint32_t>(-(GetDepthOverrideValue() / kFxOne) + 1);
}

void BalloonLayer::CreateActor() {
  if (m_pRider != nullptr) return;
  m_pRider = new ActorEdrik(m_pEnv);
  // The layer ticks and draws its rider, the level's lists do not.
  m_pEnv->GetObjectList().Remove(m_pRider);
  m_pRider->SetPosition(m_position);
  m_pRider->SetDrawDepth(RiderDepth());
  m_pRider->SetGravityEnabled(false);
  m_pRider->SetMapCollisionEnabled(false);
  m_pRider->SetSolidCollisionEnabled(false);
  m_pRider->SetState(ActorEdrik::kStateBalloon, false);
}

void BalloonLayer::HoldCamera() {
  if (m_cameraFree) return;
  // With the balloon at (1000, 400) px the window runs from x 675 to 1100 and from y 0 to 900.
  m_cameraWindow = K2d::Rect(m_position.x - kWindowLeft, 0, m_position.x + kWindowRight, m_position.y + kWindowBelow);
  if (K2d::Camera* pCamera = m_pEnv->GetCamera()) pCamera->SetBounds(m_cameraWindow, pCamera->GetBoundsClampFlag());
}

void BalloonLayer::HoldGirlsBack() {
  VeloraPlayer* pTeam = VeloraPlayer::GetInstance();
  Girl* pGirl = pTeam != nullptr ? pTeam->GetCurrentGirl() : nullptr;
  Girl* pCat = pTeam != nullptr && pTeam->IsNibbetOut() ? pTeam->GetNibbet() : nullptr;
  Girl* pActive = pCat != nullptr ? pCat : pGirl;
  // Measured on whoever is ahead, but the current girl is the one held.
  if (pActive != nullptr && pGirl != nullptr && pActive->GetPosition().x > m_position.x + kAheadLimit) {
    pGirl->GetPendingAxisBits() = kHoldBackAxis;
  }
  // At balloon x 1000 px the limit is 655; either one left of it is enough to restart.
  const Fixed behind = m_position.x - kBehindLimit;
  const bool girlBehind = pGirl != nullptr && pGirl->GetPosition().x < behind;
  const bool catBehind = pCat != nullptr && pCat->GetPosition().x < behind;
  if (girlBehind || catBehind) {
    if (LevelWorldLink* pWorld = GetLevelWorldLink()) pWorld->Restart();
  }
}

bool BalloonLayer::FindWaypoint(std::uint16_t index, Vec2Fx& out) const {
  for (const SceneObject& record : m_pEnv->GetSceneRecords()) {
    if (record.GetType() == kWaypointType && record.GetData0() == index) {
      out = Vec2Fx(record.GetX() * kFxOne, record.GetY() * kFxOne);
      return true;
    }
  }
  return false;
}

void BalloonLayer::Steer() {
  if (!m_arrived) {
    // The velocity holds for the frame of arrival: no frame at rest at a waypoint.
    if (PointDistance(m_position, m_target) < kArriveDistance) m_arrived = 1;
    return;
  }
  m_velocity = Vec2Fx();
  // The index starts at 0 and m_arrived at 1, so the first call looks up waypoint 1.
  ++m_waypointIndex;
  if (!FindWaypoint(m_waypointIndex, m_target)) {
    // No record with that number ends the route: the balloon stays put with zero velocity.
    m_frozen = 1;
    return;
  }
  SetDepthOverrideValue(kTravelDepth);
  const double dx = static_cast<double>(m_target.x - m_position.x) / kFxOne;
  const double dy = static_cast<double>(m_target.y - m_position.y) / kFxOne;
  const auto angle = static_cast<std::int32_t>(std::atan2(static_cast<float>(dy), static_cast<float>(dx)) *
                                               (32768.0f / 3.14159265f));
  // The angle was cut to whole steps of 65536 a turn; a target straight to the right gives angle
  // 0, cosine 4096 and a velocity of (1228, 0).
  const double radians = static_cast<double>(angle) * 3.14159265358979323846 / 32768.0;
  // In double, not FxCos and FxSin: their float rounding differs at a few angles.
  const Fixed cosine = RoundHalfAway(std::cos(radians) * kFxOne);
  const Fixed sine = RoundHalfAway(std::sin(radians) * kFxOne);
  m_velocity = Vec2Fx(FxMul(cosine, kSpeed), FxMul(sine, kSpeed));
  m_arrived = 0;
}

void BalloonLayer::UpdateScroll(const K2d::Camera& camera) {
  // Both holds run while frozen too and use the position from before this frame's move.
  HoldCamera();
  HoldGirlsBack();
  if (!m_frozen) {
    Steer();
    m_position += m_velocity;
  }
  if (m_pRider != nullptr) {
    m_pRider->SetPosition(m_position);
    m_pRider->SetDrawDepth(RiderDepth());
    m_pRider->Tick();
    m_pRider->Draw(camera.GetPosition());
  }
  // At the picture's own place, (125, 370) px, the offset is 0; at x 225 it is -100 px.
  SetOffset(Vec2Fx(kPictureX - m_position.x, kPictureY - m_position.y));
  K2d::LayerGe::UpdateScroll(camera);
}
