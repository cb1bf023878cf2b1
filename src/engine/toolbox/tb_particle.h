// One particle of a ToolBox pool; a life of 0 marks a free slot.
#pragma once

#include <cstdint>

#include "runtime/base/vec2.h"

namespace ToolBox {

struct Particle {
  Vec2 position{0.0f, 0.0f};  // pixels, relative to the draw offset
  Vec2 velocity{0.0f, 0.0f};
  std::uint16_t rotation = 0;  // degrees
  std::int16_t spin = 0;
  Vec2 scale{0.0f, 0.0f};
  Vec2 scaleSpeed{0.0f, 0.0f};
  std::uint16_t age = 0;
  std::uint16_t life = 0;
  std::int16_t depth = 0;
  std::uint8_t frame = 0;
  std::uint8_t frameTick = 0;
  std::uint8_t alpha = 0;
  std::uint8_t alphaFraction = 0;  // 1/256 steps below the alpha
  float alphaSpeed = 0.0f;
  std::uint32_t color = 0;
};

}  // namespace ToolBox
