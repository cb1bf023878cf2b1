/*
 * Checks the two tables of replacement characters, one for dialogue and one for menus, first by
 * asking them directly and then through the code that wraps and reads text. A substitute function
 * answers null for a character that stays as it is, or a zero-terminated sequence to use in its
 * place. The wrap and the reader take such a function as a parameter, so text is measured and read
 * as it will be drawn.
 */
#include "cutscenes/glyphs/glyph_substitutes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/text/glyph_metrics.h"
#include "runtime/text/text_layout.h"
#include "runtime/text/text_reader.h"

namespace {

using Codes = std::vector<std::uint32_t>;

// Null and an empty sequence both come out as an empty list, which the cases use for "unchanged".
Codes Replacement(TextMutation mutation, std::uint32_t c) {
  Codes out;
  if (const std::uint32_t* r = mutation(c)) {
    for (; *r != 0; ++r) out.push_back(*r);
  }
  return out;
}

struct SubstituteCase {
  const char* name;
  std::uint32_t codePoint;
  // 0xA0 is the no-break space. In these cases the menu replaces nothing but the low line, while
  // dialogue also turns curly quotes and the ellipsis into plain characters.
  Codes dialog;  // empty: unchanged
  Codes menu;
};

class GlyphSubstituteTest : public ::testing::TestWithParam<SubstituteCase> {};

TEST_P(GlyphSubstituteTest, ReplacesOnlyTheMappedCodePoints) {
  const SubstituteCase& c = GetParam();
  EXPECT_EQ(Replacement(&DialogGlyphSubstitute, c.codePoint), c.dialog);
  EXPECT_EQ(Replacement(&MenuGlyphSubstitute, c.codePoint), c.menu);
}

INSTANTIATE_TEST_SUITE_P(
    CodePoints, GlyphSubstituteTest,
    ::testing::Values(SubstituteCase{"LowLine", 0x5F, {0xA0}, {0xA0}},
                      SubstituteCase{"LeftSingleQuote", 0x2018, {0x27}, {}},
                      SubstituteCase{"RightSingleQuote", 0x2019, {0x27}, {}},
                      SubstituteCase{"LeftDoubleQuote", 0x201C, {0x22}, {}},
                      SubstituteCase{"RightDoubleQuote", 0x201D, {0x22}, {}},
                      SubstituteCase{"Ellipsis", 0x2026, {0x2E, 0x2E, 0x2E}, {}},
                      SubstituteCase{"DoubleLowLine", 0x2017, {}, {}},
                      SubstituteCase{"SingleLow9Quote", 0x201A, {}, {}},
                      SubstituteCase{"SingleHighReversed9Quote", 0x201B, {}, {}},
                      SubstituteCase{"DoubleLow9Quote", 0x201E, {}, {}},
                      SubstituteCase{"Guillemet", 0xAB, {}, {}},
                      SubstituteCase{"PlainLetter", 'a', {}, {}}, SubstituteCase{"Zero", 0, {}, {}}),
    [](const ::testing::TestParamInfo<SubstituteCase>& info) { return std::string(info.param.name); });

TEST(GlyphSubstitute, AnswersTheSameStaticSequenceEveryCall) {
  // Compares addresses, not contents: a caller may keep the pointer while it works through the
  // sequence.
  EXPECT_EQ(DialogGlyphSubstitute(0x2026), DialogGlyphSubstitute(0x2026));
  EXPECT_EQ(MenuGlyphSubstitute(0x5F), MenuGlyphSubstitute(0x5F));
}

struct FixedWidth : GlyphMetrics {
  float GetCharWidth(std::uint32_t) override { return 10.0f; }
};

TEST(GlyphSubstitute, TheWrapNeverBreaksAtAnUnderscore) {
  FixedWidth font;
  TextLine lines[4];
  // "ab_cd" is 50 px: it does not fit in 30 px but has no break opportunity.
  const WrapResult r = Text::WrapText("ab_cd ef", 0xFFFFFFFF, font, 30, lines, 4, &DialogGlyphSubstitute);
  ASSERT_EQ(r.lines, 2u);
  // All five characters stay on one line although it is 20 px too wide. The break falls at the
  // real space, which belongs to neither line.
  EXPECT_EQ(lines[0].count, 5u);
  EXPECT_EQ(std::string(lines[1].start, 2), "ef");
}

TEST(GlyphSubstitute, AnEllipsisReadsAsThreeFullStops) {
  const char text[] = "Hm\xE2\x80\xA6";
  // The 3 counts source characters and the last size counts bytes, 5 without the terminator. The
  // limit does not count replacements: three characters read give five codes.
  TextReader reader(text, 3, sizeof text - 1, &DialogGlyphSubstitute);
  Codes out;
  // Next answers 0 at the end of the text, which ends the loop.
  for (std::uint32_t c; (c = reader.Next()) != 0;) out.push_back(c);
  EXPECT_EQ(out, (Codes{'H', 'm', '.', '.', '.'}));
}

}  // namespace
