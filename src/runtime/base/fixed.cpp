/*
 * Takes sine and cosine in float and scales them to 20.12: FxSin(16384), a quarter turn, is 4096.
 */
#include "runtime/base/fixed.h"

#include <cmath>

namespace {

Fixed ToFixedRounded(float value) {
  const float scaled = value * 4096.0f;
  // The cast truncates towards zero, so the half goes on the value's own side: -2.5 becomes -3.
  return static_cast<Fixed>(scaled > 0.0f ? scaled + 0.5f : scaled - 0.5f);
}

}  // namespace

float AngleToRadians(Angle angle) { return static_cast<float>(angle / kAngleUnitsPerRadian); }

Fixed FxSin(Angle angle) { return ToFixedRounded(std::sin(AngleToRadians(angle))); }

Fixed FxCos(Angle angle) { return ToFixedRounded(std::cos(AngleToRadians(angle))); }
