// An axis-aligned rectangle of two 20.12 corners; every test includes both edges.
#pragma once

#include "runtime/base/fixed.h"
#include "runtime/base/vec2fx.h"

namespace K2d {

struct Rect {
  Fixed x1 = 0;  // minimum corner
  Fixed y1 = 0;
  Fixed x2 = 0;  // maximum corner
  Fixed y2 = 0;

  constexpr Rect() = default;
  constexpr Rect(const Vec2Fx& min, const Vec2Fx& max) : x1(min.x), y1(min.y), x2(max.x), y2(max.y) {}
  constexpr Rect(Fixed left, Fixed top, Fixed right, Fixed bottom) : x1(left), y1(top), x2(right), y2(bottom) {}

  constexpr void SetToPoint(const Vec2Fx& p) {
    x1 = x2 = p.x;
    y1 = y2 = p.y;
  }
  constexpr bool ContainsPoint(const Vec2Fx& p) const { return x1 <= p.x && p.x <= x2 && y1 <= p.y && p.y <= y2; }
  constexpr Fixed GetWidth() const { return Wrap(x2, -static_cast<std::int64_t>(x1)); }
  constexpr Fixed GetHeight() const { return Wrap(y2, -static_cast<std::int64_t>(y1)); }
  constexpr bool Intersects(const Rect& o) const { return !(x1 > o.x2 || y1 > o.y2 || x2 < o.x1 || y2 < o.y1); }

  // Moves r, keeping its size, to lie inside this rect; a larger r starts at the near edge.
  void MoveInside(Rect& r) const;
  void Translate(const Vec2Fx& v);
  void ScaleAbout(const Vec2Fx& scale, const Vec2Fx& centre);
  void RotateAbout(Angle angle, const Vec2Fx& centre);

  constexpr bool operator==(const Rect&) const = default;

  // 32-bit wrapping sum, as Vec2Fx adds.
  static constexpr Fixed Wrap(Fixed a, std::int64_t b) {
    return static_cast<Fixed>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
  }
};

}  // namespace K2d
