/*
 * Checks how text is broken into lines, how its width is measured and where a break is allowed,
 * with a fake font of fixed widths so that results can be worked out by hand. WrapText fills an
 * array of TextLine, which point into the source text, and returns the lines made, the characters
 * taken and the place where it stopped. Each table case runs once with an output array and once
 * without. The single tests cover the line limit, the character limit and replaced characters.
 */
#include "runtime/text/text_layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "runtime/text/utf8.h"

namespace {

// Every character 10 px wide, ideographs 20, with fractions the measure must cut.
class FixedMetrics : public GlyphMetrics {
 public:
  float GetCharWidth(std::uint32_t c) override {
    ++calls;
    // The fraction is lost per character, not on the sum: three narrow ones measure 30 and not 31,
    // which is why "A B" fits a width of 30.
    return c >= 0x3000 ? 20.75f : 10.5f;
  }
  int calls = 0;
};

const std::uint32_t kThreeDots[] = {'.', '.', '.', 0};
// Null keeps the character; otherwise the zero-terminated list takes its place.
const std::uint32_t* EllipsisMutation(std::uint32_t c) { return c == 0x2026 ? kThreeDots : nullptr; }

// Use it only for lines wrapped without a mutation, because count then equals the number of source
// code points.
std::string Line(const TextLine& line) {
  // The bytes of the line's code points, read back for readable failures.
  std::string out;
  const char* cursor = line.start;
  for (std::uint32_t i = 0; i < line.count; ++i) {
    const char* before = cursor;
    // Decoding moves the cursor, so the bytes from before up to cursor are one character. A 0
    // means the terminator or a stray byte.
    if (Text::DecodeUtf8(cursor) == 0) break;
    out.append(before, cursor);
  }
  return out;
}

struct WrapCase {
  const char* name;
  const char* text;
  std::uint32_t maxWidth;
  std::vector<std::string> lines;
  // Counts characters that no line holds too: "aaa   bbb" takes 9 while its two lines hold 6.
  std::uint32_t taken;
};
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }


// At 45 px two ideographs fit (40) and a third does not (60). If the third is an ideographic full
// stop, it may not start a line, so the break moves back and the second ideograph goes down with
// it. In the no-break space case the first five characters measure 50, over the 45 allowed, yet
// they stay together because there is no place to break them.
const WrapCase kWrapCases[] = {
    // The space is taken but belongs to neither line.
    {"SpaceBetweenWords", "A B", 20, {"A", "B"}, 3},
    {"FitsOnOneLine", "A B", 30, {"A B"}, 3},
    {"CrLfIsOneBreak", "ab\r\ncd", 100, {"ab", "cd"}, 6},
    {"TwoLineFeedsMakeAnEmptyLine", "ab\n\ncd", 100, {"ab", "", "cd"}, 6},
    {"SpaceAfterHardBreakStays", "ab\n cd", 100, {"ab", " cd"}, 6},
    {"SpacesAfterSoftBreakDropped", "aaa   bbb", 35, {"aaa", "bbb"}, 9},
    {"OverlongWordStaysWhole", "abcdefgh", 30, {"abcdefgh"}, 8},
    {"OverlongWordThenBreak", "abcdefgh ij", 30, {"abcdefgh", "ij"}, 11},
    {"NoBreakSpaceHoldsWords", "ab\xc2\xa0" "cd ef", 45, {"ab\xc2\xa0" "cd", "ef"}, 8},
    // Ideographs break anywhere, but not before closing punctuation.
    {"IdeographsBreakAnywhere", "\xe3\x81\x82\xe3\x81\x84\xe3\x81\x86", 45, {"\xe3\x81\x82\xe3\x81\x84", "\xe3\x81\x86"}, 3},
    {"NoBreakBeforeIdeographicFullStop", "\xe3\x81\x82\xe3\x81\x84\xe3\x80\x82", 45,
     {"\xe3\x81\x82", "\xe3\x81\x84\xe3\x80\x82"}, 3},
    {"HyphenIsNoBreak", "ab-cd", 30, {"ab-cd"}, 5},
    // A byte that decodes to nothing is skipped, not turned into empty lines.
    {"StrayByteInsideWord", "ab\x80" "cd", 100, {"ab", "cd"}, 5},
    {"StrayByteAtStart", "\x80\x80" "ab", 100, {"ab"}, 4},
    {"TruncatedSequenceAtEnd", "ab\xe3\x81", 100, {"ab"}, 3},
    {"Empty", "", 100, {}, 0},
};

class Wrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrap, Lines) {
  const WrapCase& c = GetParam();
  FixedMetrics font;
  // The longest expected result has three lines, so the limit of 8 plays no part in these cases.
  TextLine lines[8];
  const WrapResult result = Text::WrapText(c.text, kUnlimited, font, c.maxWidth, lines, 8, nullptr);
  std::vector<std::string> got;
  for (std::uint32_t i = 0; i < result.lines; ++i) got.push_back(Line(lines[i]));
  EXPECT_EQ(got, c.lines);
  EXPECT_EQ(result.taken, c.taken);
  EXPECT_EQ(*result.next, 0) << "all of the text is taken";
  // Counting alone gives the same answer.
  const WrapResult counted = Text::WrapText(c.text, kUnlimited, font, c.maxWidth, nullptr, 8, nullptr);
  EXPECT_EQ(counted.lines, result.lines);
  EXPECT_EQ(counted.next, result.next);
}

