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
