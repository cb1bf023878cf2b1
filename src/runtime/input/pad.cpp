/*
 * Reads one pad into a button word on each Update and compares it with the word before to get the
 * pressed, held and released bits. A frame that cannot be read clears the buttons but leaves the
 * stick where it was.
 */
#include "runtime/input/pad.h"

namespace Input {

// The value is in hundredths of a degree, clockwise from up.
std::uint16_t HatBits(std::uint32_t pov) {
  switch (pov) {
    case 0: return kPadHatUp;
    case 4500: return kPadHatUp | kPadHatRight;
    case 9000: return kPadHatRight;
    case 13500: return kPadHatRight | kPadHatDown;
    case 18000: return kPadHatDown;
    case 22500: return kPadHatDown | kPadHatLeft;
    case 27000: return kPadHatLeft;
    case 31500: return kPadHatLeft | kPadHatUp;
    default: return 0;  // centred, or between the eight directions
  }
}

Pad::Pad(Backend& backend, DeviceId device) : m_backend(backend), m_device(device) {
  // The pad works without these, so their results do not matter.
  static_cast<void>(m_backend.SetPadAxes(m_device, kPadAxisRange, kPadDeadZone));
}

Pad::~Pad() { m_backend.ReleaseDevice(m_device); }

void Pad::Update() {
  // Saved before the word is cleared: with 0x0030 before and 0x0050 now, pressed is 0x0040, held
  // 0x0010 and released 0x0020.
  m_previous = m_buttons;
  m_buttons = 0;
  JoyState state;
  if (!SUCCEEDED(m_backend.Poll(m_device))) {
    static_cast<void>(m_backend.Acquire(m_device));
  } else if (SUCCEEDED(m_backend.ReadPad(m_device, state))) {
    std::uint16_t buttons = HatBits(state.pov);
    for (int i = 0; i < kPadReadButtons; ++i)
      if (state.buttons[i] != 0) buttons |= kPadButtonBits[i];
    m_buttons = buttons;
    m_stickX = static_cast<float>(state.x) / static_cast<float>(kPadAxisRange);
    // Negated so that up is positive: a raw y of -5000 gives 0.5.
    m_stickY = -static_cast<float>(state.y) / static_cast<float>(kPadAxisRange);
  }
  // An unread frame reads as every button up.
  m_pressed = static_cast<std::uint16_t>(m_buttons & ~m_previous);
  m_held = static_cast<std::uint16_t>(m_buttons & m_previous);
  m_released = static_cast<std::uint16_t>(~m_buttons & m_previous);
}

}  // namespace Input
