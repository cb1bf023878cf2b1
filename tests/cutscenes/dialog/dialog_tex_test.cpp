/*
 * Lays out short texts in a real font and checks which characters reach the draw queue, and where.
 * A test sets the reveal counter by hand, in 4096ths of a character, and then draws a single
 * frame. The fixture's Draw returns the queued text items and keeps a copy of their characters in
 * m_drawn under the same indices.
 */
#include "cutscenes/dialog/dialog_tex.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "dialog_fixture.h"
#include "runtime/fonts/cached_font.h"

namespace {

using Tlbx::DialogTex;

class DialogTexTest : public DialogTest::DialogFixture {
 protected:
  // The text items the box queues in one frame.
  std::vector<const SpDrawItem*> Draw(DialogTex& box) {
    Queue().BeginFrame();
    box.Draw(0, 0);
    std::vector<const SpDrawItem*> items;
    for (const SpDrawItem* item = Queue().GetHead(); item; item = item->next)
      if (item->drawType == SpDrawManager::kDrawText) items.push_back(item);
    // The characters are copied while the frame is still open; the items are returned as pointers
    // into the queue, so a test reads them before it draws again.
    m_drawn.clear();
    for (const SpDrawItem* item : items) m_drawn.emplace_back(item->text32, item->text32 + item->length);
    Queue().EndFrame();
    return items;
  }
  std::vector<std::vector<std::uint32_t>> m_drawn;
};

TEST_F(DialogTexTest, AShortLastPageDrawsOnlyTheLinesTheTextHas) {
  // Two lines a page, three lines of text: the second page holds one.
  std::unique_ptr<DialogTex> box(
      DialogTex::CreateFromText("first\nsecond\nthird", "consolas.ttf", 0, 0, 0, 200, 30, 0x50));
  ASSERT_EQ(box->GetLineCount(), 3u);
  ASSERT_EQ(box->GetPageLines(), 2u);
  box->NextPage();
  // This stays the page size of 2 although one line is left, so drawing has to stop at the line
  // count as well.
  EXPECT_EQ(box->GetVisibleLines(), 2u);
  // 0xFFFF000 / 4096 is 65535 characters, more than the page holds, so the page counts as whole.
  box->GetRevealRef() = 0xFFFF000;
  box->Update();
  const auto items = Draw(*box);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(m_drawn[0], (std::vector<std::uint32_t>{'t', 'h', 'i', 'r', 'd'}));
}

TEST_F(DialogTexTest, AnEllipsisIsDecodedMeasuredAndDrawnAsThreeFullStops) {
  std::unique_ptr<DialogTex> box(
      DialogTex::CreateFromText("Wait\xE2\x80\xA6 \xE2\x80\x9Cyes\xE2\x80\x9D", "consolas.ttf", 0, 0, 0, 200, 30, 0x50));
  ASSERT_EQ(box->GetLineCount(), 1u);
  // The count is taken after substitution: 4 letters, 3 full stops, a space, a quote, 3 letters
  // and a quote make 13, from 11 code points in the source.
  EXPECT_EQ(box->GetLine(0).count, 13u);
  const std::vector<std::uint32_t> expect{'W', 'a', 'i', 't', '.', '.', '.', ' ', '"', 'y', 'e', 's', '"'};
  EXPECT_EQ(box->GetLineBuffer(0), expect);
  // Monospaced: the width is that of the 13 characters drawn.
  const int advance = static_cast<int>(box->GetCachedFont()->GetCharWidth('.'));
  // The font measures in screen pixels, two to a view pixel. The halving comes last: an advance of
  // 15 gives 195 / 2 = 97, not 13 * 7 = 91.
  EXPECT_EQ(box->MeasureLine(0, box->GetDrawFont()), 13 * advance / 2);
  box->GetRevealRef() = 0xFFFF000;
  box->Update();
  Draw(*box);
  ASSERT_EQ(m_drawn.size(), 1u);
  EXPECT_EQ(m_drawn[0], expect);
}

TEST_F(DialogTexTest, APartlyRevealedPageShowsEarlierLinesWholeAndAPrefixOfTheNext) {
  std::unique_ptr<DialogTex> box(DialogTex::CreateFromText("abc\ndefg", "consolas.ttf", 0, 0, 0, 200, 30, 0x00));
  // Five characters: three use up "abc" and two are left for "de"; the line break costs none.
  box->GetRevealRef() = 5 * 4096;
  Draw(*box);
  ASSERT_EQ(m_drawn.size(), 2u);
  // Items of one depth come out last added first.
  EXPECT_EQ(m_drawn[1], (std::vector<std::uint32_t>{'a', 'b', 'c'}));
  EXPECT_EQ(m_drawn[0], (std::vector<std::uint32_t>{'d', 'e'}));
}

TEST_F(DialogTexTest, ACentredLineKeepsItsPlaceWhileItIsRevealed) {
  std::unique_ptr<DialogTex> box(DialogTex::CreateFromText("centred", "consolas.ttf", 0, 0, 0, 200, 30, 0x00));
  box->GetRevealRef() = 2 * 4096;
  // The position is copied out at once because the next Draw starts a new frame.
  const float partX = Draw(*box).at(0)->position.x;
  box->GetRevealRef() = 0xFFFF000;
  box->Update();
  const auto whole = Draw(*box);
  EXPECT_EQ(whole.at(0)->position.x, partX);
  // Centred on the rectangle's centre (100 view px), in the queue's text space.
  const int width = box->MeasureLine(0, box->GetDrawFont());
  // Text space has two units per view pixel and its origin at the view's centre. A width of 42
  // puts the left edge at 100 - 21 = 79, which becomes 158 - viewWidth.
  const float viewWidth = static_cast<float>(K2d::GetViewWidth() >> kFxShift);
  EXPECT_FLOAT_EQ(partX, 2.0f * (100 + (-width) / 2) - viewWidth);
  EXPECT_EQ(whole.at(0)->colourWord >> 8, 0x000000u);
}

TEST_F(DialogTexTest, NothingIsDrawnBeforeTheFirstCharacter) {
  std::unique_ptr<DialogTex> box(DialogTex::CreateFromText("text", "consolas.ttf", 0, 0, 0, 200, 30, 0x00));
  // One unit short of a whole character, so no item is queued at all, not even an empty one.
  box->GetRevealRef() = 4095;
  EXPECT_TRUE(Draw(*box).empty());
}

TEST_F(DialogTexTest, AnotherFontNameGivesTheBoxAFontOfItsOwn) {
  // The same font data under a second name: the name decides whether the font is shared, and a
  // font of one's own does not add to the shared count.
  std::filesystem::copy_file(m_folder / "consolas.ttf", m_folder / "other.ttf",
                             std::filesystem::copy_options::overwrite_existing);
  std::unique_ptr<DialogTex> shared(DialogTex::CreateFromText("a", "consolas.ttf", 0, 0, 0, 200, 30, 0x00));
  std::unique_ptr<DialogTex> own(DialogTex::CreateFromText("b", "other.ttf", 0, 0, 0, 200, 30, 0x00));
  EXPECT_NE(own->GetCachedFont(), shared->GetCachedFont());
  EXPECT_EQ(DialogTex::GetSharedFontUses(), 1);
}

}  // namespace
