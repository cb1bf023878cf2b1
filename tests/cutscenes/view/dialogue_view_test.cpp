/*
 * Plays the Dialogue view frame by frame in each language and checks the voice of its three lines,
 * the text and reveal speed of the first, and the idle state at the end. The fixture starts the
 * files and the stage, while the test makes the view itself before its first Frame. Each Frame
 * pumps the files, updates the view between the queue's begin and end, and then steps the sound.
 * One frame counter runs through all the waiting loops, so their limits of 100, 600, 1200 and 2000
 * are totals, not separate allowances.
 */
#include "cutscenes/view/dialogue_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../dialog/dialog_stage.h"
#include "cutscenes/dialog/velora_dialog_manager.h"
#include "cutscenes/dialog/word_bubble_dialog.h"
#include "runtime/base/app_flags.h"
#include "runtime/base/lookup2.h"
#include "runtime/files/file_manager.h"
#include "runtime/gamesound/sound_table.h"
#include "runtime/gamesound/voice_lines.h"

namespace {

// The view over the sample data set, in each of the six languages.
class DialogueViewTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    g_appActive = 1;
    FileManager::SetDataFolder(VELORA_TEST_DATA_DIR);
    FileManager::Init();
    FileManager::SetCompletionPolicy(FileManager::CompletionPolicy::kAllAtNextPump);
    m_stage.emplace(GetParam());
  }
  void TearDown() override {
    // The view goes before the stage it ran on, and both go before the file manager shuts down.
    m_view.reset();
    m_stage.reset();
    FileManager::SetCompletionPolicy(FileManager::CompletionPolicy::kAsReadsFinish);
    FileManager::Shutdown();
  }
  void Frame() {
    FileManager::Pump();
    m_stage->Queue().BeginFrame();
    m_view->Update();
    m_stage->Queue().EndFrame();
    DialogTest::DialogStage::SoundFrame();
  }
  const WordBubbleDialog* Current() {
    return static_cast<const WordBubbleDialog*>(m_view->GetManager().GetListHead(Tlbx::Dialog::kQueueList));
  }

  std::optional<DialogTest::DialogStage> m_stage;
  std::unique_ptr<CutsceneView::DialogueView> m_view;
};

TEST_P(DialogueViewTest, SpeaksItsThreeLinesWithTheLanguagesVoicesAndFallsIdle) {
  m_view = std::make_unique<CutsceneView::DialogueView>();
  Frame();
  ASSERT_NE(Current(), nullptr);
  // Finding the text at position 0 makes this a prefix test; the rest of the caption is free to
  // differ.
  EXPECT_EQ(std::string(m_view->GetCaption()).rfind("queue 3", 0), 0u) << m_view->GetCaption();
  EXPECT_EQ(Current()->GetVoice(), static_cast<std::int32_t>(SetVOSound(CutsceneView::kLeftVoice)));
  // The line is the table's, in the chosen language: never a fallback text.
  const std::string first(Current()->GetLine(0).start, Current()->GetLine(0).count);
  EXPECT_NE(first.front(), '<');
  EXPECT_NE(first.front(), '.');
  EXPECT_GT(Current()->GetLineCount(), 2u);

  // The first line's reveal follows its three-second voice.
  int frames = 0;
  while (Current() && Current()->GetStateLogic().GetState() != WordBubbleDialog::kText && frames++ < 100) Frame();
  // The serial is read one frame after the text state is reached, once the sound has been stepped
  // again.
  Frame();
  ASSERT_NE(Current()->GetVoiceSerial(), 0u);
  // The whole text takes as long as the voice: about 3 s, 180 frames.
  EXPECT_NEAR(Current()->GetCharactersWrapped() * 4096.0 / Current()->GetVoiceSpeed(), 180.0, 3.0);

  // Then the second line with its own voice, then the cat.
  const WordBubbleDialog* first_bubble = Current();
  while (Current() == first_bubble && frames++ < 600) Frame();
  ASSERT_NE(Current(), nullptr);
  // If the loop ran out of frames instead, the first bubble is still current and its voice fails
  // here.
  EXPECT_EQ(Current()->GetVoice(), static_cast<std::int32_t>(SetVOSound(CutsceneView::kRightVoice)));
  const WordBubbleDialog* second = Current();
  while (Current() == second && frames++ < 1200) Frame();
  ASSERT_NE(Current(), nullptr);
  // The cat's voice is compared as it is, without the SetVOSound step that the two speakers'
  // voices go through.
  EXPECT_EQ(Current()->GetVoice(), CutsceneView::kCatVoice);
  while (!m_view->GetManager().IsIdle() && frames++ < 2000) Frame();
  EXPECT_TRUE(m_view->GetManager().IsIdle());
  Frame();
  EXPECT_EQ(std::string(m_view->GetCaption()).rfind("queue 0", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogueViewTest, ::testing::Range(0, kLanguageCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kLanguageNames[info.param]);
                         });

}  // namespace
