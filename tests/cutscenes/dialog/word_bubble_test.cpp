/*
 * Runs whole speech bubbles through the game's manager, frame by frame, with real font, bank and
 * voice files and scripted buttons. ShowLine creates a bubble, which then opens, reveals its text
 * page by page, and closes; the tests watch its state, reveal speed and voice as frames pass. Time
 * is counted in calls of Frame, which also moves the sound on, so text and voice keep step without
 * a clock. Further tests cover the shared font, the placing of box and tail, and the fatal checks
 * on bad data.
 */
#include "cutscenes/dialog/word_bubble_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cutscenes/dialog/dialog_tex.h"
#include "cutscenes/dialog/velora_dialog_manager.h"
#include "dialog_fixture.h"
#include "engine/k2d/entity_anim.h"
#include "fake_dialog.h"
#include "runtime/fonts/cached_font.h"
#include "runtime/text/loc_text_table.h"
#include "support/death.h"

namespace {

using DialogTest::ScriptedInput;

class WordBubbleTest : public DialogTest::DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    // With this policy a read completes at the next Pump, so frame counts do not depend on how
    // fast the disk is.
    FileManager::SetCompletionPolicy(FileManager::CompletionPolicy::kAllAtNextPump);
    m_manager = std::make_unique<VeloraDialogManager>(m_env.get(), EnglishKey());
    m_manager->SetActionMap(&m_input);
  }
  void TearDown() override {
    // The manager goes before the base fixture takes down what its bubbles stand on.
    m_manager.reset();
    FileManager::SetCompletionPolicy(FileManager::CompletionPolicy::kAsReadsFinish);
    DialogFixture::TearDown();
  }

  // One frame as the level runs it; confirm held for this frame only when asked.
  void Frame(bool confirm = false) {
    m_input.confirm = confirm;
    FileManager::Pump();
    Queue().BeginFrame();
    m_manager->UpdateAll(false);
    m_manager->DrawAll(0, 0);
    Queue().EndFrame();
    SoundFrame();
    m_input.confirm = false;
    ++m_frames;
  }
  // Frames until the bubble reaches the state (at most limit).
  int RunTo(WordBubbleDialog* bubble, std::int32_t state, int limit = 2000) {
    int n = 0;
    while (bubble->GetStateLogic().GetState() != state && n < limit) {
      Frame();
      ++n;
    }
    return n;
  }
  // Frames until the manager is idle again.
  int RunToIdle(int limit = 2000) {
    // Asks the manager and not a bubble, so no pointer to a line that has already closed is read.
    int n = 0;
    while (!m_manager->IsIdle() && n < limit) {
      Frame();
      ++n;
    }
    return n;
  }
  // A negative voice leaves the bubble without one. Otherwise the voice is set before any frame
  // has run, hence before the bubble's first update.
  WordBubbleDialog* Show(const char* key, int voice = -1) {
    WordBubbleDialog* bubble = m_manager->ShowLine(key, DialogTest::kTable, Vec2Fx(IntToFx(160), IntToFx(200)));
    if (voice >= 0) bubble->SetVoice(voice);
    return bubble;
  }

  ScriptedInput m_input;
  std::unique_ptr<VeloraDialogManager> m_manager;
  int m_frames = 0;
};

TEST_F(WordBubbleTest, TheBanksTextAreaHoldsTwoLinesInTheSharedFont) {
  WordBubbleDialog* bubble = Show("Ninety");
  int x0, y0, x1, y1;
  bubble->GetTextRect(x0, y0, x1, y1);
  EXPECT_EQ(x1 - x0, 212);
  EXPECT_EQ(y1 - y0, 32);
  EXPECT_EQ(bubble->GetPageLines(), 2u);
  EXPECT_EQ(bubble->GetCachedFont(), Tlbx::DialogTex::GetSharedFont());
  EXPECT_EQ(bubble->GetCachedFont()->GetPixelHeight(), 26);
  EXPECT_EQ(bubble->GetAlignment(), 0x10);
}

TEST_F(WordBubbleTest, NinetyCharactersWithAThreeSecondVoiceRevealAtHalfACharacterAFrame) {
  WordBubbleDialog* bubble = Show("Ninety", DialogTest::kVoice1925);
  ASSERT_EQ(bubble->GetCharactersWrapped(), 90u);
  RunTo(bubble, WordBubbleDialog::kText);
  // The voice is started by an update made in the text state, so one more frame is needed after
  // that state is reached.
  Frame();
  ASSERT_TRUE(bubble->IsVoiceStarted());
  ASSERT_NE(bubble->GetVoiceSerial(), 0u);
  // 90 characters over the 180 frames of a three second voice: 90 * 4096 / 180 = 2048.
  EXPECT_EQ(bubble->GetVoiceSpeed(), 2048);
  // The text is whole after 180 frames of the voice, and the bubble closes when
  // the voice ends, not before.
  int frames = RunTo(bubble, WordBubbleDialog::kClosing);
  EXPECT_GE(frames, 170);
  EXPECT_LE(frames, 190);
  // The bubble has waited for the sound itself to end, not just for the last character.
  EXPECT_FALSE(GameSound::IsEffectPlaying(bubble->GetVoiceSerial()));
  RunToIdle();
  EXPECT_TRUE(m_manager->IsIdle());
}

