#include "runtime/base/math.h"

#include <cmath>

#include "runtime/base/assert.h"
#include "runtime/base/vec2fx.h"

namespace Math {

float Sqrt(float in) {
  Assert(in >= 0);
  return std::sqrt(in);
}

}  // namespace Math

float SqrtFloat(float x) { return std::sqrt(x); }

namespace {
// Add a half to a non-negative value, take it from a negative one, truncate.
std::int32_t RoundHalfAway(float value) {
  return static_cast<std::int32_t>(value >= 0.0f ? value + 0.5f : value - 0.5f);
}
}  // namespace

float Atan2Float(float y, float x) { return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x))); }

std::int32_t FxSqrt(std::int32_t value) {
  // The square root of a negative would be a NaN turned into an integer.
  if (value <= 0) return 0;
  return RoundHalfAway(SqrtFloat(static_cast<float>(value) / 4096.0f) * 4096.0f);
}

void Vec2Fx::Normalized(const Vec2Fx& v, Vec2Fx& out) {
  const float x = static_cast<float>(v.x) / 4096.0f;
  const float y = static_cast<float>(v.y) / 4096.0f;
  const float length = SqrtFloat(x * x + y * y);
  // No direction to keep: dividing by 0 would turn a NaN into an integer.
  if (!(length > 0.0f)) {
    out = Vec2Fx::kZero;
    return;
  }
  out = Vec2Fx(RoundHalfAway(x / length * 4096.0f), RoundHalfAway(y / length * 4096.0f));
}

Vec2Fx Vec2Fx::Rotate(const Vec2Fx& v, Angle angle) {
  MtxFx22 m;
  MtxFx22::SetRotation(&m, FxSin(angle), FxCos(angle));
  Vec2Fx out;
  MtxFx22::ApplyToVec(v, m, out);
  return out;
}

void MtxFx22::SetRotation(MtxFx22* pDst, Fixed sin, Fixed cos) {
  Assert(pDst);
  pDst->m00 = cos;
  pDst->m01 = sin;
  pDst->m10 = -sin;
  pDst->m11 = cos;
}
