/*
 * Plays the part of the input devices from plain member state. Setters change that state, the read
 * methods copy it out, and reading changes nothing, so held keys and pointer movement stay until a
 * setter or ClearAll replaces them. The pointer is kept in window pixels with y down and turned
 * over on the way in.
 */
#include "tools/replay/scripted_backend.h"

#include <cstring>

#include "runtime/input/pad.h"

void ScriptedBackend::ClearAll() {
  std::memset(m_keys, 0, sizeof m_keys);
  std::memset(m_buttons, 0, sizeof m_buttons);
  m_padBits = 0;
  m_moveX = m_moveY = 0;
}

void ScriptedBackend::SetMouseButton(int button, bool down) {
  if (button >= 0 && button < Input::kMouseButtonCount) m_buttons[button] = down ? 0x80 : 0;
}

void ScriptedBackend::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  // The cursor keeps its logical place on a screen of another height.
  const int logicalY = m_screenHeight - m_pointerY;
  m_screenWidth = width;
  m_screenHeight = height;
  // On a 480-high screen y 100 is stored as 380; a change to 600 stores 500, still 100 from the
  // bottom.
  m_pointerY = height - logicalY;
}

void ScriptedBackend::SetPointer(int x, int y) {
  const int windowY = m_screenHeight - y;
  // The first position has no earlier one to measure from, so it gives no movement.
  if (m_cursorKnown) {
    m_moveX = x - m_pointerX;
    m_moveY = windowY - m_pointerY;
  }
  m_pointerX = x;
  m_pointerY = windowY;
  m_cursorKnown = true;
}

void ScriptedBackend::SetKey(std::uint16_t code, bool down) {
  if (code < Input::kKeyCount) m_keys[code] = down ? 0x80 : 0;
}

void ScriptedBackend::BeginFrame() {
  if (m_frameStart != nullptr) m_frameStart(m_frameStartContext);
}

Input::Result ScriptedBackend::EnumeratePads(Input::PadVisitor visit, void* context) {
  visit(kPadDevice, context);
  return Input::kOk;
}

Input::JoyState ScriptedBackend::PadStateForBits(std::uint16_t bits) {
  Input::JoyState state{0, 0, Input::kPovCentred, {}};
  int dx = 0, dy = 0;
  if (bits & Input::kPadHatRight) ++dx;
  if (bits & Input::kPadHatLeft) --dx;
  if (bits & Input::kPadHatUp) --dy;
  if (bits & Input::kPadHatDown) ++dy;
  // Hundredths of a degree clockwise from up, by (dx, dy) with y down.
  static constexpr std::uint32_t kPov[3][3] = {
      {31500, 0, 4500},
      {27000, Input::kPovCentred, 9000},
      {22500, 18000, 13500},
  };
  // Right and up give dx 1 and dy -1, so row 0, column 2: 4500. Opposite bits sum to 0 and pick
  // the centre row or column.
  state.pov = kPov[dy + 1][dx + 1];
  for (int i = 0; i < Input::kPadReadButtons; ++i)
    if (bits & Input::kPadButtonBits[i]) state.buttons[i] = 0x80;
  return state;
}

Input::Result ScriptedBackend::ReadPad(Input::DeviceId, Input::JoyState& state) {
  state = PadStateForBits(m_padBits);
  return Input::kOk;
}

Input::Result ScriptedBackend::ReadKeyboard(std::uint8_t (&keys)[Input::kKeyCount]) {
  std::memcpy(keys, m_keys, sizeof m_keys);
  return Input::kOk;
}

Input::Result ScriptedBackend::ReadMouse(Input::MouseState& state) {
  if (!m_mousePresent) return Input::kFailed;
  state = Input::MouseState{m_moveX, m_moveY, 0, {}};
  std::memcpy(state.buttons, m_buttons, sizeof m_buttons);
  return Input::kOk;
}

bool ScriptedBackend::GetCursor(Input::CursorState& cursor) {
  // The position starts as 0, 0 without having been set, so no cursor is reported until SetPointer
  // has run.
  if (!m_mousePresent || !m_cursorKnown) return false;
  cursor = Input::CursorState{static_cast<float>(m_pointerX), static_cast<float>(m_pointerY), m_screenWidth,
                              m_screenHeight, m_screenWidth, m_screenHeight};
  return true;
}
