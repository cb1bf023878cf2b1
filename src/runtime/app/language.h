// The game's language, picked once at start-up from the language value the
// installer leaves in the settings (a decimal Windows language id, as text).
#pragma once

#include <cstddef>
#include <cstdint>

// 0 English, 1 French, 2 Italian, 3 German, 4 Spanish, 5 Dutch.
extern int g_languageIndex;
// The string tables' key of that language (lookup2 of its English name).
extern std::uint32_t g_languageKey;

// The value is read into a zeroed buffer of this size, terminator included.
inline constexpr std::size_t kLanguageValueSize = 16;

// Fills buffer (size bytes, always terminated) with the stored value; false when
// there is none. The platform layer provides it.
using LanguageValueReader = bool (*)(char* buffer, std::size_t size);

namespace Game {

// The text as the game reads it: at most kLanguageValueSize - 1 characters, then
// decimal as atoi takes it (no number reads as 0); null is 0.
int LanguageIdFromText(const char* text);
// The row of a language id's primary language (its low 10 bits); any other is English.
int LanguageIndexForId(int languageId);

// Sets g_languageIndex, g_languageKey and the voice block; outside 0..5 is English.
void SetGameLanguage(int languageIndex);
// Reads the value through the reader (null: none) and sets the language; answers the index.
int InitLanguage(LanguageValueReader reader);

}  // namespace Game
