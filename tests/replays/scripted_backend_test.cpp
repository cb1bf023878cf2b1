// The replay's devices feed the real input service: every action a script names
// reaches the action map from the keyboard and from the pad, and the pointer reads
// back where the script put it.
#include "tools/replay/scripted_backend.h"

#include <gtest/gtest.h>

#include <string>

#include "gameplay/input/game_action_map.h"
#include "runtime/input/input.h"
#include "runtime/input/pad.h"
#include "tools/replay/replay_script.h"

namespace {

// The parameter picks the device: true feeds the pad, false the keyboard. The backend is a member
// of the fixture, so it outlives the input service that reads from it between SetUp and TearDown.
class ScriptedBackendActions : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { Input::Init(m_backend); }
  void TearDown() override { Input::Shutdown(); }

  // Plays one frame with the action down or up. The devices are cleared first, so an action stays
  // held only if each frame sets it again; press and release come from comparing one update with
  // the one before.
  void Frame(int action, bool down) {
    m_backend.ClearAll();
    if (down) {
      if (GetParam())
        m_backend.AddPadBits(m_map.GetMask(action));
      else
        m_backend.SetKey(m_map.GetKey(action), true);
    }
    Input::Update();
  }

  ScriptedBackend m_backend;
  const GameActionMap m_map{0};
};

