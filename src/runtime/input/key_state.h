// The per-frame state of a key or mouse button.
#pragma once

#include <cstdint>

namespace Input {

enum KeyState : std::uint32_t {
  kKeyUp = 0,
  kKeyPressed = 1,   // went down this frame
  kKeyHeld = 2,      // down since an earlier frame
  kKeyReleased = 3,  // went up this frame
};

// Down again straight after a release reads held, not a second press.
constexpr std::uint32_t NextKeyState(std::uint32_t state, bool down) {
  if (down) return state == kKeyUp ? kKeyPressed : kKeyHeld;
  return (state == kKeyPressed || state == kKeyHeld) ? kKeyReleased : kKeyUp;
}

}  // namespace Input
