// 20.12 fixed point and 16-bit angles: the world's numbers. The rounding here
// decides where objects end up pixel for pixel, so it is exact by design.
#pragma once

#include <cstdint>

using Fixed = std::int32_t;
using Angle = std::uint16_t;

inline constexpr int kFxShift = 12;
inline constexpr Fixed kFxOne = 1 << kFxShift;
inline constexpr Fixed kFxHalf = kFxOne / 2;
inline constexpr double kAngleUnitsPerRadian = 10430.378350470453;  // 65536 / 2pi

constexpr Fixed IntToFx(int value) { return static_cast<Fixed>(static_cast<std::uint32_t>(value) << kFxShift); }

// (a * b + 2048) >> 12 in 64 bits; the arithmetic shift rounds a half towards +inf.
constexpr Fixed FxMul(Fixed a, Fixed b) {
  return static_cast<Fixed>((static_cast<std::int64_t>(a) * b + kFxHalf) >> kFxShift);
}

// Greatest integer strictly below value / 4096: the exclusive far edge in pixels.
constexpr int FxToIntBelow(Fixed value) {
  // ceil(v / 4096) - 1, with the shift rounding towards -inf.
  return static_cast<int>((static_cast<std::int64_t>(value) + kFxOne - 1) >> kFxShift) - 1;
}

constexpr int FxToPixelFloor(Fixed value) { return value >> kFxShift; }
constexpr float FxToFloat(Fixed value) { return static_cast<float>(value / 4096.0); }

float AngleToRadians(Angle angle);
// Sine and cosine scaled to 20.12, rounded half away from zero.
Fixed FxSin(Angle angle);
Fixed FxCos(Angle angle);
