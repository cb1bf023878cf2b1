/*
 * Runs the state machine's tick: a requested state is entered before it is updated and counted.
 */
#include "engine/e2d/entity.h"

namespace E2d {

void Entity::ApplyStateChange() {
  if (m_reEnter == 0 && m_nextState == m_currentState) return;
  InitState();
  m_currentState = m_nextState;
  m_reEnter = 0;
  m_framesInState = 0;
}

void Entity::Tick() {
  ApplyStateChange();
  UpdateState();
  ++m_framesInState;
}

}  // namespace E2d
