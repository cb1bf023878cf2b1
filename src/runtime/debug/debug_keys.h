// The keys the debug screens read, as the keyboard reports them.
#pragma once

#include "runtime/input/input.h"

namespace DebugKeys {

inline constexpr int kUp = 200;
inline constexpr int kDown = 208;
inline constexpr int kLeft = 203;
inline constexpr int kRight = 205;
inline constexpr int kSpace = 57;
inline constexpr int kLeftAlt = Input::kKeyLeftAlt;

// Went down this frame; false without a keyboard.
inline bool Pressed(int code) {
  const Input::Keyboard* keyboard = Input::GetKeyboard();
  return keyboard != nullptr && keyboard->IsKeyPressed(code);
}

}  // namespace DebugKeys
