/*
 * Checks how a stored language text turns into the language index, its key and the start of its
 * voice block. ReadStored hands the case's text to InitLanguage, and the globals it sets are
 * compared with the expected row. The later tests cover the number parsing and the fall-back to
 * English.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/app/language.h"
#include "runtime/base/lookup2.h"
#include "runtime/gamesound/voice_lines.h"

namespace {

struct LanguageCase {
  const char* name;
  const char* value;  // null: no value stored
  int index;
  SoundId voiceBlock;
};

const char* s_storedValue = nullptr;
// Answers false when nothing is stored. strncpy adds no terminator when the text fills the buffer,
// so the last byte is set by hand and a longer value is simply cut.
bool ReadStored(char* buffer, std::size_t size) {
  if (s_storedValue == nullptr) return false;
  std::strncpy(buffer, s_storedValue, size - 1);
  buffer[size - 1] = 0;
  return true;
}

class LanguageValue : public ::testing::TestWithParam<LanguageCase> {
 protected:
  // The language is global, so each case puts row 0 back for whatever runs next.
  void TearDown() override { Game::SetGameLanguage(0); }
};

TEST_P(LanguageValue, PicksTheRowOfItsPrimaryLanguage) {
  s_storedValue = GetParam().value;
  EXPECT_EQ(Game::InitLanguage(&ReadStored), GetParam().index);
  EXPECT_EQ(g_languageIndex, GetParam().index);
  EXPECT_EQ(g_voiceBlockStart, GetParam().voiceBlock);
  EXPECT_EQ(g_languageKey, kLanguageKeys[GetParam().index]);
  EXPECT_EQ(g_languageKey, Math::HashString(LanguageName(GetParam().index)));
}

// The row follows the low ten bits of the id: 1031 and 2055 both give 7, the same as the plain
// "7", so all three are German. The overlong value is cut after fourteen zeros and a 1, which
// leaves id 1, and that has no row here and becomes English.
INSTANTIATE_TEST_SUITE_P(
    Values, LanguageValue,
    ::testing::Values(LanguageCase{"French", "1036", 1, 428}, LanguageCase{"EnglishUK", "2057", 0, 1724},
                      LanguageCase{"German", "1031", 3, 727}, LanguageCase{"SwissGerman", "2055", 3, 727},
                      LanguageCase{"Italian", "1040", 2, 1034}, LanguageCase{"Spanish", "3082", 4, 1397},
                      LanguageCase{"Dutch", "1043", 5, 117}, LanguageCase{"PrimaryAlone", "7", 3, 727},
                      LanguageCase{"NotANumber", "deutsch", 0, 1724}, LanguageCase{"Empty", "", 0, 1724},
                      LanguageCase{"Missing", nullptr, 0, 1724},
                      LanguageCase{"LeadingBlanksAndTrailingText", "  1036 french", 1, 428},
                      // Only the first 15 characters are read: the digits after them are cut.
                      LanguageCase{"LongerThanTheBuffer", "000000000000001036", 0, 1724},
                      LanguageCase{"HugeNumberIsHeldNotWrapped", "99999999999999", 0, 1724},
                      LanguageCase{"Negative", "-1036", 0, 1724}),
    [](const auto& info) { return std::string(info.param.name); });

// Values too large for an int stop at its maximum: 123456789012345 gives 2147483647. In the last
// case the cut falls between the 1 and the 2, so the result is 1, not 12.
TEST(LanguageValueParse, ReadsAsAtoiOverTheFirstFifteenCharacters) {
  EXPECT_EQ(Game::LanguageIdFromText(nullptr), 0);
  EXPECT_EQ(Game::LanguageIdFromText("1031"), 1031);
  EXPECT_EQ(Game::LanguageIdFromText("+12"), 12);
  EXPECT_EQ(Game::LanguageIdFromText("-5"), -5);
  EXPECT_EQ(Game::LanguageIdFromText("123456789012345678"), 2147483647);
  EXPECT_EQ(Game::LanguageIdFromText("0000000000000012"), 1);
}

TEST(LanguageValueParse, NoReaderIsEnglish) {
  // Starts from another language, so the check shows that InitLanguage really goes back to English
  // and does not just leave the default alone.
  Game::SetGameLanguage(3);
  EXPECT_EQ(Game::InitLanguage(nullptr), 0);
  EXPECT_EQ(g_voiceBlockStart, 1724);
}

TEST(LanguageValueParse, IndexOutsideTheTableIsEnglish) {
  Game::SetGameLanguage(9);
  EXPECT_EQ(g_languageIndex, 0);
  EXPECT_EQ(g_languageKey, kLanguageKeys[0]);
}

}  // namespace
