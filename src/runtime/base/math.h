#pragma once

#include <cstdint>

namespace Math {
// A negative argument is a programming error.
float Sqrt(float in);
}  // namespace Math

float SqrtFloat(float x);
// The double-precision arc tangent of y / x rounded to float: radians, -pi..pi.
float Atan2Float(float y, float x);
// Square root of a 20.12 value, in float, rounded half away from zero; a negative value gives 0.
std::int32_t FxSqrt(std::int32_t value);
constexpr bool IsValidPaletteRow(int row) { return row >= 0 && row < 16; }
