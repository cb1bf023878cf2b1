/*
 * Tests how a dialogue box breaks a text into lines and pages, reveals it letter by letter and
 * places it in its rectangle, using a fake box whose inner values can be read and set. A text is
 * laid out first, then Update advances the reveal and NextPage or PreviousPage moves between
 * pages. The reveal counter is fixed point, 4096 to a character, and a page counts as revealed
 * once the counter reaches one character more than the page holds.
 */
#include <gtest/gtest.h>

#include <string>

#include "cutscenes/dialog/dialog.h"
#include "fake_dialog.h"
#include "support/death.h"

namespace {

using DialogTest::FakeDialog;

// n words of nine letters: one line each in a 10-character line.
std::string Lines(int n) {
  // A space goes before each word but the first, and n = 0 gives an empty text. Two words need 19
  // characters, so they never share a line.
  std::string text;
  for (int i = 0; i < n; ++i) text += (i ? " " : "") + std::string(9, static_cast<char>('a' + i % 26));
  return text;
}

// The expected line count is separate from the number of lines put in, because the layout keeps at
// most 64.
struct LayoutCase {
  const char* name;
  int lines;
  std::uint32_t expectLines;
  std::uint32_t firstPageVisible;
  std::uint32_t pages;
  std::uint32_t lastPageCharacters;
};

class DialogLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DialogLayout, PagesHoldTheLinesThatFitAndTheLastPageTheRest) {
  const LayoutCase& c = GetParam();
  const std::string text = Lines(c.lines);
  FakeDialog box;
  box.Lay(text.c_str());
  ASSERT_EQ(box.GetLineCount(), c.expectLines);
  EXPECT_EQ(box.GetPageLines(), 3u);
  EXPECT_EQ(box.GetVisibleLines(), c.firstPageVisible);
  // Starts at 1 because even an empty text has one page, which is also its last.
  std::uint32_t pages = 1;
  while (!box.IsLastPage()) {
    box.NextPage();
    ++pages;
    // A page advances by at least one line and there are at most 64 lines, so more pages than that
    // mean NextPage is stuck.
    ASSERT_LE(pages, 64u);
  }
  EXPECT_EQ(pages, c.pages);
  EXPECT_EQ(box.GetCharactersOnPage(), c.lastPageCharacters);
  EXPECT_LE(box.GetVisibleEnd(), box.GetLineCount());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DialogLayout,
    ::testing::Values(LayoutCase{"Empty", 0, 0, 0, 1, 0}, LayoutCase{"OnePage", 3, 3, 3, 1, 27},
                      LayoutCase{"OneLineMore", 4, 4, 3, 2, 9},
                      // 65 lines are cut after the 64th: 22 pages, the last with one line.
                      LayoutCase{"SixtyFiveLines", 65, 64, 3, 22, 9}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(Dialog, AnEmptyTextIsDoneAfterItsFirstUpdate) {
  FakeDialog box;
  box.Lay("");
  EXPECT_EQ(box.GetFirstLine(), 0);
  EXPECT_EQ(box.GetVisibleLines(), 0u);
  EXPECT_EQ(box.GetCharactersOnPage(), 0u);
  EXPECT_FALSE(box.IsDone());
  // One character per update: the first one reaches 4096, which is already enough for a page of 0
  // characters.
  box.GetRevealSpeedRef() = 4096;
  box.Update();
  EXPECT_TRUE(box.IsPageRevealed());
  EXPECT_TRUE(box.IsDone());
}

TEST(Dialog, TheManagersCounterShowsTheWholePageOnTheFirstUpdate) {
  FakeDialog box;
  box.Lay("aaaa bbbb cccc dddd");
  // 65535 characters, more than the page holds; Update cuts the counter back to the page's own end
  // value.
  box.GetRevealRef() = 0xFFFF000;
  box.Update();
  EXPECT_TRUE(box.IsPageRevealed());
  EXPECT_EQ(box.GetRevealRef(), static_cast<Fixed>((box.GetCharactersOnPage() + 1) * 4096));
}

// Three characters need a counter of 4 * 4096, so the page is not yet revealed after the third
// update but is after the fourth.
TEST(Dialog, RevealsAtItsSpeedAndCountsThePageRevealedPastItsLastCharacter) {
  FakeDialog box;
  box.Lay("abc");
  box.GetRevealSpeedRef() = 4096;
  box.Update();
  box.Update();
  box.Update();
  EXPECT_EQ(box.GetRevealRef(), 3 * 4096);
  EXPECT_FALSE(box.IsPageRevealed());
  box.Update();
  EXPECT_TRUE(box.IsPageRevealed());
  EXPECT_TRUE(box.IsDone());
}

TEST(Dialog, PreviousPageShowsTheEarlierPageWholeAndStopsTheReveal) {
  const std::string text = Lines(5);
  FakeDialog box;
  box.Lay(text.c_str());
  box.NextPage();
  EXPECT_EQ(box.GetFirstLine(), 3);
  box.GetRevealSpeedRef() = 100;
  box.PreviousPage();
  EXPECT_EQ(box.GetFirstLine(), 0);
  EXPECT_EQ(box.GetRevealSpeedRef(), 0);
  // The earlier page holds three lines of nine characters, 27 in all, and the counter is set to
  // its end value.
  EXPECT_EQ(box.GetRevealRef(), static_cast<Fixed>((27 + 1) * 4096));
  EXPECT_TRUE(box.IsPageRevealed());
}

TEST(Dialog, ABoxWithoutARevealShowsALongerNextPageWhole) {
  // Page 1 holds three short lines, page 2 three long ones.
  FakeDialog box;
  // On page 1 the counter is cut back to 4 characters. Carried over unchanged, it would show only
  // 4 of the 24 on page 2.
  box.Lay("a\nb\nc\ndddddddd\neeeeeeee\nffffffff");
  ASSERT_EQ(box.GetLineCount(), 6u);
  box.GetRevealRef() = 0xFFFF000;
  box.Update();
  box.NextPage();
  box.Update();
  EXPECT_TRUE(box.IsPageRevealed());
  EXPECT_EQ(box.GetCharactersOnPage(), 24u);
}

// Bit 0x10 puts x at the left edge, 0x20 at the right, and neither in the middle, (10 + 60) / 2 =
// 35. Bit 0x40 puts y at the top and wins over 0x80, as 0xD0 shows.
TEST(Dialog, AnchorFollowsTheAlignment) {
  struct Case {
    std::uint8_t alignment;
    int x, y;
  };
  // Rectangle (10, 20)-(60, 60), two lines of half-line 10: text height 21.
  for (const Case& c : {Case{0x00, 35, 35}, Case{0x20, 60, 35}, Case{0x90, 10, 49}, Case{0x10, 10, 35}, Case{0x50, 10, 20},
                        Case{0xD0, 10, 20}}) {
    FakeDialog box;
    box.SetText("aaaa bbbbbbbbbb", 0, 0, 10, 20, 60, 60, c.alignment);
    ASSERT_EQ(box.GetVisibleLines(), 2u);
    EXPECT_EQ(box.m_textHeight, 21);
    EXPECT_EQ(box.m_x, c.x) << int(c.alignment);
    EXPECT_EQ(box.m_y, c.y) << int(c.alignment);
  }
}

// No line fits into a height of 4, so the count is raised to 1; with 0 lines a page, NextPage
// could not move forward.
TEST(Dialog, ARectangleLowerThanALineStillShowsOneLineAPage) {
  FakeDialog box;
  box.Lay(Lines(2).c_str(), 50, 4);
  EXPECT_EQ(box.GetLinesPerPage(&box.m_font), 0u);
  EXPECT_EQ(box.GetPageLines(), 1u);
  box.NextPage();
  EXPECT_EQ(box.GetFirstLine(), 1);
  EXPECT_TRUE(box.IsLastPage());
}

// The ellipsis is one character of three UTF-8 bytes but counts as three, so the second line has
// 5. The total of 15 includes the space at the break: 9 + 1 + 5.
TEST(Dialog, AnUnderscoreDoesNotBreakAndAnEllipsisCountsThreeCharacters) {
  FakeDialog box;
  box.Lay("abcd_efgh ij\xE2\x80\xA6");
  ASSERT_EQ(box.GetLineCount(), 2u);
  EXPECT_EQ(box.GetLine(0).count, 9u);
  EXPECT_EQ(box.GetLine(1).count, 5u);
  EXPECT_EQ(box.GetCharactersWrapped(), 15u);
}

TEST(DialogDeathTest, PaletteRowFourteenIsFatal) {
  // In this style the child process runs the test again from its start, so it repeats the valid
  // call with row 13 before it reaches row 14.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  FakeDialog box;
  box.SetText("x", 0, 13, 0, 0, 50, 30, 0x50);
  EXPECT_EQ(box.GetPaletteColor(), 0x00FF7Fu);
  EXPECT_DEATH(box.SetText("x", 0, 14, 0, 0, 50, 30, 0x50), TestSupport::Literal("Invalid palette row."));
}

}  // namespace
