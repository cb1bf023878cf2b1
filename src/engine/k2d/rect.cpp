/*
 * Moves, scales and turns fixed-point rects in place. Each axis is handled by itself except in
 * rotation, which mixes both.
 */
#include "engine/k2d/rect.h"

#include <algorithm>

namespace K2d {
namespace {

void MoveAxisInside(Fixed boundsLow, Fixed boundsHigh, Fixed& low, Fixed& high) {
  // Negated in 64 bits, because the lowest 32-bit value has no 32-bit negative.
  const Fixed width = Rect::Wrap(high, -static_cast<std::int64_t>(low));
  const bool wider = static_cast<std::int64_t>(width) > static_cast<std::int64_t>(boundsHigh) - boundsLow;
  // A rect wider than the bounds always starts at their near edge; tested on the far
  // edge it would flip from one edge to the other as it moves.
  if (low < boundsLow || wider) {
    // In bounds 0..100, a rect 90..250 becomes 0..160, while 90..120 takes the other branch and
    // becomes 70..100.
    low = boundsLow;
    high = Rect::Wrap(low, width);
  } else if (high > boundsHigh) {
    high = boundsHigh;
    low = Rect::Wrap(high, -static_cast<std::int64_t>(width));
  }
}

// Value 30 about centre 10 at scale 1.5 gives 10 + 20 * 1.5 = 40.
Fixed ScaleCoordinate(Fixed value, Fixed centre, Fixed scale) {
  const Fixed offset = Rect::Wrap(value, -static_cast<std::int64_t>(centre));
  return Rect::Wrap(centre, FxMul(offset, scale));
}

}  // namespace

void Rect::MoveInside(Rect& r) const {
  MoveAxisInside(x1, x2, r.x1, r.x2);
  MoveAxisInside(y1, y2, r.y1, r.y2);
}

void Rect::Translate(const Vec2Fx& v) {
  x1 = Wrap(x1, v.x);
  x2 = Wrap(x2, v.x);
  y1 = Wrap(y1, v.y);
  y2 = Wrap(y2, v.y);
}

void Rect::ScaleAbout(const Vec2Fx& scale, const Vec2Fx& centre) {
  x1 = ScaleCoordinate(x1, centre.x, scale.x);
  x2 = ScaleCoordinate(x2, centre.x, scale.x);
  y1 = ScaleCoordinate(y1, centre.y, scale.y);
  y2 = ScaleCoordinate(y2, centre.y, scale.y);
}

// The result is the upright box around the turned corners, so it can grow: a 2 by 2 square turned
// by 45 degrees becomes about 2.83 wide, and turning back does not restore it.
void Rect::RotateAbout(Angle angle, const Vec2Fx& centre) {
  if (angle == 0) return;
  const Fixed c = FxCos(angle);
  const Fixed s = FxSin(angle);
  const MtxFx22 rotation{c, s, static_cast<Fixed>(-s), c};
  const Vec2Fx corners[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
  // Starting from the opposite extremes lets the first corner set both limits.
  Vec2Fx lo{0x7FFFFFFF, 0x7FFFFFFF};
  Vec2Fx hi{static_cast<Fixed>(0x80000000u), static_cast<Fixed>(0x80000000u)};
  for (const Vec2Fx& corner : corners) {
    Vec2Fx relative;
    Vec2Fx::Sub(corner, centre, relative);
    Vec2Fx turned;
    MtxFx22::ApplyToVec(relative, rotation, turned);
    lo = Vec2Fx(std::min(lo.x, turned.x), std::min(lo.y, turned.y));
    hi = Vec2Fx(std::max(hi.x, turned.x), std::max(hi.y, turned.y));
  }
  *this = Rect(lo, hi);
  // The corners were turned relative to the centre, so the box is moved back.
  Translate(centre);
}

}  // namespace K2d