INSTANTIATE_TEST_SUITE_P(Texts, Wrap, ::testing::ValuesIn(kWrapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WrapText, LineCountsOfCodePoints) {
  FixedMetrics font;
  TextLine lines[4];
  const WrapResult r = Text::WrapText("A B", kUnlimited, font, 20, lines, 4, nullptr);
  ASSERT_EQ(r.lines, 2u);
  // The blank at the break is in neither count, so the lines hold 1 + 1 while 3 characters are
  // taken.
  EXPECT_EQ(lines[0].count, 1u);
  EXPECT_EQ(lines[1].count, 1u);
  EXPECT_EQ(r.taken, 3u);
}

TEST(WrapText, StopsAtMaximumLines) {
  FixedMetrics font;
  TextLine lines[2];
  const char* text = "one two three four";
  const WrapResult r = Text::WrapText(text, kUnlimited, font, 45, lines, 2, nullptr);
  EXPECT_EQ(r.lines, 2u);
  // The blank before "three" would be dropped by the next line, which never starts.
  EXPECT_STREQ(r.next, " three four");
  // Three letters, the blank after "one" and three more letters.
  EXPECT_EQ(r.taken, 7u);
  EXPECT_EQ(Line(lines[1]), "two");
}

TEST(WrapText, StopsAtCharacterCount) {
  FixedMetrics font;
  TextLine lines[4];
  // The limit may cut inside a word: "abc d" is five characters, and at a width of 1000 nothing
  // else ends the line.
  const WrapResult r = Text::WrapText("abc def", 5, font, 1000, lines, 4, nullptr);
  ASSERT_EQ(r.lines, 1u);
  EXPECT_EQ(lines[0].count, 5u);
  EXPECT_EQ(r.taken, 5u);
  EXPECT_STREQ(r.next, "ef");
}

TEST(WrapText, ReplacementCodePointsCountInLineAndResult) {
  FixedMetrics font;
  TextLine lines[4];
  // Three source characters become five, an a, three dots and a b, and both counts go by the
  // replaced text.
  const WrapResult r = Text::WrapText("a\xe2\x80\xa6" "b", kUnlimited, font, 1000, lines, 4, &EllipsisMutation);
  ASSERT_EQ(r.lines, 1u);
  EXPECT_EQ(lines[0].count, 5u);
  EXPECT_EQ(r.taken, 5u);
}

TEST(WrapText, WideFirstCharacterIsNotAnEndlessEmptyLine) {
  // An ideograph wider than the box still takes its own line.
  FixedMetrics font;
  TextLine lines[8];
  const WrapResult r = Text::WrapText("\xe3\x81\x82\xe3\x81\x84", kUnlimited, font, 5, lines, 8, nullptr);
  EXPECT_EQ(r.lines, 2u);
  EXPECT_EQ(lines[0].count, 1u);
  EXPECT_EQ(lines[1].count, 1u);
}

TEST(MeasureTextWidth, SumsWholePixelsPerCharacter) {
  FixedMetrics font;
  EXPECT_EQ(Text::MeasureTextWidth("abc", 3, font, nullptr), 30u);
  EXPECT_EQ(Text::MeasureTextWidth("abc", 2, font, nullptr), 20u);
  EXPECT_EQ(Text::MeasureTextWidth("a\xe3\x81\x82", kUnlimited, font, nullptr), 30u);
  // Here the limit of 2 counts source characters: the ellipsis uses up one but adds three dots, so
  // 10 + 3 x 10 = 40.
  EXPECT_EQ(Text::MeasureTextWidth("a\xe2\x80\xa6", 2, font, &EllipsisMutation), 40u);
  EXPECT_EQ(Text::MeasureTextWidth("", 5, font, nullptr), 0u);
}

TEST(NoLineStartTable, HoldsItsCharacters) {
  // A zero follows the last counted entry.
  EXPECT_EQ(kNoLineStart[kNoLineStartCount], 0u);
  for (std::uint32_t c : {0x3001u, 0x2019u, 0x002Cu, 0x0025u, 0x00B0u}) EXPECT_TRUE(Text::IsNoLineStart(c)) << c;
  for (std::uint32_t c : {0x3042u, 0x0041u, 0x0020u}) EXPECT_FALSE(Text::IsNoLineStart(c)) << c;
  EXPECT_TRUE(Text::IsSoftBreakBefore(' '));
  EXPECT_FALSE(Text::IsSoftBreakBefore(0xA0));
  EXPECT_FALSE(Text::IsSoftBreakBefore('-'));
  EXPECT_TRUE(Text::IsSoftBreakBefore(0x3042));
  // Wide characters normally allow a break before them, but the no-line-start rule wins over that.
  EXPECT_FALSE(Text::IsSoftBreakBefore(0x3002));
}

}  // namespace
