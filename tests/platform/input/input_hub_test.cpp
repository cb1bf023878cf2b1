/*
 * Tests the hub that collects keyboard, mouse and pad events and hands them over frame by frame. A
 * test plays the window system by calling the hub's On... methods, then calls Update for a frame
 * and reads the result through the input service. A device must first be acquired, which takes a
 * frame that delivers no new state; this explains many of the extra Update calls. The last tests
 * call the static conversions for axes and direction pads directly, without the service.
 */
#include "platform/input/input_hub.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "runtime/input/input.h"

namespace {

using Platform::InputHub;
using namespace Input;

constexpr int kSpace = 0x39;

class HubTest : public testing::Test {
 protected:
  // The service works on m_hub from here on. TearDown shuts it down before the member is
  // destroyed.
  void SetUp() override { Init(m_hub); }
  void TearDown() override { Shutdown(); }
  // Readers see the frame only through the service, as the game does.
  std::vector<DeviceId> Channels() {
    // One entry per channel, with 0 where no pad is assigned.
    std::vector<DeviceId> out;
    for (int channel = 0; channel < kPadChannels; ++channel)
      out.push_back(GetPad(channel) ? GetPad(channel)->GetDevice() : 0);
    return out;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Update();
  }
  InputHub m_hub;
};

TEST_F(HubTest, FirstFrameAcquiresThenKeysRead) {
  m_hub.OnKey(kSpace, true);
  Update();  // devices are acquired now, nothing is read yet
  EXPECT_EQ(GetKeyboard()->GetKeyState(kSpace), kKeyUp);
  Update();
  EXPECT_TRUE(GetKeyboard()->IsKeyPressed(kSpace));
  // Without a new event the state moves on by itself: pressed lasts one frame and becomes held,
  // and released likewise becomes up.
  Update();
  EXPECT_TRUE(GetKeyboard()->IsKeyHeld(kSpace));
  m_hub.OnKey(kSpace, false);
  Update();
  EXPECT_TRUE(GetKeyboard()->IsKeyReleased(kSpace));
  Update();
  EXPECT_EQ(GetKeyboard()->GetKeyState(kSpace), kKeyUp);
}

TEST_F(HubTest, TapWithinOneFrameIsSeenForOneFrame) {
  Update();
  // Both events arrive between two updates. Looking only at the final state would miss the tap, so
  // the press must be remembered for one frame and the release shown in the next.
  m_hub.OnKey(kSpace, true);
  m_hub.OnKey(kSpace, false);
  m_hub.OnMouseButton(0, true, 1, 1);
  m_hub.OnMouseButton(0, false, 1, 1);
  Update();
  EXPECT_TRUE(GetKeyboard()->IsKeyPressed(kSpace));
  EXPECT_TRUE(GetMouse()->IsButtonPressed(0));
  Update();
  EXPECT_TRUE(GetKeyboard()->IsKeyReleased(kSpace));
  EXPECT_TRUE(GetMouse()->IsButtonReleased(0));
}

TEST_F(HubTest, FastRepressWithinOneFrameStaysHeld) {
  Update();
  m_hub.OnKey(kSpace, true);
  Update();
  // The key is down at both updates, so the short release in between must not appear as released
  // or as a new press.
  m_hub.OnKey(kSpace, false);
  m_hub.OnKey(kSpace, true);
  Update();
  EXPECT_TRUE(GetKeyboard()->IsKeyHeld(kSpace));
}

TEST_F(HubTest, UnfocusedFramesChangeNothingAndRefocusAcquiresFirst) {
  Update();
  m_hub.OnKey(kSpace, true);
  m_hub.OnMouseButton(1, true, 5, 5);
  Update();
  // No key-up event follows. Losing focus must itself drop the keys and buttons, which shows as
  // released once the devices have been acquired again and read.
  m_hub.OnFocus(false);
  Update();
  Update();
  EXPECT_TRUE(GetKeyboard()->IsKeyPressed(kSpace));  // the old state stays while unreadable
  EXPECT_TRUE(GetMouse()->IsButtonPressed(1));
  m_hub.OnFocus(true);
  Update();  // acquires again
  EXPECT_TRUE(GetKeyboard()->IsKeyPressed(kSpace));
  Update();  // the key was let go while away
  EXPECT_TRUE(GetKeyboard()->IsKeyReleased(kSpace));
  EXPECT_TRUE(GetMouse()->IsButtonReleased(1));
}

TEST_F(HubTest, FocusLostAndBackWithinOneFrameStillReacquires) {
  Update();
  Update();
  // At the next Update the focus looks unchanged, yet the loss must be remembered: that frame only
  // acquires, and the key appears one frame later.
  m_hub.OnFocus(false);
  m_hub.OnFocus(true);
  m_hub.OnKey(kSpace, true);
  Update();
  EXPECT_EQ(GetKeyboard()->GetKeyState(kSpace), kKeyUp);
  Update();
  EXPECT_TRUE(GetKeyboard()->IsKeyPressed(kSpace));
}

TEST_F(HubTest, MouseMotionAccumulatesOverAFrame) {
  m_hub.OnWindowGeometry(1280, 960, 1280, 960);
  Update();
  m_hub.OnMouseMotion(100, 100, 3, -2);
  // Movement adds up, 3 + 4 = 7 and -2 - 1 = -3, while the position is that of the last event. In
  // this 1280 by 960 window, client point 640, 480 becomes position 320, 240, half of each.
  m_hub.OnMouseMotion(640, 480, 4, -1);
  m_hub.OnMouseWheel(120);
  Update();
  EXPECT_FLOAT_EQ(GetMouse()->GetMovement().x, 7.0f);
  EXPECT_FLOAT_EQ(GetMouse()->GetMovement().y, -3.0f);
  EXPECT_FLOAT_EQ(GetMouse()->GetClientPosition().x, 640.0f);
  EXPECT_FLOAT_EQ(GetMouse()->GetPosition().x, 320.0f);
  EXPECT_FLOAT_EQ(GetMouse()->GetPosition().y, 240.0f);
  Update();
  EXPECT_FLOAT_EQ(GetMouse()->GetMovement().x, 0.0f);
}

TEST_F(HubTest, PadKeepsItsChannelAcrossUnplugAndReplug) {
  // The string identifies the pad. The same string brings back the same id after a replug, and the
  // id keeps its channel.
  const DeviceId first = m_hub.OnPadAttached("guid-a/serial:1");
  const DeviceId second = m_hub.OnPadAttached("guid-b/path:/dev/input/event7");
  Frames(2);
  EXPECT_EQ(Channels(), (std::vector<DeviceId>{first, second, 0, 0}));

  m_hub.OnPadButton(first, 2, true);
  Update();
  // Button n sits at bit n + 4: button 2 is 0x0040, and button 0 further down is 0x0010.
  EXPECT_EQ(GetPad(0)->m_pressed, 0x0040);

  m_hub.OnPadRemoved(first);
  Update();
  // Unplugging lets go of the held button, although no button event was sent.
  EXPECT_EQ(GetPad(0)->m_released, 0x0040);
  // A new pad while the first is away takes the next free channel.
  const DeviceId third = m_hub.OnPadAttached("guid-c");
  // New pads are looked for at intervals, so a full interval must pass before the third is certain
  // to have its channel. The absent first pad keeps channel 0.
  Frames(kPadSearchInterval);
  EXPECT_EQ(Channels(), (std::vector<DeviceId>{first, second, third, 0}));

  EXPECT_EQ(m_hub.OnPadAttached("guid-a/serial:1"), first);
  m_hub.OnPadButton(first, 0, true);
  Update();  // acquires again
  // The frame that acquires the returned pad delivers no buttons yet; the press shows in the next
  // one.
  EXPECT_EQ(GetPad(0)->m_buttons, 0);
  Update();
  EXPECT_EQ(Channels(), (std::vector<DeviceId>{first, second, third, 0}));
  EXPECT_EQ(GetPad(0)->m_pressed, 0x0010);
}

TEST_F(HubTest, PadTapAndStickAndHat) {
  const DeviceId pad = m_hub.OnPadAttached("guid");
  Frames(2);
  m_hub.OnPadButton(pad, 7, true);
  m_hub.OnPadButton(pad, 7, false);
  m_hub.OnPadDirection(pad, Platform::kPadUp, true);
  m_hub.OnPadDirection(pad, Platform::kPadRight, true);
  m_hub.OnPadAxis(pad, 0, 32767);
  // The raw vertical axis is negative towards the top, while m_stickY is positive there, so -32768
  // becomes 1.0.
  m_hub.OnPadAxis(pad, 1, -32768);
  Update();
  EXPECT_EQ(GetPad(0)->m_pressed, 0x0800 | kPadHatUp | kPadHatRight);
  EXPECT_FLOAT_EQ(GetPad(0)->m_stickX, 1.0f);
  EXPECT_FLOAT_EQ(GetPad(0)->m_stickY, 1.0f);
  Update();
  // The tapped button is released in the second frame, while the two directions, never let go,
  // move from pressed to held.
  EXPECT_EQ(GetPad(0)->m_released, 0x0800);
  EXPECT_EQ(GetPad(0)->m_held, kPadHatUp | kPadHatRight);
}

TEST(InputHub, PadsAttachedBeforeStartAreFoundAtStart) {
  InputHub hub;
  const DeviceId pad = hub.OnPadAttached("early");
  // Attached and removed before the start, this pad must not take up a channel.
  hub.OnPadRemoved(hub.OnPadAttached("gone again"));
  Init(hub);
  // Init itself finds the waiting pad, with no Update in between. ASSERT guards the dereference
  // below.
  ASSERT_NE(GetPad(0), nullptr);
  EXPECT_EQ(GetPad(0)->GetDevice(), pad);
  EXPECT_EQ(GetPad(1), nullptr);
  Shutdown();
}

TEST(InputHub, IdenticalPadsKeepApartAndRoomRunsOut) {
  InputHub hub;
  const DeviceId a = hub.OnPadAttached("same");
  // The first pad with this string is still attached, so the second needs an id of its own. After
  // b is removed, the string leads back to b, as a is in use.
  const DeviceId b = hub.OnPadAttached("same");
  EXPECT_NE(a, b);
  hub.OnPadRemoved(b);
  EXPECT_EQ(hub.OnPadAttached("same"), b);
  // Starts at 2 because a and b already fill two places. Once all are taken, attaching returns 0,
  // which is no valid id.
  for (int i = 2; i < InputHub::kMaxPads; ++i) EXPECT_NE(hub.OnPadAttached("pad" + std::to_string(i)), 0u);
  EXPECT_EQ(hub.OnPadAttached("one too many"), 0u);
  hub.OnPadButton(0, 1, true);  // unknown ids are ignored
  hub.OnPadAxis(a, 5, 1);
  hub.OnKey(300, true);
  // These last calls have no expectation attached; the test needs them to return without harm.
  hub.OnMouseButton(9, true, 0, 0);
}

struct AxisCase {
  const char* name;
  int raw;
  std::int32_t expected;
};
void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.name; }

