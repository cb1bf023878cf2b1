/*
 * Turns the installer's language text into the index, string-table key and voice block the game
 * uses. InitLanguage chains the steps: the reader fills a buffer, the text becomes an id, the id a
 * row, and SetGameLanguage stores the result. Index, key and voices change together there, so
 * writing one global alone would mix languages.
 */
#include "runtime/app/language.h"

#include <cctype>
#include <climits>
#include <cstring>

#include "runtime/base/assert.h"
#include "runtime/base/lookup2.h"
#include "runtime/gamesound/voice_lines.h"

int g_languageIndex = 0;
std::uint32_t g_languageKey = kLanguageKeys[0];

namespace {

constexpr int kPrimaryLanguageMask = 0x3FF;

struct LanguageRow {
  int primaryLanguage;
  int index;
};
constexpr LanguageRow kLanguageRows[] = {
    {9, 0}, {12, 1}, {16, 2}, {7, 3}, {10, 4}, {19, 5},
};

}  // namespace

int Game::LanguageIdFromText(const char* text) {
  if (text == nullptr) return 0;
  char buffer[kLanguageValueSize] = {};
  std::strncpy(buffer, text, sizeof buffer - 1);
  // atoi without its overflow: blanks, a sign, digits; the rest is ignored.
  const char* c = buffer;
  while (*c != 0 && std::isspace(static_cast<unsigned char>(*c))) ++c;
  bool negative = false;
  if (*c == '+' || *c == '-') negative = *c++ == '-';
  long long value = 0;
  for (; *c >= '0' && *c <= '9'; ++c) {
    value = value * 10 + (*c - '0');
    // Clamped after each digit, the next step is at most INT_MAX * 10 + 9, which a long long
    // holds.
    if (value > INT_MAX) value = INT_MAX;
  }
  return static_cast<int>(negative ? -value : value);
}

int Game::LanguageIndexForId(int languageId) {
  // A regional id keeps its row: 2060 & 0x3FF is 12, so index 1.
  const int primary = languageId & kPrimaryLanguageMask;
  for (const LanguageRow& row : kLanguageRows)
    if (row.primaryLanguage == primary) return row.index;
  return 0;
}

void Game::SetGameLanguage(int languageIndex) {
  if (languageIndex < 0 || languageIndex >= kLanguageCount) languageIndex = 0;
  g_languageIndex = languageIndex;
  g_languageKey = LanguageKey(languageIndex);
  GameSound::SetVoiceLanguage(languageIndex);
}

int Game::InitLanguage(LanguageValueReader reader) {
  char value[kLanguageValueSize] = {};
  const bool found = reader != nullptr && reader(value, sizeof value);
  // Ends the text even if the reader filled all 16 bytes.
  value[sizeof value - 1] = 0;
  Game::SetGameLanguage(found ? Game::LanguageIndexForId(Game::LanguageIdFromText(value)) : 0);
  DebugPrintf("Language: %s (index %d, voice block %d)%s\n", LanguageName(g_languageIndex), g_languageIndex,
              static_cast<int>(g_voiceBlockStart), found ? "" : ", no language value");
  return g_languageIndex;
}
