// SDL scancodes to the game's key codes: the classic PC scan codes, with the
// 0xE0-prefixed keys (arrows, right Ctrl and Alt, keypad Enter...) at code | 0x80.
#pragma once

namespace Platform {

// 0 for a key the game has no code for.
int ScancodeToKeyCode(int scancode);

}  // namespace Platform
