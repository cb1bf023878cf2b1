/*
 * Checks how the launcher picks its language from a stored number, with the system locale as the
 * fallback. The table-driven test calls chooseLanguage() alone, and the second test runs
 * loadTranslation() to see the choice reach the global language and the translator. That global
 * outlives a test, so the second test resets it.
 */
#include "launcher/language.h"

#include "launcher_test_support.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTranslator>

#include <gtest/gtest.h>

namespace {

using LauncherTest::FakePlatform;

struct LanguageCase {
  const char* name;
  // No value means that nothing is stored, which is a separate case from an empty text, though
  // both fall back to the locale.
  std::optional<const char*> value;
  // Where the stored number should decide, this differs from the expected language, so a wrong
  // fallback to the locale is noticed.
  QLocale::Language system;
  QLocale::Language expected;
  // Can differ from the language: a Japanese locale stays Japanese but loads the english table.
  const char* table;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

class LanguageChoiceTest : public testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageChoiceTest, ChoosesLanguageAndTable) {
  const LanguageCase& c = GetParam();
  const std::optional<QString> value =
      c.value ? std::optional<QString>(QString::fromUtf8(*c.value)) : std::nullopt;
  const LanguageChoice choice = chooseLanguage(value, c.system);
  EXPECT_EQ(choice.language, c.expected);
  EXPECT_EQ(choice.table, QStringLiteral(":/Generic/translations/%1.qm").arg(QLatin1String(c.table)));
}

// Regional variants share a language: 1031 is 1024 + 7 and 3079 is 3 * 1024 + 7, and both give
// German. A number without a table, such as 1041 or -1, means English. Text that is not a number,
// or one too large such as 99999999999, falls back to the locale.
INSTANTIATE_TEST_SUITE_P(
    Values, LanguageChoiceTest,
    testing::Values(
        LanguageCase{"GermanGermany", "1031", QLocale::French, QLocale::German, "german"},
        LanguageCase{"GermanAustria", "3079", QLocale::French, QLocale::German, "german"},
        LanguageCase{"EnglishUk", "2057", QLocale::German, QLocale::English, "english"},
        LanguageCase{"EnglishUs", "1033", QLocale::German, QLocale::English, "english"},
        LanguageCase{"Dutch", "1043", QLocale::German, QLocale::Dutch, "dutch"},
        LanguageCase{"DutchBelgium", "2067", QLocale::German, QLocale::Dutch, "dutch"},
        LanguageCase{"French", "1036", QLocale::German, QLocale::French, "french"},
        LanguageCase{"Italian", "1040", QLocale::German, QLocale::Italian, "italian"},
        LanguageCase{"SpanishTraditional", "1034", QLocale::German, QLocale::Spanish, "spanish"},
        LanguageCase{"SpanishModern", "3082", QLocale::German, QLocale::Spanish, "spanish"},
        LanguageCase{"JapaneseValueIsEnglish", "1041", QLocale::German, QLocale::English, "english"},
        LanguageCase{"Padded", " 1031 ", QLocale::French, QLocale::German, "german"},
        LanguageCase{"NegativeIsEnglish", "-1", QLocale::German, QLocale::English, "english"},
        LanguageCase{"TextUsesLocale", "abc", QLocale::Dutch, QLocale::Dutch, "dutch"},
        LanguageCase{"EmptyUsesLocale", "", QLocale::Italian, QLocale::Italian, "italian"},
        LanguageCase{"TooLargeUsesLocale", "99999999999", QLocale::Spanish, QLocale::Spanish, "spanish"},
        LanguageCase{"MissingUsesLocale", std::nullopt, QLocale::Dutch, QLocale::Dutch, "dutch"},
        LanguageCase{"MissingFrenchLocale", std::nullopt, QLocale::French, QLocale::French, "french"},
        LanguageCase{"JapaneseLocaleKeptShownEnglish", std::nullopt, QLocale::Japanese,
                     QLocale::Japanese, "english"}),
    [](const testing::TestParamInfo<LanguageCase>& info) { return std::string(info.param.name); });

TEST(LoadTranslationTest, SetsLanguageAndLoadsItsTable) {
  LauncherTest::ensureApplication();
  FakePlatform platform;
  platform.m_language = QStringLiteral("3079");
  QTranslator translator;
  loadTranslation(translator, platform);
  EXPECT_EQ(g_language, QLocale::German);
  // The context "Dialog" is also the form's object name, under which the button texts are looked
  // up.
  EXPECT_EQ(translator.translate("Dialog", "&Play"), QStringLiteral("&Spielen"));

  platform.m_language = QStringLiteral("1043");
  // A new translator, so the Dutch text can only come from the second load.
  QTranslator dutch;
  loadTranslation(dutch, platform);
  EXPECT_EQ(g_language, QLocale::Dutch);
  EXPECT_EQ(dutch.translate("Dialog", "E&xit"), QStringLiteral("&Stoppen"));
  // Later tests in the same process expect the global to be English.
  g_language = QLocale::English;
}

}  // namespace
