// Measuring and wrapping UTF-8 texts for the dialogue boxes and the menus.
#pragma once

#include <cstdint>

#include "runtime/text/glyph_metrics.h"
#include "runtime/text/text_reader.h"

struct TextLine {
  const char* start;
  std::uint32_t count;  // code points, each of a replacement counted
};

struct WrapResult {
  std::uint32_t lines;
  std::uint32_t taken;  // code points, dropped blanks and line breaks included
  const char* next;     // where the first character not taken starts
};

inline constexpr int kNoLineStartCount = 59;
// Characters before which no soft break is made (closing punctuation, small kana).
extern const std::uint32_t kNoLineStart[kNoLineStartCount + 1];

namespace Text {

bool IsNoLineStart(std::uint32_t codePoint);
// A soft break may come before a space or an ideograph-range character that may start a line.
bool IsSoftBreakBefore(std::uint32_t codePoint);

// Sum of the whole-pixel widths of the first count characters; kerning is left out.
std::uint32_t MeasureTextWidth(const char* text, std::uint32_t count, GlyphMetrics& font, TextMutation mutation);

// Splits text into lines at most maxWidth wide; CR, LF and CR LF break hard. lines
// may be null to count only. A word without a break opportunity stays whole.
WrapResult WrapText(const char* text, std::uint32_t count, GlyphMetrics& font, std::uint32_t maxWidth,
                    TextLine* lines, std::uint32_t maxLines, TextMutation mutation);

}  // namespace Text
