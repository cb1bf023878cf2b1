#include "engine/k2d/entity.h"

#include "engine/collision/rotated_box_overlap.h"
#include "engine/k2d/entity_list.h"
#include "engine/k2d/env.h"
#include "engine/k2d/spawn_point.h"
#include "runtime/base/assert.h"

namespace K2d {

Entity::Entity(Env* pEnv) : m_pEnv(pEnv) {}

Entity::~Entity() {
  // An entity deleted while a list still holds it (a destructor that killed its own
  // object, a list torn down by hand) leaves no dangling link behind.
  if (m_pEntityList) m_pEntityList->Remove(this);
}

void Entity::Tick() {
  ApplyStateChange();
  Move();
  UpdateState();
  CountFrameInState();
}

void Entity::ApplyStateChange() {
  if (m_reEnter == 0 && m_enteredState == m_requestedState) return;
  // The hook still sees the state it leaves; a request it makes is entered without a hook of its own.
  InitState();
  m_enteredState = m_requestedState;
  m_reEnter = 0;
  m_framesInState = 0;
}

void Entity::Move() {
  m_previousPosition = m_position;
  m_velocity.x = StepVelocityAxis(m_velocity.x, m_acceleration.x, m_minVelocity.x, m_maxVelocity.x);
  m_velocity.y = StepVelocityAxis(m_velocity.y, m_acceleration.y, m_minVelocity.y, m_maxVelocity.y);
  m_position += m_velocity;
}

void Entity::DrawMain(const Vec2Fx& cameraPosition) {
  const int engine = GetDrawEngine();
  if (engine == kDrawEngineMain || engine == kDrawEngineBoth) Draw(cameraPosition);
}

void Entity::DrawSub(const Vec2Fx& cameraPosition) {
  const int engine = GetDrawEngine();
  if (engine == kDrawEngineSub || engine == kDrawEngineBoth) Draw(cameraPosition);
}

void Entity::Kill() {
  Assert(m_pEnv);
  m_pEnv->KillEntity(this);
}

void Entity::OnKilled() {
  if (m_pSpawnPoint) m_pSpawnPoint->OnEntityKilled();
}

void Entity::GetCollisionBox(CollisionBox& out, int boxId) const {
  (void)boxId;
  out = CollisionBox();
}

bool Entity::TestCollision(int boxId, const CollisionBox& other) const {
  CollisionBox box;
  GetCollisionBox(box, boxId);
  return CollisionBoxesOverlap(other, box);
}

bool Entity::TestRotatedCollision(int boxId, const CollisionBox& other) const {
  CollisionBox box;
  GetCollisionBox(box, boxId);
  return RotatedBoxOverlapsBox(box, other);
}

}  // namespace K2d