TEST_F(WordBubbleTest, ALineWithoutVoiceRevealsAtTheDefaultSpeedAndClosesByItself) {
  WordBubbleDialog* bubble = Show("Short");
  const int opening = RunTo(bubble, WordBubbleDialog::kText);
  // The bubble has to play its opening before any text shows.
  EXPECT_GE(opening, 20);
  Frame();
  EXPECT_EQ(bubble->GetVoiceSpeed(), WordBubbleDialog::kDefaultVoiceSpeed);
  EXPECT_EQ(bubble->GetRevealSpeedRef(), 682);
  // The flag is set for a line without a voice too: it tells that the start has been dealt with,
  // not that a sound is playing.
  EXPECT_TRUE(bubble->IsVoiceStarted());
  // 3 characters at 682/4096 a frame: past the page after 4 x 4096 / 682 frames.
  const int text = RunTo(bubble, WordBubbleDialog::kClosing);
  // 16384 / 682 is 24 in whole numbers; two frames either way are allowed for the steps between
  // states.
  EXPECT_NEAR(text, 4 * 4096 / 682, 2);
  RunToIdle();
}

TEST_F(WordBubbleTest, ConfirmRevealsThePageThenTheBubbleWaitsForAnotherConfirm) {
  WordBubbleDialog* bubble = Show("Short", DialogTest::kVoice1925);
  RunTo(bubble, WordBubbleDialog::kText);
  Frame();
  Frame();
  // The first confirm completes the page and sets the speed to 0, which ends both the timed reveal
  // and the closing by itself.
  Frame(true);
  EXPECT_TRUE(bubble->IsPageRevealed());
  EXPECT_TRUE(bubble->IsSkipped());
  EXPECT_EQ(bubble->GetRevealSpeedRef(), 0);
  // The voice ends; the bubble does not close on it.
  for (int i = 0; i < 240; ++i) Frame();
  EXPECT_EQ(bubble->GetStateLogic().GetState(), WordBubbleDialog::kText);
  // With the last page whole, the second confirm closes the bubble.
  Frame(true);
  EXPECT_EQ(bubble->GetStateLogic().GetState(), WordBubbleDialog::kClosing);
}

TEST_F(WordBubbleTest, PagesTurnAtTheVoicesPaceAndBackShowsTheFirstPageWhole) {
  WordBubbleDialog* bubble = Show("Pages", DialogTest::kVoice1925);
  ASSERT_GT(bubble->GetLineCount(), 2u);
  RunTo(bubble, WordBubbleDialog::kText);
  // The counter ends the loop after 400 frames if the page never turns; the check on the first
  // line then fails.
  int n = 0;
  while (bubble->GetFirstLine() == 0 && n++ < 400) Frame();
  EXPECT_EQ(bubble->GetFirstLine(), 2);
  EXPECT_FALSE(bubble->IsSkipped());
  // Frame sets and clears confirm but leaves back alone, so back is raised and dropped here by
  // hand.
  m_input.back = true;
  Frame();
  m_input.back = false;
  EXPECT_EQ(bubble->GetFirstLine(), 0);
  EXPECT_TRUE(bubble->IsSkipped());
  EXPECT_TRUE(bubble->IsPageRevealed());
  // Speed 0 now: the next page waits for confirm.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(bubble->GetFirstLine(), 0);
  // A further page exists, so confirm turns to it where on a last page it would close the bubble.
  Frame(true);
  EXPECT_EQ(bubble->GetFirstLine(), 2);
}

