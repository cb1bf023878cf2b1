// A continuous cloud of sparkles in one of four colours; never alive on its own,
// it lives exactly as long as its holder keeps it.
#pragma once

#include <cstdint>

#include "gameplay/effects/effect_particle_base.h"

class EffectSparkle : public EffectParticleBase {
 public:
  static constexpr std::uint8_t kColourCount = 4;
  // colour 0..3; any other is fatal.
  EffectSparkle(EffectList* pList, const Vec2Fx& position, std::uint8_t colour);
};

// The sparkle colour of a sparkle object type (65, 66, 68, 69); fatal for any other.
std::uint8_t SparkleColourForType(std::uint32_t sparkleType);
