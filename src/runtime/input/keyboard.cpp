#include "runtime/input/keyboard.h"

#include "runtime/base/assert.h"

namespace Input {

Keyboard::Keyboard(Backend& backend) : m_backend(backend) {
  const Result result = m_backend.ConfigureDevice(kKeyboardDevice);
  Assert(SUCCEEDED( result ));
}

Keyboard::~Keyboard() { m_backend.ReleaseDevice(kKeyboardDevice); }

std::uint32_t Keyboard::GetKeyState(int code) const {
  Assert(code >= 0 && code < kKeyCount);
  return m_keys[code];
}

void Keyboard::Update() {
  // An unreadable frame changes nothing, so old states (a 1 too) carry over.
  if (!SUCCEEDED(m_backend.Poll(kKeyboardDevice))) {
    static_cast<void>(m_backend.Acquire(kKeyboardDevice));
    return;
  }
  if (!SUCCEEDED(m_backend.ReadKeyboard(m_raw))) return;

  for (int code = kFirstKeyCode; code <= kLastKeyCode; ++code)
    m_keys[code] = NextKeyState(m_keys[code], (m_raw[code] & kKeyDownBit) != 0);

  // A modifier still counts in the frame its key reads released.
  m_modifiers = 0;
  if (m_keys[kKeyLeftControl] != kKeyUp || m_keys[kKeyRightControl] != kKeyUp) m_modifiers |= kModifierCtrl;
  if (m_keys[kKeyLeftShift] != kKeyUp || m_keys[kKeyRightShift] != kKeyUp) m_modifiers |= kModifierShift;
  if (m_keys[kKeyLeftAlt] != kKeyUp || m_keys[kKeyRightAlt] != kKeyUp) m_modifiers |= kModifierAlt;
}

}  // namespace Input
