/*
 * Looks up a code point in fixed tables and answers with a pointer to static storage, so a result
 * stays valid and is never freed.
 */
#include "cutscenes/glyphs/glyph_substitutes.h"

namespace {

constexpr std::uint32_t kNoBreakSpace[] = {0x00A0, 0};
constexpr std::uint32_t kApostrophe[] = {0x0027, 0};
constexpr std::uint32_t kQuotationMark[] = {0x0022, 0};
constexpr std::uint32_t kThreeFullStops[] = {0x002E, 0x002E, 0x002E, 0};

}  // namespace

const std::uint32_t* MenuGlyphSubstitute(std::uint32_t codePoint) {
  return codePoint == 0x005F ? kNoBreakSpace : nullptr;
}

const std::uint32_t* DialogGlyphSubstitute(std::uint32_t codePoint) {
  switch (codePoint) {
    case 0x005F: return kNoBreakSpace;
    // Both single curly quotes collapse to 0x0027, so a typographic apostrophe inside a word is
    // covered too.
    case 0x2018:
    case 0x2019: return kApostrophe;
    case 0x201C:
    case 0x201D: return kQuotationMark;
    case 0x2026: return kThreeFullStops;
    default: return nullptr;
  }
}
