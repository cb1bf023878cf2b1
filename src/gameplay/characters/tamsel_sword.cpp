/*
 * Carries the sword from the heroine to the floor and back again. UpdateState turns spawn into
 * flight, and OnImpact ends the flight on plain floor and tells the SwordDropListener. There the
 * sword waits until it is put in kSwordReturning, when InitState aims it at GetReturnPoint. On
 * arrival UpdateState gives the sword back to the heroine and goes to kSwordDone, whose update
 * kills the object.
 */
#include "gameplay/characters/tamsel_sword.h"

#include <numbers>

#include "engine/k2d/anim_ge.h"
#include "engine/k2d/entity_list.h"
#include "gameplay/characters/sword_drop_listener.h"
#include "gameplay/characters/tamsel.h"
#include "gameplay/characters/tamsel_sequences.h"
#include "gameplay/entities/player_team_link.h"
#include "gameplay/entities/point_distance.h"
#include "gameplay/level/velora_env_main.h"
#include "runtime/base/math.h"
#include "runtime/gamesound/game_sound.h"

namespace {

constexpr std::uint8_t kFloorOnly = 8;
constexpr std::uint32_t kHeroineDepth = 144;

}  // namespace

TamselSword::TamselSword(VeloraEnvMain* pEnv, Fixed x, Fixed y, Angle angle)
    : Projectile(pEnv, Vec2Fx(x, y), angle, kSpeed) {
  SetAnim(new K2d::AnimGe(), true);
  PlayerTeamLink* pTeam = GetPlayerTeamLink();
  const VeloraEntity* pHeroine = pTeam ? pTeam->GetGirl(0) : nullptr;
  SetDrawDepth((pHeroine ? pHeroine->GetDrawDepth() : kHeroineDepth) - 2);
  SetCullable(false);
  SetId(kTypeId);
  SetTipOffset(0);
  SetActive(false);
  ReferenceSound(kLandSound);
}

TamselSword::~TamselSword() = default;

// Follows the girl in play, who need not be the heroine. On false, out is left untouched and the
// caller must not use it.
bool TamselSword::GetReturnPoint(Vec2Fx& out) {
  PlayerTeamLink* pTeam = GetPlayerTeamLink();
  const VeloraEntity* pGirl = pTeam ? pTeam->GetCurrentGirl() : nullptr;
  if (!pGirl) return false;
  out = Vec2Fx(pGirl->GetX(), pGirl->GetY() - kReturnHeight);
  return true;
}

void TamselSword::InitState() {
  switch (GetState()) {
    case kSwordSpawn: SetSequence(&TamselSequences::kSwordSpin, false); break;
    case kSwordFlying:
      ApplyGravity();
      GetVelocity() = GetVelocityFromAngle();
      break;
    case kSwordLying:
      GetVelocity() = Vec2Fx();
      K2d::Entity::GetAcceleration() = Vec2Fx();
      SetSequenceAndAdvance(&TamselSequences::kSwordLying, true, 0);
      GameSound::PlayEffect(kLandSound, 60, 64, 64, 0, kFxOne);
      break;
    case kSwordReturning: {
      // The way back ignores the map, so walls and floors cannot stop the sword; old contacts are
      // cleared along with that.
      GetMapContactFlags() = 0;
      SetActive(false);
      SetMapCollisionEnabled(false);
      Vec2Fx target;
      if (GetReturnPoint(target)) {
        const float dx = static_cast<float>(target.x - GetX()) / kFxOne;
        const float dy = static_cast<float>(target.y - GetY()) / kFxOne;
        // Half a turn is 32768 units. A target straight above gives an angle of -pi/2, so -16384,
        // which is 0xC000 in 16 bits. The step through int32 matters because converting a negative
        // float straight to an unsigned type is undefined.
        const float units = Atan2Float(dy, dx) * 32768.0f / std::numbers::pi_v<float>;
        SetAngle(static_cast<Angle>(static_cast<std::int32_t>(units)));
      }
      K2d::Entity::GetAcceleration() = Vec2Fx();
      GetVelocity() = GetVelocityFromAngle();
      SetSequenceAndAdvance(&TamselSequences::kSwordSpin, true, 0);
      break;
    }
    case kSwordDone: GetVelocity() = Vec2Fx(); break;
    default: break;
  }
}

void TamselSword::UpdateState() {
  if (GetY() > kMapLine) MoveWithCollision();
  switch (GetState()) {
    case kSwordSpawn: SetState(kSwordFlying, true); break;
    case kSwordReturning: {
      Vec2Fx target;
      // A step of 4 px cannot jump over a still target with a 10 px reach. The sword goes to girl
      // 0, even when another girl is in play.
      if (GetReturnPoint(target) && PointDistance(target, GetPosition()) / kFxOne < kArrivalReach / kFxOne) {
        PlayerTeamLink* pTeam = GetPlayerTeamLink();
        if (Tamsel* pHeroine = dynamic_cast<Tamsel*>(pTeam ? pTeam->GetGirl(0) : nullptr)) {
          pHeroine->SetSwordLost(false);
        }
        SetState(kSwordDone, false);
      }
      break;
    }
    case kSwordDone: Kill(); break;
    default: break;
  }
}

void TamselSword::GetCollisionBox(K2d::CollisionBox& out, int boxId) const {
  K2d::EntityAnim::GetCollisionBox(out, boxId);
}

void TamselSword::OnImpact() {
  const std::uint8_t state = GetState();
  const bool falling = GetPreviousPosition().y < GetY();
  // The contact flags are compared for equality, not tested for a bit: a floor touched together
  // with anything else does not count as a landing.
  if (falling && state != kSwordReturning && state != kSwordLying && state != kSwordDone &&
      GetMapContactFlags() == kFloorOnly) {
    // Goes back to the position before the contact, and does so before the listener is told, so
    // that it receives the resting point.
    SetPosition(GetPreviousPosition());
    SetState(kSwordLying, true);
    VeloraEnvMain* pEnv = GetVeloraEnv();
    if (!pEnv) return;
    K2d::EntityList::Walker walk(pEnv->GetObjectList());
    while (K2d::Entity* pEntity = walk.Next()) {
      if (pEntity->GetId() != SwordDropListener::kListenerType) continue;
      // No prince in this level: the sword just lies there.
      if (auto* pListener = dynamic_cast<SwordDropListener*>(pEntity)) pListener->NotifySwordDropped(GetX(), GetY());
      return;
    }
    return;
  }
  // Stopped against a wall or on the way up: it stays where it stopped.
  if (state != kSwordReturning && state != kSwordLying && state != kSwordDone) K2d::Entity::GetAcceleration() = Vec2Fx();
}
