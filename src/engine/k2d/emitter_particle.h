// One record of an emitter's particle pool; a life of 0 marks it free.
#pragma once

#include <cstdint>

#include "runtime/base/vec2fx.h"

struct EmitterParticle {
  Vec2Fx position;
  Vec2Fx velocity;
  std::uint16_t angle = 0;  // 65536 = one turn
  std::int16_t angularVelocity = 0;
  Vec2Fx scale;  // 4096 = 1.0
  Vec2Fx scaleVelocity;
  std::uint16_t age = 0;
  std::uint16_t life = 0;
  std::uint8_t depth = 0;
  std::uint8_t frame = 0;
  std::uint8_t frameTick = 0;
};
