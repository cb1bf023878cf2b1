/*
 * Shared behaviour for scripted actors: a scene sets a state number, EnterScriptedState turns it
 * into a sequence, a facing and a horizontal speed, and UpdateCommonState then moves the actor and
 * handles the two states with a follow-up.
 */
#include "cutscenes/actors/cs_actor.h"

#include "engine/k2d/env.h"
#include "gameplay/level/velora_env_main.h"

CSActor::CSActor(VeloraEnvMain* pEnv, VeloraSP* pSpawnPoint) : VeloraEntity(pEnv, pSpawnPoint) {
  if (pEnv) pEnv->GetObjectList().Add(this);
  SetCullable(false);
  SetDrawDepth(kDrawDepth);
}

CSActor::~CSActor() = default;

void CSActor::Move() { K2d::Entity::Move(); }

void CSActor::OnCulled() { Kill(); }

void CSActor::Kill() {
  // An actor without an environment is left as it is.
  if (K2d::Env* pEnv = GetEnv()) pEnv->KillEntity(this);
}

void CSActor::EnterStand(const K2d::AnimSpec& stand) {
  GetVelocity().x = 0;
  SetSequenceAndAdvance(&stand, true, 0);
}

void CSActor::EnterWalk(bool left, Fixed speed, const K2d::AnimSpec& walk) {
  if (left) {
    if (!IsFacingLeft()) FaceLeft();
    GetVelocity().x = -speed;
  } else {
    if (!IsFacingRight()) FaceRight();
    GetVelocity().x = speed;
  }
  SetSequence(&walk, true);
}

bool CSActor::EnterScriptedState(const K2d::AnimSpec& stand, const K2d::AnimSpec& walk, Fixed walkSpeed) {
  switch (GetState()) {
    case kStateStand: EnterStand(stand); return true;
    case kStateWalkLeft: EnterWalk(true, walkSpeed, walk); return true;
    case kStateWalkRight: EnterWalk(false, walkSpeed, walk); return true;
    default: return false;
  }
}

void CSActor::UpdateCommonState() {
  // The move comes before the state check, so an actor in state 15 still moves once in the frame
  // that removes it.
  MoveWithCollision();
  switch (GetState()) {
    case 1: SetState(kStateIdle, true); break;
    case kStateRemove: Kill(); break;
    default: break;
  }
}
