// The input service: keyboard, mouse and up to four pads, read once per frame
// on the game thread so every reader sees the same states for the whole frame.
#pragma once

#include "runtime/input/input_backend.h"
#include "runtime/input/keyboard.h"
#include "runtime/input/mouse.h"
#include "runtime/input/pad.h"

namespace Input {

inline constexpr int kPadChannels = 4;
inline constexpr int kPadSearchInterval = 60;  // frames between searches for new pads

// Opens the device layer, searches for pads, creates the mouse and the keyboard.
void Init(Backend& backend);
void Shutdown();
// Once per frame, before the game flow runs.
void Update();

Pad* GetPad(int channel);
Mouse* GetMouse();
Keyboard* GetKeyboard();

}  // namespace Input