class AxisScaling : public testing::TestWithParam<AxisCase> {};

TEST_P(AxisScaling, DeadZoneThenFullRange) {
  // The scale starts from zero at the edge of the dead zone, so there is no jump: 2500 gives 14,
  // where plain proportion would give about 763. For the same reason half deflection gives 4595
  // and not 5000.
  EXPECT_EQ(InputHub::ScaleAxis(GetParam().raw, kPadAxisRange, kPadDeadZone), GetParam().expected);
}

// Both ends reach the full 10000, although the raw range has one more step on the negative side.
INSTANTIATE_TEST_SUITE_P(
    InputHub, AxisScaling,
    testing::Values(AxisCase{"Centre", 0, 0}, AxisCase{"InsideDeadZone", 2400, 0},
                    AxisCase{"InsideDeadZoneNegative", -2400, 0}, AxisCase{"JustPast", 2500, 14},
                    AxisCase{"Half", 16384, 4595}, AxisCase{"FullRight", 32767, 10000},
                    AxisCase{"FullLeft", -32768, -10000}, AxisCase{"HalfUp", -16384, -4595}),
    [](const testing::TestParamInfo<AxisCase>& info) { return std::string(info.param.name); });

struct PovCase {
  const char* name;
  // Clockwise from the top, the order in which the test fills the array indexed by direction.
  bool up, right, down, left;
  // Hundredths of a degree clockwise from up, so right is 9000. Up itself is 0, which is why the
  // centred position needs a separate value.
  std::uint32_t pov;
};
void PrintTo(const PovCase& c, std::ostream* os) { *os << c.name; }

