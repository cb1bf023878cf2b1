// The keys the debug screens read, as the keyboard reports them.
#pragma once

#include "runtime/input/input.h"

namespace DebugKeys {

inline constexpr int kUp = Input::kKeyArrowUp;
inline constexpr int kDown = Input::kKeyArrowDown;
inline constexpr int kLeft = Input::kKeyArrowLeft;
inline constexpr int kRight = Input::kKeyArrowRight;
inline constexpr int kSpace = Input::kKeySpace;
inline constexpr int kLeftAlt = Input::kKeyLeftAlt;

// Went down this frame; false without a keyboard.
inline bool Pressed(int code) {
  const Input::Keyboard* keyboard = Input::GetKeyboard();
  return keyboard != nullptr && keyboard->IsKeyPressed(code);
}

}  // namespace DebugKeys
