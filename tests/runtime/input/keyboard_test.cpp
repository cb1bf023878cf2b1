/*
 * Feeds a Keyboard scripted key bytes frame by frame and checks the state it derives for each key,
 * the modifier bits and the range of codes it reads. The keyboard compares a frame with the state
 * before it, so results depend on the number and order of Update calls. States are 0 up, 1
 * pressed, 2 held and 3 released.
 */
#include "runtime/input/keyboard.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fake_backend.h"
#include "support/death.h"

namespace {

using namespace Input;
using InputTest::FakeBackend;

// One key over frames: 'D' down, 'u' up, 'x' keyboard unreadable; then the state read.
struct KeyScript {
  const char* name;
  // One character is one Update, so states needs as many entries as this has characters.
  const char* frames;
  std::vector<std::uint32_t> states;
};
// GoogleTest finds this by argument type and prints the name in failure messages instead of the
// raw bytes.
void PrintTo(const KeyScript& c, std::ostream* os) { *os << c.name; }


class KeyTransitions : public testing::TestWithParam<KeyScript> {};

TEST_P(KeyTransitions, StatesFollowTheFrames) {
  FakeBackend backend;
  Keyboard keyboard(backend);
  constexpr int kCode = 0x39;  // Space
  std::vector<std::uint32_t> seen;
  for (const char* f = GetParam().frames; *f; ++f) {
    backend.readable = *f != 'x';
    // An unreadable frame leaves the scripted key as it was.
    if (*f != 'x') backend.SetKey(kCode, *f == 'D');
    keyboard.Update();
    seen.push_back(keyboard.GetKeyState(kCode));
  }
  EXPECT_EQ(seen, GetParam().states);
}

// A key seen down in the frame right after its release becomes held, not pressed: DuDD gives 1, 3,
// 2, 2. One more frame up lets the state fall to 0, so in DuuD the last D is a new press.
INSTANTIATE_TEST_SUITE_P(
    Keyboard, KeyTransitions,
    testing::Values(KeyScript{"HeldThenReleased", "DDDuu", {1, 2, 2, 3, 0}},
                    KeyScript{"TapOfOneFrame", "Duu", {1, 3, 0}},
                    KeyScript{"UpForOneFrameThenDownIsHeld", "DuDD", {1, 3, 2, 2}},
                    KeyScript{"ReleasedThenUpThenDownIsPressed", "DuuD", {1, 3, 0, 1}},
                    KeyScript{"UnreadableFrameKeepsPressed", "Dxu", {1, 1, 3}},
                    KeyScript{"UnreadableFrameKeepsReleased", "Dux", {1, 3, 3}},
                    KeyScript{"UnreadableFirstFrames", "xxD", {0, 0, 1}}),
    [](const testing::TestParamInfo<KeyScript>& info) { return std::string(info.param.name); });

TEST(Keyboard, UnreadableFrameAcquiresAndChangesNothing) {
  FakeBackend backend;
  Keyboard keyboard(backend);
  backend.SetKey(kKeyLeftControl, true);
  keyboard.Update();
  backend.readable = false;
  // The key goes up in the script while the keyboard is unreadable, so a state that still says
  // pressed proves the bytes were not taken over.
  backend.SetKey(kKeyLeftControl, false);
  keyboard.Update();
  EXPECT_EQ(backend.acquired, std::vector<DeviceId>{kKeyboardDevice});
  EXPECT_TRUE(keyboard.IsKeyPressed(kKeyLeftControl));
  EXPECT_EQ(keyboard.GetModifiers(), kModifierCtrl);
}

// The frame of release still counts as the modifier being active. The fourth update brings the key
// to up, so its bit cannot leak into the check of the next key.
TEST(Keyboard, ModifiersCountWhilePressedHeldAndReleased) {
  FakeBackend backend;
  Keyboard keyboard(backend);
  const std::pair<int, std::uint32_t> keys[] = {{kKeyLeftControl, kModifierCtrl}, {kKeyRightControl, kModifierCtrl},
                                                {kKeyLeftShift, kModifierShift},  {kKeyRightShift, kModifierShift},
                                                {kKeyLeftAlt, kModifierAlt},      {kKeyRightAlt, kModifierAlt}};
  for (const auto& [code, bit] : keys) {
    SCOPED_TRACE(code);
    backend.SetKey(code, true);
    keyboard.Update();
    EXPECT_EQ(keyboard.GetModifiers(), bit);  // pressed
    keyboard.Update();
    EXPECT_EQ(keyboard.GetModifiers(), bit);  // held
    backend.SetKey(code, false);
    keyboard.Update();
    EXPECT_TRUE(keyboard.IsKeyReleased(code));
    EXPECT_EQ(keyboard.GetModifiers(), bit);  // released
    keyboard.Update();
    EXPECT_EQ(keyboard.GetModifiers(), 0u);
  }
  // One key of each pair goes down at once, and the three bits combine.
  backend.SetKey(kKeyLeftControl, true);
  backend.SetKey(kKeyRightAlt, true);
  backend.SetKey(kKeyRightShift, true);
  keyboard.Update();
  EXPECT_EQ(keyboard.GetModifiers(), kModifierCtrl | kModifierAlt | kModifierShift);
}

TEST(Keyboard, OnlyCodesOneTo237AreRead) {
  FakeBackend backend;
  Keyboard keyboard(backend);
  // The backend reports all codes down, so a code that stays up was not read.
  for (int code = 0; code < kKeyCount; ++code) backend.SetKey(code, true);
  keyboard.Update();
  EXPECT_EQ(keyboard.GetKeyState(0), kKeyUp);
  EXPECT_EQ(keyboard.GetKeyState(1), kKeyPressed);
  EXPECT_EQ(keyboard.GetKeyState(237), kKeyPressed);
  EXPECT_EQ(keyboard.GetKeyState(238), kKeyUp);
  EXPECT_EQ(keyboard.GetKeyState(255), kKeyUp);
}

TEST(KeyboardDeathTest, ConfigureFailureAndBadCode) {
  FakeBackend backend;
  backend.keyboardConfigure = kFailed;
  // The constructor configures the device. It dies in a child process, so a working keyboard can
  // still be built below.
  EXPECT_DEATH(Keyboard keyboard(backend), TestSupport::Literal("SUCCEEDED( result )"));
  backend.keyboardConfigure = kOk;
  Keyboard keyboard(backend);
  // 256 is the first code past the table.
  EXPECT_DEATH(keyboard.GetKeyState(256), TestSupport::Literal("code >= 0 && code < kKeyCount"));
}

}  // namespace
