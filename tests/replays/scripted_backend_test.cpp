// The replay's devices feed the real input service: every action a script names
// reaches the action map from the keyboard and from the pad.
#include "tools/replay/scripted_backend.h"

#include <gtest/gtest.h>

#include "gameplay/input/game_action_map.h"
#include "runtime/input/input.h"
#include "runtime/input/pad.h"
#include "tools/replay/replay_script.h"

namespace {

class ScriptedBackendActions : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { Input::Init(m_backend); }
  void TearDown() override { Input::Shutdown(); }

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

TEST(ScriptedBackend, ButtonBitsLandOnTheButtonsThePadReadsThemFrom) {
  for (int i = 0; i < Input::kPadReadButtons; ++i) {
    const Input::JoyState state = ScriptedBackend::PadStateForBits(Input::kPadButtonBits[i]);
    for (int b = 0; b < Input::kPadButtonCount; ++b) EXPECT_EQ(state.buttons[b] != 0, b == i) << i << " " << b;
  }
}

}  // namespace