TEST_F(WordBubbleTest, AVoiceStillLoadingStartsLaterAndLeavesTheDefaultSpeed) {
  WordBubbleDialog* bubble = Show("Ninety", DialogTest::kVoice1925);
  // Reads complete only when the game thread pumps; hold them back.
  FileManager::SetCompletionPolicy(FileManager::CompletionPolicy::kAllAtNextPump);
  // The loop spells out its frames because Frame would pump and let the voice file in. The bubble
  // therefore reaches its text state with the read still pending.
  int guard = 0;
  while (bubble->GetStateLogic().GetState() != WordBubbleDialog::kText && guard++ < 100) {
    Queue().BeginFrame();
    m_manager->UpdateAll(false);
    Queue().EndFrame();
  }
  ASSERT_EQ(bubble->GetStateLogic().GetState(), WordBubbleDialog::kText);
  // One update in the text state without the file: the text starts at the default speed and the
  // voice stays due.
  Queue().BeginFrame();
  m_manager->UpdateAll(false);
  Queue().EndFrame();
  EXPECT_FALSE(bubble->IsVoiceStarted());
  EXPECT_EQ(bubble->GetVoiceSpeed(), WordBubbleDialog::kDefaultVoiceSpeed);
  Frame();  // pumps: the file arrives
  Frame();
  EXPECT_TRUE(bubble->IsVoiceStarted());
  EXPECT_NE(bubble->GetVoiceSerial(), 0u);
  // A voice that starts late does not retime text already under way.
  EXPECT_EQ(bubble->GetRevealSpeedRef(), WordBubbleDialog::kDefaultVoiceSpeed);
}

TEST_F(WordBubbleTest, TheFrenchVoiceOfAnEnglishLinePlays) {
  GameSound::SetVoiceLanguage(1);
  WordBubbleDialog* bubble = Show("Ninety", DialogTest::kVoice1925);
  // The bubble keeps the number of the French recording, not the one it was given; the text stays
  // English because the manager's key decides that.
  EXPECT_EQ(bubble->GetVoice(), DialogTest::kFrenchVoice1925);
  // The voice language is static and outlives this test's objects, so it is put back.
  GameSound::SetVoiceLanguage(0);
}

TEST_F(WordBubbleTest, LinesComeInTheManagersLanguageAndAMissingKeyShowsThePlaceholder) {
  m_manager->SetLanguageKey(FrenchKey());
  WordBubbleDialog* bubble = Show("Short");
  // A line is a start and a count within the text, so the string is cut by the count.
  EXPECT_EQ(std::string(bubble->GetLine(0).start, bubble->GetLine(0).count), "Salut.");
  WordBubbleDialog* missing = Show("NoSuchLine");
  // Reads on to the terminator and so compares the whole placeholder, however it was wrapped. The
  // line is still waiting behind the first, but its text is laid out already.
  EXPECT_EQ(std::string(missing->GetLine(0).start), LocTextTable::kStringIdNotFound);
}

TEST_F(WordBubbleTest, ThreeLinesInOneFrameSpeakOneAfterAnotherUntilIdle) {
  WordBubbleDialog* first = Show("Short");
  WordBubbleDialog* second = Show("Short");
  WordBubbleDialog* third = Show("Short");
  EXPECT_TRUE(first->IsShown());
  EXPECT_FALSE(second->IsShown());
  EXPECT_FALSE(third->IsShown());
  EXPECT_FALSE(m_manager->IsIdle());
  Frame();
  // The second is not updated while it waits.
  EXPECT_EQ(second->GetStateLogic().GetState(), WordBubbleDialog::kInit);
  // A waiting line has not asked for its voice file either.
  EXPECT_TRUE(second->GetVoiceFile().IsNull());
  // From here on first is compared as an address and not followed, since it is deleted when its
  // line closes.
  int n = 0;
  while (m_manager->GetListHead(Tlbx::Dialog::kQueueList) == first && n++ < 500) Frame();
  EXPECT_EQ(m_manager->GetListHead(Tlbx::Dialog::kQueueList), second);
  EXPECT_TRUE(second->IsShown());
  // Already opening: the call that closes a line also gives the next one its first update.
  EXPECT_EQ(second->GetStateLogic().GetState(), WordBubbleDialog::kOpening);
  EXPECT_FALSE(m_manager->IsIdle());
  RunToIdle();
  EXPECT_TRUE(m_manager->IsIdle());
}

TEST_F(WordBubbleTest, TheSharedFontIsCountedByItsUsersAndFreedByTheLast) {
  // Made without the manager, so the test owns both bubbles and decides when each use of the font
  // ends.
  WordBubbleDialog* a = WordBubbleDialog::CreateFromText(m_env.get(), "a");
  EXPECT_EQ(Tlbx::DialogTex::GetSharedFontUses(), 1);
  WordBubbleDialog* b = WordBubbleDialog::CreateFromText(m_env.get(), "b");
  EXPECT_EQ(Tlbx::DialogTex::GetSharedFontUses(), 2);
  EXPECT_EQ(a->GetCachedFont(), b->GetCachedFont());
  delete a;
  EXPECT_EQ(Tlbx::DialogTex::GetSharedFontUses(), 1);
  EXPECT_NE(Tlbx::DialogTex::GetSharedFont(), nullptr);
  delete b;
  EXPECT_EQ(Tlbx::DialogTex::GetSharedFontUses(), 0);
  EXPECT_EQ(Tlbx::DialogTex::GetSharedFont(), nullptr);
}

enum class Preset { kCentre, kLeft, kRight };

