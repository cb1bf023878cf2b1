// What a localized text shows in place of some of its characters. Both callbacks
// answer null to keep a code point, else a static zero-terminated replacement;
// they are the TextMutation of the text reader and the wrap.
#pragma once

#include <cstdint>

// "_" becomes a no-break space: a space the wrap never breaks at.
const std::uint32_t* MenuGlyphSubstitute(std::uint32_t codePoint);
// As the menus', and typographic quotes become plain ones, an ellipsis three full
// stops, so the dialogue font needs only plain ASCII punctuation.
const std::uint32_t* DialogGlyphSubstitute(std::uint32_t codePoint);
