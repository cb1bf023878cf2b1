#pragma once

namespace Math {
// A negative argument is a programming error.
float Sqrt(float in);
}  // namespace Math

float SqrtFloat(float x);
constexpr bool IsValidPaletteRow(int row) { return row >= 0 && row < 16; }
