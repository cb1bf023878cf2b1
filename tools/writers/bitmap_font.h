// A tiny 5x7 bitmap font, so generated pictures and videos can show their own name.
#pragma once

#include <cstdint>
#include <string_view>

namespace Tools {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
inline constexpr int kGlyphAdvance = 6;

// Bits of one row of a glyph, bit 4 the leftmost pixel; unknown characters draw as a box.
std::uint8_t GlyphRow(char c, int row);

// Draws text into an 8-bit plane at (x, y), each font pixel scale x scale, clipped to the plane.
void DrawText8(std::uint8_t* plane, int stride, int width, int height, int x, int y, int scale,
               std::string_view text, std::uint8_t value);

inline int TextWidth(std::string_view text, int scale) {
  return text.empty() ? 0 : (static_cast<int>(text.size()) * kGlyphAdvance - 1) * scale;
}

}  // namespace Tools
