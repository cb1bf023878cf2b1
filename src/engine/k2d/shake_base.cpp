/*
 * Puts the shared state back to an endless, non-random shake with zero offset at tick 0.
 */
#include "engine/k2d/shake_base.h"

namespace Qex {

void ShakeBase::Reset() {
  m_duration = kShakeEndless;
  m_random = 0;
  m_offset = Vec2Fx();
  m_frameCounter = 0;
}

}  // namespace Qex