class PointOfView : public testing::TestWithParam<PovCase> {};

TEST_P(PointOfView, FromTheDirectionPad) {
  const PovCase& c = GetParam();
  const bool down[Platform::kPadDirectionCount] = {c.up, c.right, c.down, c.left};
  EXPECT_EQ(InputHub::PointOfView(down), c.pov);
  // Turns the angle back into direction bits and compares them with the buttons, where opposite
  // directions cancel out. With left, right and up down, only up remains: angle 0 and kPadHatUp.
  EXPECT_EQ(HatBits(InputHub::PointOfView(down)),
            (c.up && !c.down ? kPadHatUp : 0) | (c.right && !c.left ? kPadHatRight : 0) |
                (c.down && !c.up ? kPadHatDown : 0) | (c.left && !c.right ? kPadHatLeft : 0));
}

INSTANTIATE_TEST_SUITE_P(
    InputHub, PointOfView,
    testing::Values(PovCase{"None", 0, 0, 0, 0, kPovCentred}, PovCase{"Up", 1, 0, 0, 0, 0},
                    PovCase{"UpRight", 1, 1, 0, 0, 4500}, PovCase{"Right", 0, 1, 0, 0, 9000},
                    PovCase{"DownRight", 0, 1, 1, 0, 13500}, PovCase{"Down", 0, 0, 1, 0, 18000},
                    PovCase{"DownLeft", 0, 0, 1, 1, 22500}, PovCase{"Left", 0, 0, 0, 1, 27000},
                    PovCase{"UpLeft", 1, 0, 0, 1, 31500}, PovCase{"UpAndDownCancel", 1, 0, 1, 0, kPovCentred},
                    PovCase{"AllFour", 1, 1, 1, 1, kPovCentred}, PovCase{"LeftRightAndUp", 1, 1, 0, 1, 0}),
    [](const testing::TestParamInfo<PovCase>& info) { return std::string(info.param.name); });

}  // namespace
