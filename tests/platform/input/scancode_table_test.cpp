/*
 * Checks the table that turns SDL scancodes into classic keyboard codes, which the tests compare
 * as plain numbers. Each table entry pairs one SDL key with the code it must give, and one
 * parameterized test runs once for each entry. A second test walks the whole SDL range and both of
 * its edges. A key without a classic code gives 0, so 0 is not a usable key code.
 */
#include "platform/input/scancode_table.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct KeyCase {
  const char* name;
  SDL_Scancode scancode;
  int code;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name when a
// check fails, instead of dumping the bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class ScancodeTable : public testing::TestWithParam<KeyCase> {};

TEST_P(ScancodeTable, GivesTheClassicCode) {
  EXPECT_EQ(Platform::ScancodeToKeyCode(GetParam().scancode), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ScancodeTable,
    testing::Values(KeyCase{"Escape", SDL_SCANCODE_ESCAPE, 0x01}, KeyCase{"Digit1", SDL_SCANCODE_1, 0x02},
                    KeyCase{"Digit0", SDL_SCANCODE_0, 0x0B}, KeyCase{"Return", SDL_SCANCODE_RETURN, 0x1C},
                    KeyCase{"LeftControl", SDL_SCANCODE_LCTRL, 0x1D}, KeyCase{"S", SDL_SCANCODE_S, 0x1F},
                    KeyCase{"Semicolon", SDL_SCANCODE_SEMICOLON, 0x27}, KeyCase{"LeftShift", SDL_SCANCODE_LSHIFT, 0x2A},
                    KeyCase{"Z", SDL_SCANCODE_Z, 0x2C}, KeyCase{"M", SDL_SCANCODE_M, 0x32},
                    KeyCase{"Slash", SDL_SCANCODE_SLASH, 0x35}, KeyCase{"RightShift", SDL_SCANCODE_RSHIFT, 0x36},
                    KeyCase{"LeftAlt", SDL_SCANCODE_LALT, 0x38}, KeyCase{"Space", SDL_SCANCODE_SPACE, 0x39},
                    KeyCase{"F3", SDL_SCANCODE_F3, 0x3D}, KeyCase{"F12", SDL_SCANCODE_F12, 0x58},
                    KeyCase{"Keypad7", SDL_SCANCODE_KP_7, 0x47},
                    // The 0xE0 keys sit 0x80 above the key they share a scan code with.
                    KeyCase{"KeypadEnter", SDL_SCANCODE_KP_ENTER, 0x9C},
                    KeyCase{"RightControl", SDL_SCANCODE_RCTRL, 0x9D},
                    KeyCase{"KeypadDivide", SDL_SCANCODE_KP_DIVIDE, 0xB5},
                    KeyCase{"RightAlt", SDL_SCANCODE_RALT, 0xB8}, KeyCase{"Home", SDL_SCANCODE_HOME, 0xC7},
                    KeyCase{"Up", SDL_SCANCODE_UP, 0xC8}, KeyCase{"Left", SDL_SCANCODE_LEFT, 0xCB},
                    KeyCase{"Right", SDL_SCANCODE_RIGHT, 0xCD}, KeyCase{"Down", SDL_SCANCODE_DOWN, 0xD0},
                    KeyCase{"Delete", SDL_SCANCODE_DELETE, 0xD3}, KeyCase{"LeftGui", SDL_SCANCODE_LGUI, 0xDB},
                    KeyCase{"Application", SDL_SCANCODE_APPLICATION, 0xDD},
                    KeyCase{"NoCode", SDL_SCANCODE_F24, 0}, KeyCase{"Unknown", SDL_SCANCODE_UNKNOWN, 0}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// SDL_NUM_SCANCODES is one past the last valid index, so it and -1 are the nearest values outside
// the range on either side, and both must give 0.
TEST(ScancodeTable, OutOfRangeAndCodesStayInTheReadRange) {
  EXPECT_EQ(Platform::ScancodeToKeyCode(-1), 0);
  EXPECT_EQ(Platform::ScancodeToKeyCode(SDL_NUM_SCANCODES), 0);
  // 237 is the highest code allowed, inclusive. The streamed scancode tells which key broke the
  // limit, as the loop itself gives no case name.
  for (int s = 0; s < SDL_NUM_SCANCODES; ++s) EXPECT_LE(Platform::ScancodeToKeyCode(s), 237) << s;
}

}  // namespace
