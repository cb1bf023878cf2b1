#include "tools/replay/scripted_backend.h"

#include <cstring>

#include "runtime/input/pad.h"

void ScriptedBackend::ClearAll() {
  std::memset(m_keys, 0, sizeof m_keys);
  m_padBits = 0;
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
  state = Input::MouseState{0, 0, 0, {}};
  return Input::kOk;
}
