// Frames of the Dialogue view on the software renderer: the bubble opening, half a
// page revealed, the tail turned to the right-hand speaker, and the second line
// (the substitutions) in each language.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../dialog/dialog_stage.h"
#include "cutscenes/dialog/velora_dialog_manager.h"
#include "cutscenes/dialog/word_bubble_dialog.h"
#include "cutscenes/view/dialogue_view.h"
#include "runtime/base/lookup2.h"
#include "runtime/files/file_manager.h"
#include "runtime/gamesound/voice_lines.h"
#include "runtime/render/renderer.h"
#include "support/desktop_sizes.h"
#include "support/golden_frame.h"
#include "support/headless_renderer.h"

namespace {

// Runs the view at one picture size for as long as the object lives. The size is a template
// parameter because StartHeadlessRenderer takes it as template arguments.
template <int kWidth, int kHeight>
class ViewFrames {
 public:
  ViewFrames(Renderer::DesktopSizeQuery desktop, int language) {
    FileManager::SetDataFolder(VELORA_TEST_DATA_DIR);
    FileManager::Init();
    // Reads complete at a Pump, which Frame calls once, so a frame count means the same picture
    // however fast the disk is.
    FileManager::SetCompletionPolicy(FileManager::CompletionPolicy::kAllAtNextPump);
    m_stage.emplace(language, [desktop] { TestSupport::StartHeadlessRenderer<kWidth, kHeight>(desktop, Color::kBlack); });
    m_view = std::make_unique<CutsceneView::DialogueView>();
  }
  ~ViewFrames() {
    // The members would otherwise outlive this body, so both are reset by hand, view before stage,
    // while FileManager is still running.
    m_view.reset();
    m_stage.reset();
    FileManager::SetCompletionPolicy(FileManager::CompletionPolicy::kAsReadsFinish);
    FileManager::Shutdown();
  }
  void Frame() {
    FileManager::Pump();
    // This presents what the previous call drew. The picture drawn below is still unpresented when
    // Frame returns, and that is when Check compares it.
    Renderer::PresentAndClear();
    Renderer::BeginFrame();
    m_stage->Queue().BeginFrame();
    m_view->Update();
    m_stage->Queue().EndFrame();
    Renderer::EndFrame();
    DialogTest::DialogStage::SoundFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  const WordBubbleDialog* Current() const {
    // The cast is unchecked: it relies on this queue holding word bubbles only.
    return static_cast<const WordBubbleDialog*>(m_view->GetManager().GetListHead(Tlbx::Dialog::kQueueList));
  }
  // Frames until another line is current.
  void NextLine() {
    const WordBubbleDialog* now = Current();
    // The limit of 1000 frames keeps a line that never ends from hanging the test. NextLine then
    // returns with the old line still current, and the golden comparison has to show it.
    for (int i = 0; i < 1000 && Current() == now; ++i) Frame();
  }
  void Check(const std::string& name) {
    TestSupport::ExpectFrameMatchesGolden(*Renderer::GetDevice(), kWidth, kHeight,
                                          std::string(VELORA_TEST_SOURCE_DIR) + "/golden", name, {8, 40});
  }

 private:
  std::optional<DialogTest::DialogStage> m_stage;
  std::unique_ptr<CutsceneView::DialogueView> m_view;
};

TEST(DialogueViewGolden, OpeningHalfAPageAndTheMirroredTailInEnglish) {
  {
    // Each size has its own scope, so the first view shuts the shared file manager down before the
    // second starts it again.
    ViewFrames<854, 480> view(&TestSupport::WideDesktop, 0);
    view.Frames(8);
    view.Check("dialogue_opening_854");
    // Counted from the start this is frame 8 + 30 + 90 = 128, still on the first line.
    view.Frames(30 + 90);
    view.Check("dialogue_half_page_854");
    view.NextLine();
    view.Frames(60);
    view.Check("dialogue_right_tail_854");
  }
  {
    ViewFrames<640, 480> view(&TestSupport::SmallDesktop, 0);
    view.Frames(8);
    view.Check("dialogue_opening_640");
    view.Frames(30 + 90);
    view.Check("dialogue_half_page_640");
    view.NextLine();
    view.Frames(60);
    view.Check("dialogue_right_tail_640");
  }
}

class DialogueViewLanguageGolden : public ::testing::TestWithParam<int> {};

TEST_P(DialogueViewLanguageGolden, TheSecondLineWithItsSubstitutions) {
  ViewFrames<854, 480> view(&TestSupport::WideDesktop, GetParam());
  // NextLine waits for a change from the line it finds, so the first line has to be current before
  // it is called. Otherwise it could stop at line one.
  view.Frame();
  view.NextLine();
  view.Frames(190);
  view.Check(std::string("dialogue_line2_") + kLanguageNames[GetParam()]);
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogueViewLanguageGolden, ::testing::Range(0, kLanguageCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kLanguageNames[info.param]);
                         });

}  // namespace
