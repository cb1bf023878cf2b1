// One game pad: a 16-bit button word per frame with its pressed, held and
// released words, and the main stick.
#pragma once

#include <cstdint>

#include "runtime/input/input_backend.h"

namespace Input {

// Bits of the pad button words. They do not follow the button numbers: readers
// test these values.
inline constexpr std::uint16_t kPadHatUp = 0x0001;
inline constexpr std::uint16_t kPadHatRight = 0x0002;
inline constexpr std::uint16_t kPadHatDown = 0x0004;
inline constexpr std::uint16_t kPadHatLeft = 0x0008;

// The bit of each device button 0..11; buttons from 12 are not read.
inline constexpr int kPadReadButtons = 12;
inline constexpr std::uint16_t kPadButtonBits[kPadReadButtons] = {
    0x0010, 0x0020, 0x0040, 0x0080,  // buttons 0..3
    0x0200, 0x1000, 0x0100, 0x0800,  // buttons 4..7
    0x8000, 0x4000, 0x0400, 0x2000,  // buttons 8..11
};

inline constexpr std::int32_t kPadAxisRange = 10000;
inline constexpr std::int32_t kPadDeadZone = 750;

// The hat bits for a point-of-view value; only the eight exact directions count.
std::uint16_t HatBits(std::uint32_t pov);

class Pad {
 public:
  Pad(Backend& backend, DeviceId device);
  ~Pad();
  Pad(const Pad&) = delete;
  Pad& operator=(const Pad&) = delete;

  void Update();

  DeviceId GetDevice() const { return m_device; }

  float m_stickX = 0.0f;  // right positive
  float m_stickY = 0.0f;  // up positive
  std::uint16_t m_previous = 0;
  std::uint16_t m_buttons = 0;
  std::uint16_t m_pressed = 0;
  std::uint16_t m_held = 0;
  std::uint16_t m_released = 0;

 private:
  Backend& m_backend;
  DeviceId m_device;
};

}  // namespace Input
