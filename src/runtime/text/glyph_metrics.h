// What the text layout needs of a font: the advance of one character. The cached
// font answers it; layout tests and the fuzz target use fixed widths.
#pragma once

#include <cstdint>

class GlyphMetrics {
 public:
  virtual ~GlyphMetrics() = default;
  // Advance of the character in pixels, kerned against glyph 0.
  virtual float GetCharWidth(std::uint32_t codePoint) = 0;
};
