/*
 * Checks how a Pad turns a raw joystick state into one 16-bit button mask, its pressed, held and
 * released masks, and a scaled stick. The hat fills the low four bits and the buttons the other
 * twelve, so one mask covers both. The changes are worked out against the previous Update, so each
 * call counts as one frame.
 */
#include "runtime/input/pad.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "fake_backend.h"

namespace {

using namespace Input;
using InputTest::FakeBackend;

constexpr DeviceId kPadDevice = 100;

struct HatCase {
  const char* name;
  // Hundredths of a degree, clockwise from up: 4500 is up and right.
  std::uint32_t pov;
  std::uint16_t bits;
};
void PrintTo(const HatCase& c, std::ostream* os) { *os << c.name; }


class PadHat : public testing::TestWithParam<HatCase> {};

TEST_P(PadHat, GivesTheDirectionBits) {
  FakeBackend backend;
  Pad pad(backend, kPadDevice);
  backend.pads[kPadDevice].state.pov = GetParam().pov;
  pad.Update();
  EXPECT_EQ(pad.m_buttons, GetParam().bits);
  // This is the pad's first update, so whatever is down is also newly pressed.
  EXPECT_EQ(pad.m_pressed, GetParam().bits);
}

// A diagonal sets both neighbouring bits: left and up is 0x8 | 0x1 = 0x9. Angles are matched
// exactly, so 2250 is not rounded to a direction and 36000 does not wrap to up.
INSTANTIATE_TEST_SUITE_P(Pad, PadHat,
                         testing::Values(HatCase{"Up", 0, 0x1}, HatCase{"UpRight", 4500, 0x3},
                                         HatCase{"Right", 9000, 0x2}, HatCase{"RightDown", 13500, 0x6},
                                         HatCase{"Down", 18000, 0x4}, HatCase{"DownLeft", 22500, 0xC},
                                         HatCase{"Left", 27000, 0x8}, HatCase{"LeftUp", 31500, 0x9},
                                         HatCase{"Centred", kPovCentred, 0}, HatCase{"Between", 2250, 0},
                                         HatCase{"FullCircle", 36000, 0}),
                         [](const testing::TestParamInfo<HatCase>& info) { return std::string(info.param.name); });

TEST(Pad, ButtonBitsDoNotFollowButtonNumbers) {
  // Indexed by button number. The order is irregular from button 4 on, so the bits come from a
  // table and not from a shift.
  const std::uint16_t expected[kPadReadButtons] = {0x0010, 0x0020, 0x0040, 0x0080, 0x0200, 0x1000,
                                                   0x0100, 0x0800, 0x8000, 0x4000, 0x0400, 0x2000};
  FakeBackend backend;
  Pad pad(backend, kPadDevice);
  auto& state = backend.pads[kPadDevice].state;
  // The loop goes on past the buttons that are read, to check that the rest leave the mask at 0.
  for (int button = 0; button < kPadButtonCount; ++button) {
    for (auto& b : state.buttons) b = 0;
    state.buttons[button] = 0x80;
    pad.Update();
    EXPECT_EQ(pad.m_buttons, button < kPadReadButtons ? expected[button] : 0) << "button " << button;
  }
}

TEST(Pad, PressedHeldReleasedOverFrames) {
  FakeBackend backend;
  Pad pad(backend, kPadDevice);
  auto& info = backend.pads[kPadDevice];
  info.state.buttons[0] = 1;
  pad.Update();
  EXPECT_EQ(pad.m_pressed, 0x10);
  EXPECT_EQ(pad.m_held, 0);
  // Button 0 stays down, so it moves to held while button 2 alone is pressed.
  info.state.buttons[2] = 1;
  pad.Update();
  EXPECT_EQ(pad.m_pressed, 0x40);
  EXPECT_EQ(pad.m_held, 0x10);
  info.state.buttons[0] = 0;
  pad.Update();
  EXPECT_EQ(pad.m_released, 0x10);
  EXPECT_EQ(pad.m_held, 0x40);
  EXPECT_EQ(pad.m_pressed, 0);
}

TEST(Pad, UnreadableFrameReleasesEverythingOnce) {
  FakeBackend backend;
  Pad pad(backend, kPadDevice);
  auto& info = backend.pads[kPadDevice];
  info.state.buttons[1] = 1;
  info.state.pov = 9000;
  pad.Update();
  // Unlike keyboard and mouse, a pad that cannot be read counts as having nothing down. Button 1
  // (0x20) and hat right (0x2) are released together as 0x22, in one frame only.
  info.readable = false;
  pad.Update();
  EXPECT_EQ(pad.m_released, 0x22);
  EXPECT_EQ(pad.m_buttons, 0);
  EXPECT_EQ(backend.acquired, std::vector<DeviceId>{kPadDevice});
  pad.Update();
  EXPECT_EQ(pad.m_released, 0);
  info.readable = true;
  pad.Update();
  EXPECT_EQ(pad.m_pressed, 0x22);  // pressed anew after coming back
}

TEST(Pad, StickIsScaledWithYUp) {
  FakeBackend backend;
  Pad pad(backend, kPadDevice);
  // The constructor sets range and dead zone. The backend answers that call with a failure, and
  // the pad still works.
  EXPECT_EQ(backend.axisRange, 10000);
  EXPECT_EQ(backend.axisDeadZone, 750);
  EXPECT_EQ(pad.m_stickX, 0.0f);
  auto& state = backend.pads[kPadDevice].state;
  state.x = 10000;
  state.y = -10000;  // pushed up
  pad.Update();
  EXPECT_FLOAT_EQ(pad.m_stickX, 1.0f);
  EXPECT_FLOAT_EQ(pad.m_stickY, 1.0f);
  // Both axes are divided by the range and y is negated: -2500 gives -0.25 and 5000 gives -0.5.
  state.x = -2500;
  state.y = 5000;
  pad.Update();
  EXPECT_FLOAT_EQ(pad.m_stickX, -0.25f);
  EXPECT_FLOAT_EQ(pad.m_stickY, -0.5f);
}

TEST(Pad, DestructorReleasesTheDevice) {
  FakeBackend backend;
  { Pad pad(backend, kPadDevice); }
  EXPECT_EQ(backend.released, std::vector<DeviceId>{kPadDevice});
}

}  // namespace
