/*
 * Drives Init, Update and Shutdown against a scripted backend and checks which pad gets which
 * channel, when pads are searched for and what is created and released. The input module keeps
 * global state, so a test calls Init once, and the fixture shuts the module down afterwards. Tests
 * change the backend's fields between updates and then compare channels or call logs.
 */
#include "runtime/input/input.h"

#include <gtest/gtest.h>

#include <vector>

#include "fake_backend.h"
#include "support/death.h"

namespace {

using namespace Input;
using InputTest::FakeBackend;

class InputTest : public testing::Test {
 protected:
  // Runs before m_backend is destroyed, so the module lets go of the backend while it still
  // exists. It also follows tests that already called Shutdown, so a second call must do no harm.
  void TearDown() override { Shutdown(); }
  // An empty channel reads as 0, so a test pad must not have the id 0.
  std::vector<DeviceId> Channels() {
    std::vector<DeviceId> out;
    for (int channel = 0; channel < kPadChannels; ++channel) out.push_back(GetPad(channel) ? GetPad(channel)->GetDevice() : 0);
    return out;
  }
  FakeBackend m_backend;
};

TEST_F(InputTest, InitFindsPadsThenMakesMouseAndKeyboard) {
  m_backend.attached = {100, 101};
  Init(m_backend);
  EXPECT_EQ(m_backend.created, (std::vector<DeviceId>{100, 101, kMouseDevice, kKeyboardDevice}));
  EXPECT_EQ(Channels(), (std::vector<DeviceId>{100, 101, 0, 0}));
  ASSERT_NE(GetMouse(), nullptr);
  ASSERT_NE(GetKeyboard(), nullptr);
  Shutdown();
  EXPECT_EQ(GetPad(0), nullptr);
  EXPECT_EQ(GetMouse(), nullptr);
  EXPECT_EQ(m_backend.closes, 1);
  EXPECT_EQ(m_backend.released, (std::vector<DeviceId>{100, 101, kMouseDevice, kKeyboardDevice}));
}

TEST_F(InputTest, SearchesOnTheFirstFrameThenEverySixtieth) {
  Init(m_backend);
  EXPECT_EQ(m_backend.searches, 1);
  Update();
  EXPECT_EQ(m_backend.searches, 2);
  // Init does not begin a frame. Frame 1 searches, frames 2 to 60 do not and frame 61 does, giving
  // three searches with the one in Init.
  for (int i = 0; i < 59; ++i) Update();
  EXPECT_EQ(m_backend.searches, 2);
  Update();
  EXPECT_EQ(m_backend.searches, 3);
  EXPECT_EQ(m_backend.frames, 61);
}

TEST_F(InputTest, PadPluggedInLaterIsFoundBehindAKnownOne) {
  m_backend.attached = {100};
  Init(m_backend);
  m_backend.attached = {100, 200};  // the new pad enumerates after the known one
  Update();
  EXPECT_EQ(Channels(), (std::vector<DeviceId>{100, 200, 0, 0}));
}

TEST_F(InputTest, PadKeepsItsChannelWhileAway) {
  m_backend.attached = {100, 101};
  Init(m_backend);
  m_backend.attached = {101};
  // Pad 100 is now neither enumerated nor readable, but channel 0 stays its own: pad 102
  // enumerates first and still gets channel 2.
  m_backend.pads[100].readable = false;
  Update();  // the first frame searches
  m_backend.attached = {102, 101};
  // A whole interval of updates contains one search, wherever the count stood before.
  for (int i = 0; i < kPadSearchInterval; ++i) Update();
  EXPECT_EQ(Channels(), (std::vector<DeviceId>{100, 101, 102, 0}));
  m_backend.attached = {100, 101, 102};
  m_backend.pads[100].readable = true;
  m_backend.pads[100].state.buttons[0] = 1;
  for (int i = 0; i < kPadSearchInterval; ++i) Update();
  EXPECT_EQ(Channels(), (std::vector<DeviceId>{100, 101, 102, 0}));
  // Held, not pressed: the button has been down for many frames by now.
  EXPECT_EQ(GetPad(0)->m_held, 0x10);
}

TEST_F(InputTest, FifthPadGetsNoChannel) {
  m_backend.attached = {1000, 1001, 1002, 1003, 1004, 1005};
  Init(m_backend);
  EXPECT_EQ(Channels(), (std::vector<DeviceId>{1000, 1001, 1002, 1003}));
  EXPECT_EQ(m_backend.visited.back(), 1004u);  // stops at the first pad without a channel
}

TEST_F(InputTest, PadThatCannotBeOpenedDoesNotHideLaterOnes) {
  m_backend.attached = {100, 101};
  m_backend.pads[100].creatable = false;
  Init(m_backend);
  // A pad that fails to open reserves nothing. Pad 101 takes channel 0, and pad 100 gets the next
  // empty one once it opens.
  EXPECT_EQ(Channels(), (std::vector<DeviceId>{101, 0, 0, 0}));
  m_backend.pads[100].creatable = true;
  Update();
  EXPECT_EQ(Channels(), (std::vector<DeviceId>{101, 100, 0, 0}));
}

TEST_F(InputTest, UpdateReadsEveryDeviceOfTheFrame) {
  m_backend.attached = {100};
  Init(m_backend);
  m_backend.SetKey(0xC8, true);
  m_backend.mouse.buttons[1] = 1;
  m_backend.pads[100].state.pov = 0;
  Update();
  EXPECT_TRUE(GetKeyboard()->IsKeyPressed(0xC8));
  EXPECT_TRUE(GetMouse()->IsButtonPressed(1));
  EXPECT_EQ(GetPad(0)->m_pressed, kPadHatUp);
}

// A death test runs its statement in a child process, so a failing Init leaves this process
// uninitialised and the next one can start afresh.
TEST_F(InputTest, FatalAssertions) {
  EXPECT_DEATH(GetPad(4), TestSupport::Literal("channel >= 0 && channel < 4"));
  EXPECT_DEATH(GetPad(-1), TestSupport::Literal("channel >= 0 && channel < 4"));
  m_backend.openResult = kFailed;
  EXPECT_DEATH(Init(m_backend), TestSupport::Literal("SUCCEEDED( result )"));
  m_backend.openResult = kOk;
  m_backend.enumerateResult = kFailed;
  EXPECT_DEATH(Init(m_backend), TestSupport::Literal("SUCCEEDED( result )"));
  m_backend.enumerateResult = kOk;
  m_backend.mouseCreate = kFailed;
  EXPECT_DEATH(Init(m_backend), TestSupport::Literal("succeeded"));
  m_backend.mouseCreate = kOk;
  m_backend.keyboardCreate = kFailed;
  EXPECT_DEATH(Init(m_backend), TestSupport::Literal("succeeded"));
  m_backend.keyboardCreate = kOk;
  // This Init runs in the test process itself, so the one below is a second call.
  Init(m_backend);
  EXPECT_DEATH(Init(m_backend), TestSupport::Literal("s_directInput == NULL"));
}

}  // namespace
