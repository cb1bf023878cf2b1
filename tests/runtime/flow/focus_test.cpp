/*
 * Drives whole game frames with fake keys or a changed focus flag and checks which events each
 * frame reports. The key cases press combinations frame by frame until the game itself clears
 * g_appActive; the sound test sets g_appActive by hand and reads the marks left on a pool node.
 * Both start their subsystem before StartWith(3), so state 3 runs with it from its first frame.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "runtime/base/app_flags.h"
#include "runtime/flow/flow_fixture.h"
#include "runtime/input/fake_backend.h"
#include "runtime/input/input.h"
#include "runtime/sound/sound.h"
#include "runtime/sound/sound_file.h"

namespace FlowTest {
namespace {

constexpr int kEscape = 0x01;
constexpr int kLeftCtrl = Input::kKeyLeftControl;
constexpr int kRightCtrl = Input::kKeyRightControl;

struct FocusCase {
  const char* name;
  std::vector<std::vector<int>> frames;  // keys down in each frame
  int leavesInFrame;                     // 1-based; 0 never
};

class FocusKeysTest : public FlowFixture, public ::testing::WithParamInterface<FocusCase> {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    Input::Init(m_backend);
    // Full screen is the starting point, so a switch to windowed can only come from the key
    // combination.
    g_requestedDisplayMode = kDisplayModeFullScreen;
    StartWith(3);
  }
  void TearDown() override {
    Input::Shutdown();
    g_requestedDisplayMode = kDisplayModeWindowed;
    FlowFixture::TearDown();
  }
  // Releasing every code first makes the list the whole keyboard: in CtrlAfterEscapeReleased,
  // Escape must be up again in the second frame. Input::Update has to run before Frame so that the
  // game sees this frame's keys.
  Events FrameWithKeys(const std::vector<int>& down) {
    for (int code = 0; code < Input::kKeyCount; ++code) m_backend.SetKey(code, false);
    for (int code : down) m_backend.SetKey(code, true);
    Input::Update();
    return Frame();
  }

  InputTest::FakeBackend m_backend;
};

TEST_P(FocusKeysTest, CtrlEscapeLeavesFullScreenAndStopsTheStates) {
  const FocusCase& c = GetParam();
  int left = 0;
  // Stops at the first frame that clears g_appActive; left stays 0 when none does, which matches a
  // case's 0.
  for (std::size_t i = 0; i < c.frames.size() && left == 0; ++i) {
    const Events events = FrameWithKeys(c.frames[i]);
    if (g_appActive == 0) {
      left = static_cast<int>(i) + 1;
      EXPECT_EQ(events, Events{}) << "no update in the frame the game leaves";
      EXPECT_EQ(g_requestedDisplayMode.load(), kDisplayModeWindowed);
    } else {
      EXPECT_EQ(events, (Events{"update 3"}));
      EXPECT_EQ(g_requestedDisplayMode.load(), kDisplayModeFullScreen);
    }
  }
  EXPECT_EQ(left, c.leavesInFrame);
}

// The order of pressing and the side of the control key make no difference, but both keys must be
// down in the same frame. EscapeWhileRightCtrlHeld runs two normal frames and leaves in the third,
// hence 3.
INSTANTIATE_TEST_SUITE_P(
    Keys, FocusKeysTest,
    ::testing::Values(FocusCase{"BothDownTogether", {{kEscape, kLeftCtrl}}, 1},
                      FocusCase{"EscapeWhileCtrlHeld", {{kLeftCtrl}, {kLeftCtrl, kEscape}}, 2},
                      FocusCase{"RightCtrlWhileEscapeHeld", {{kEscape}, {kEscape, kRightCtrl}}, 2},
                      FocusCase{"EscapeWhileRightCtrlHeld", {{kRightCtrl}, {kRightCtrl}, {kRightCtrl, kEscape}}, 3},
                      FocusCase{"EscapeAlone", {{kEscape}, {kEscape}, {}}, 0},
                      FocusCase{"CtrlAlone", {{kLeftCtrl, kRightCtrl}, {kLeftCtrl}}, 0},
                      FocusCase{"CtrlAfterEscapeReleased", {{kEscape}, {kLeftCtrl}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Losing the focus pauses every sound once, regaining it resumes them once.
TEST_F(FlowFixture, FocusChangesPauseAndResumeAllSounds) {
  Sound::InitParams params;
  params.makeMixer = &Platform::MakeMixer;
  params.openDevice = false;
  params.settingsPath = "/nonexistent/vantorpc.ini";
  Sound::Init(params);
  Sound::SoundPoolNode& node = Sound::getPool()->Node(0);
  node.m_file = Sound::MemorySoundFile::Make("tone.ogg", std::make_shared<std::vector<std::uint8_t>>(4, 0));
  StartWith(3);
  EXPECT_EQ(node.m_flags, 0);

  g_appActive = 0;
  EXPECT_EQ(Frame(), Events{});
  EXPECT_NE(node.m_flags & Sound::kNodeFlag_Pause, 0);
  // Wiping the mark by hand makes a second pause visible: a mark set again in the next inactive
  // frame would show.
  node.m_flags = 0;
  EXPECT_EQ(Frame(), Events{});
  EXPECT_EQ(node.m_flags, 0) << "paused again while still inactive";

  g_appActive = 1;
  EXPECT_EQ(Frame(), (Events{"update 3"}));
  EXPECT_NE(node.m_flags & Sound::kNodeFlag_Resume, 0);
  node.ClearMarks();
  node.m_file.reset();
  Sound::Shutdown();
}

}  // namespace
}  // namespace FlowTest
