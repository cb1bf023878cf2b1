/*
 * Scales a float pixel distance by 4096: offsets of 3 and 4 pixels give 20480.
 */
#include "gameplay/entities/point_distance.h"

#include <cmath>

Fixed PointDistance(const Vec2Fx& a, const Vec2Fx& b) {
  const float dx = FxToFloat(a.x) - FxToFloat(b.x);
  const float dy = FxToFloat(a.y) - FxToFloat(b.y);
  const float pixels = std::sqrt(dx * dx + dy * dy);
  return static_cast<Fixed>(std::lround(static_cast<double>(pixels) * 4096.0));
}