// Four frames for each action: down gives pressed, down again gives held and no longer pressed, up
// gives released, up again gives nothing. The last frame also leaves the action at rest before the
// next name starts.
TEST_P(ScriptedBackendActions, PressHoldAndReleaseReachTheActionMap) {
  for (const char* name : {"left", "right", "up", "down", "jump", "attack", "gesture", "cat", "confirm", "back",
                           "pause", "next-girl", "previous-girl"}) {
    SCOPED_TRACE(name);
    const int action = ReplayScript::FindAction(name);
    Frame(action, true);
    EXPECT_TRUE(m_map.IsActionPressed(action));
    Frame(action, true);
    EXPECT_TRUE(m_map.IsActionHeld(action));
    EXPECT_FALSE(m_map.IsActionPressed(action));
    Frame(action, false);
    EXPECT_TRUE(m_map.IsActionReleased(action));
    Frame(action, false);
    EXPECT_FALSE(m_map.IsActionReleased(action));
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, ScriptedBackendActions, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Pad" : "Keyboard"); });

// Directions are hundredths of a degree clockwise from up, so up with right is 4500 and down with
// left is 22500. Opposites cancel before the angle is chosen: up, down and left together leave
// left, 27000, while left and right alone leave the hat centred.
TEST(ScriptedBackend, HatBitsBecomeTheNearestDirectionAndOppositesCancel) {
  struct Case {
    std::uint16_t bits;
    std::uint32_t pov;
  };
  const Case cases[] = {
      {Input::kPadHatUp, 0},
      {Input::kPadHatUp | Input::kPadHatRight, 4500},
      {Input::kPadHatDown | Input::kPadHatLeft, 22500},
      {Input::kPadHatLeft | Input::kPadHatRight, Input::kPovCentred},
      {Input::kPadHatUp | Input::kPadHatDown | Input::kPadHatLeft, 27000},
      {0x0040, Input::kPovCentred},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    const Input::JoyState state = ScriptedBackend::PadStateForBits(c.bits);
    EXPECT_EQ(state.pov, c.pov);
  }
}

// Sets one bit at a time and looks at the whole button array, so a bit that lands on the wrong
// button or on two of them fails. The inner loop runs to kPadButtonCount, which also checks the
// buttons outside the range being read.
TEST(ScriptedBackend, ButtonBitsLandOnTheButtonsThePadReadsThemFrom) {
  for (int i = 0; i < Input::kPadReadButtons; ++i) {
    const Input::JoyState state = ScriptedBackend::PadStateForBits(Input::kPadButtonBits[i]);
    for (int b = 0; b < Input::kPadButtonCount; ++b) EXPECT_EQ(state.buttons[b] != 0, b == i) << i << " " << b;
  }
}

int WideWidth() { return ReplayScript::kScreenWidth; }
int WideHeight() { return ReplayScript::kScreenHeight; }

class ScriptedPointer : public ::testing::Test {
 protected:
  // The size query is in place before the input service starts, and TearDown takes it away again
  // after the service has stopped, so it does not carry over into other tests.
  void SetUp() override {
    Input::Mouse::SetScreenSizeQuery(&WideWidth, &WideHeight);
    Input::Init(m_backend);
  }
  void TearDown() override {
    Input::Shutdown();
    Input::Mouse::SetScreenSizeQuery(nullptr, nullptr);
  }
  // Unlike the frame of the action tests, this one clears nothing: what a test set on the backend
  // stays until it calls ClearAll itself.
  void Frame() {
    Input::Update();
  }

  ScriptedBackend m_backend;
};

// The comparison is exact, so converting to window pixels and back may not lose even a fraction at
// the corners or in the middle.
TEST_F(ScriptedPointer, ThePositionReadsBackInLogicalPixelsToTheScreensCorners) {
  struct Case {
    int x, y;
  };
  const Case cases[] = {{0, 0}, {853, 479}, {0, 479}, {853, 0}, {427, 240}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    m_backend.ClearAll();
    m_backend.SetPointer(c.x, c.y);
    Frame();
    const Vec2& position = Input::GetMouse()->GetPosition();
    EXPECT_EQ(position.x, static_cast<float>(c.x));
    EXPECT_EQ(position.y, static_cast<float>(c.y));
  }
}

// The first position has nothing to be compared with, so it counts as no movement instead of a
// jump of 100. Then x goes from 100 to 130 and gives 30, and y goes from 100 to 90 and gives plus
// 10, because the script's y runs the other way. ClearAll drops the movement but keeps the
// position.
TEST_F(ScriptedPointer, AMoveIsThatFramesMovementInWindowPixels) {
  m_backend.SetPointer(100, 100);
  Frame();
  EXPECT_EQ(Input::GetMouse()->GetMovement().x, 0.0f);  // nothing known before
  m_backend.ClearAll();
  m_backend.SetPointer(130, 90);
  Frame();
  EXPECT_EQ(Input::GetMouse()->GetMovement().x, 30.0f);
  EXPECT_EQ(Input::GetMouse()->GetMovement().y, 10.0f);  // window y runs down
  m_backend.ClearAll();
  Frame();
  EXPECT_EQ(Input::GetMouse()->GetMovement().x, 0.0f);
  EXPECT_EQ(Input::GetMouse()->GetPosition().x, 130.0f);  // the pointer stays
}

// The second frame runs without ClearAll, so the button is still down and turns from pressed to
// held. ClearAll then lets it go, and the next update sees the release.
TEST_F(ScriptedPointer, ButtonsArePressedHeldAndReleased) {
  m_backend.SetMouseButton(ReplayScript::kLeftButton, true);
  Frame();
  EXPECT_TRUE(Input::GetMouse()->IsButtonPressed(ReplayScript::kLeftButton));
  EXPECT_FALSE(Input::GetMouse()->IsButtonPressed(ReplayScript::kRightButton));
  Frame();
  EXPECT_TRUE(Input::GetMouse()->IsButtonHeld(ReplayScript::kLeftButton));
  m_backend.ClearAll();
  Frame();
  EXPECT_TRUE(Input::GetMouse()->IsButtonReleased(ReplayScript::kLeftButton));
}

// The position and the button are set after the device is taken away, yet neither gets through:
// the read fails, there is no cursor, and the client position stays at 0,0 instead of following
// 200,300.
TEST_F(ScriptedPointer, WithoutAPointerDeviceNothingIsReadAndThereIsNoCursor) {
  m_backend.SetMousePresent(false);
  m_backend.SetPointer(200, 300);
  m_backend.SetMouseButton(ReplayScript::kLeftButton, true);
  Input::MouseState state{};
  EXPECT_FALSE(Input::SUCCEEDED(m_backend.ReadMouse(state)));
  Input::CursorState cursor{};
  EXPECT_FALSE(m_backend.GetCursor(cursor));
  Frame();
  EXPECT_FALSE(Input::GetMouse()->IsButtonPressed(ReplayScript::kLeftButton));
  EXPECT_EQ(Input::GetMouse()->GetClientPosition().x, 0.0f);
  EXPECT_EQ(Input::GetMouse()->GetClientPosition().y, 0.0f);
}

// Here the device is present but has not been placed. Reading it succeeds with zeros, while the
// cursor query still answers false, so callers can tell this case from a missing device.
TEST(ScriptedBackend, BeforeAnyPointerLineThereIsNoCursor) {
  ScriptedBackend backend;
  Input::CursorState cursor{};
  EXPECT_FALSE(backend.GetCursor(cursor));
  Input::MouseState state{};
  ASSERT_TRUE(Input::SUCCEEDED(backend.ReadMouse(state)));
  EXPECT_EQ(state.x, 0);
  EXPECT_EQ(state.buttons[0], 0);
}

}  // namespace
