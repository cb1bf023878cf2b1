// Fixed-point vector and 2x2 matrix of world positions, velocities and rotations.
#pragma once

#include "runtime/base/fixed.h"
#include "runtime/base/vec2.h"

struct Vec2Fx {
  Fixed x = 0;
  Fixed y = 0;

  constexpr Vec2Fx() = default;
  constexpr Vec2Fx(Fixed xValue, Fixed yValue) : x(xValue), y(yValue) {}

  // Wrapping 32-bit arithmetic, as the world's integer maths has always had.
  constexpr Vec2Fx& operator+=(const Vec2Fx& o) {
    x = static_cast<Fixed>(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(o.x));
    y = static_cast<Fixed>(static_cast<std::uint32_t>(y) + static_cast<std::uint32_t>(o.y));
    return *this;
  }
  constexpr Vec2Fx& operator-=(const Vec2Fx& o) {
    x = static_cast<Fixed>(static_cast<std::uint32_t>(x) - static_cast<std::uint32_t>(o.x));
    y = static_cast<Fixed>(static_cast<std::uint32_t>(y) - static_cast<std::uint32_t>(o.y));
    return *this;
  }
  constexpr bool operator==(const Vec2Fx& o) const { return x == o.x && y == o.y; }

  static constexpr void Add(const Vec2Fx& a, const Vec2Fx& b, Vec2Fx& out) { out = a; out += b; }
  static constexpr void Sub(const Vec2Fx& a, const Vec2Fx& b, Vec2Fx& out) { out = a; out -= b; }
  static constexpr void Negated(const Vec2Fx& v, Vec2Fx& out) { out = Vec2Fx(); out -= v; }
  static constexpr void Scale(const Vec2Fx& v, Fixed s, Vec2Fx& out) { out = Vec2Fx(FxMul(v.x, s), FxMul(v.y, s)); }
  static Vec2Fx Rotate(const Vec2Fx& v, Angle angle);
  // v over its length, in float from the pixel values, rounded half away from zero;
  // the zero vector stays zero.
  static void Normalized(const Vec2Fx& v, Vec2Fx& out);

  constexpr Vec2 ToVec2() const {
    return Vec2(static_cast<float>(x / 4096.0), static_cast<float>(y / 4096.0));
  }
  static constexpr void ToPixelFloor(const Vec2Fx& v, int& px, int& py) {
    px = FxToPixelFloor(v.x);
    py = FxToPixelFloor(v.y);
  }
  // The far corner of a rectangle whose far corner is exclusive.
  static constexpr void ToPixelBelow(const Vec2Fx& v, int& px, int& py) {
    px = FxToIntBelow(v.x);
    py = FxToIntBelow(v.y);
  }

  static const Vec2Fx kZero;
  static const Vec2Fx kOne;
  static const Vec2Fx kMax;
  static const Vec2Fx kMin;
};

inline constexpr Vec2Fx Vec2Fx::kZero{0, 0};
inline constexpr Vec2Fx Vec2Fx::kOne{kFxOne, kFxOne};
inline constexpr Vec2Fx Vec2Fx::kMax{0x7FFFFFFF, 0x7FFFFFFF};
inline constexpr Vec2Fx Vec2Fx::kMin{static_cast<Fixed>(0x80000000u), static_cast<Fixed>(0x80000000u)};

// Row-major; row vectors are multiplied from the left.
struct MtxFx22 {
  Fixed m00 = kFxOne, m01 = 0, m10 = 0, m11 = kFxOne;

  void SetIdentity() { *this = MtxFx22(); }
  static void SetRotation(MtxFx22* pDst, Fixed sin, Fixed cos);
  // Each term is rounded on its own, as the world always has.
  static constexpr void ApplyToVec(const Vec2Fx& v, const MtxFx22& m, Vec2Fx& out) {
    const Vec2Fx in = v;
    out.x = FxMul(in.x, m.m00) + FxMul(in.y, m.m10);
    out.y = FxMul(in.x, m.m01) + FxMul(in.y, m.m11);
  }
};