struct AnchorCase {
  const char* name;
  // Measured from the centre preset, not from the left of the screen.
  int speakerFromCentre;  // world pixels, camera at 0
  Preset box;
  bool mirrored;
};

// Adds the parameter to the bubble fixture, so each case starts with its own manager and no
// earlier line in the queue.
class WordBubbleAnchor : public WordBubbleTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(WordBubbleAnchor, TheBoxMovesToAPresetAndTheTailTurnsToTheSpeaker) {
  const AnchorCase& c = GetParam();
  const Fixed centre = WordBubbleDialog::CentrePreset().x;
  const Vec2Fx speaker(centre + IntToFx(c.speakerFromCentre), 0);
  WordBubbleDialog* bubble = m_manager->ShowLine("Short", DialogTest::kTable, speaker);
  const Vec2Fx preset = c.box == Preset::kCentre ? WordBubbleDialog::CentrePreset()
                        : c.box == Preset::kLeft ? WordBubbleDialog::LeftPreset()
                                                 : WordBubbleDialog::RightPreset();
  EXPECT_EQ(bubble->GetBox()->GetPosition(), preset);
  // The text moves with the box.
  EXPECT_EQ(bubble->GetPositionRef().x, preset.x - centre);
  EXPECT_EQ(bubble->GetTail()->IsFlippedX(), c.mirrored);
  EXPECT_TRUE(bubble->GetTail()->IsVisible());
  K2d::CollisionBox tail, box;
  bubble->GetTail()->GetCollisionBox(tail, 0);
  bubble->GetBox()->GetCollisionBox(box, 0);
  // The tail must stay within the box wherever the speaker stands. At 40 its far side is 40 + 8 =
  // 48, inside the 106 of a centred box; at 110 it would be 118, so the box has to move.
  EXPECT_GE(tail.GetLeft(), box.GetLeft());
  EXPECT_LE(tail.GetRight(), box.GetRight());
}

// The text area reaches 106 px to each side of the box, the tail 8.
INSTANTIATE_TEST_SUITE_P(Speakers, WordBubbleAnchor,
                         ::testing::Values(AnchorCase{"LeftOfCentre", -10, Preset::kCentre, false},
                                           AnchorCase{"RightOfCentre", 40, Preset::kCentre, true},
                                           AnchorCase{"PastTheRightEdge", 110, Preset::kRight, true},
                                           AnchorCase{"FarRight", 240, Preset::kRight, true},
                                           AnchorCase{"PastTheLeftEdge", -110, Preset::kLeft, false}),
                         [](const ::testing::TestParamInfo<AnchorCase>& info) { return std::string(info.param.name); });

TEST_F(WordBubbleTest, TheTailFollowsTheCamera) {
  m_env->GetCamera()->SetPosition(Vec2Fx(IntToFx(1000), 0));
  WordBubbleDialog* bubble = m_manager->ShowLine("Short", DialogTest::kTable, Vec2Fx(IntToFx(1150), 0));
  // The speaker is given in world coordinates and the tail stands in screen ones: 1150 - 1000 =
  // 150.
  EXPECT_EQ(bubble->GetTail()->GetX(), IntToFx(150));
}

TEST_F(WordBubbleTest, SoundIndexOfTheTablesSizeIsFatal) {
  WordBubbleDialog* bubble = Show("Short");
  bubble->SetVoiceIndex(85);
  EXPECT_EQ(bubble->GetVoice(), 85);
  // The table has 2023 entries, so 2022 is the last valid index and the size itself is the first
  // refused. The death runs in a child process and leaves this bubble as it was.
  EXPECT_DEATH(bubble->SetVoiceIndex(2023), TestSupport::Literal("SetVOSound(): Sound index out of bounds.  Got 2023/2023."));
}

TEST_F(WordBubbleTest, ABubbleBankWithFewerThanSixFramesIsFatalNamingIt) {
  Tools::WordBubbleSpec spec;
  spec.frames = 5;
  // The bank has to be replaced before Show, because creating the bubble is what reads and checks
  // it.
  WriteBubbleBank(spec);
  EXPECT_DEATH(Show("Short"),
               TestSupport::Literal("WordBubbleDialog: \"dialog_wordbubble_anm.anb\" has 5 frames; the bubble needs 6"));
}

TEST_F(WordBubbleTest, ATextAreaLowerThanOneLineIsFatalNamingTheBank) {
  Tools::WordBubbleSpec spec;
  // The usual width of 212 but only 8 px high, where the usual 32 hold two lines.
  spec.textArea = {-106, -4, 106, 4};
  WriteBubbleBank(spec);
  EXPECT_DEATH(Show("Short"), TestSupport::Literal("WordBubbleDialog: the text area of \"dialog_wordbubble_anm.anb\""));
}

}  // namespace
