// Render effects: what a sprite draw sets on the device before its vertices go.
#pragma once

#include <cstdint>

#include "runtime/base/vec2.h"

namespace Sp {

class Effect {
 public:
  virtual ~Effect() = default;
  // Sets the render states of one sprite draw; the draw has filled the world matrix.
  virtual void Apply() = 0;

  Mtx43 m_world{};
};

// The sprite states: texture times a constant colour and alpha, blended over
// what is drawn, no depth, no culling.
class EffectDefault : public Effect {
 public:
  void Apply() override;

  std::uint32_t m_colour = 0xFFFFFF;  // 0xRRGGBB
  std::uint8_t m_alpha = 255;
};

}  // namespace Sp
