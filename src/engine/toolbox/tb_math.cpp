/*
 * Maps one shared random draw linearly onto a range of floats.
 */
#include "engine/toolbox/tb_math.h"

#include "runtime/base/random.h"

namespace TBMath {

float RandomFloatRange(float a, float b) {
  return a + (b - a) * static_cast<float>(Math::Random()) / static_cast<float>(Math::kRandMax);
}

}  // namespace TBMath
