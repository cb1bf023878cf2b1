// The system keyboard: one state per key code (the classic PC scan codes, 0xE0
// codes with 0x80 added) and the modifier bits.
#pragma once

#include <cstdint>

#include "runtime/input/input_backend.h"
#include "runtime/input/key_state.h"

namespace Input {

// The key codes the service itself reads; the rest are the game's business.
inline constexpr int kKeyEscape = 0x01;
inline constexpr int kKeySpace = 0x39;
inline constexpr int kKeyArrowUp = 0xC8;
inline constexpr int kKeyArrowLeft = 0xCB;
inline constexpr int kKeyArrowRight = 0xCD;
inline constexpr int kKeyArrowDown = 0xD0;
inline constexpr int kKeyLeftControl = 0x1D;
inline constexpr int kKeyRightControl = 0x9D;
inline constexpr int kKeyLeftShift = 0x2A;
inline constexpr int kKeyRightShift = 0x36;
inline constexpr int kKeyLeftAlt = 0x38;
inline constexpr int kKeyRightAlt = 0xB8;

// Codes above the last one the keyboard reports stay up.
inline constexpr int kFirstKeyCode = 1;
inline constexpr int kLastKeyCode = 237;
inline constexpr std::uint8_t kKeyDownBit = 0x80;

enum Modifier : std::uint32_t {
  kModifierCtrl = 1,
  kModifierAlt = 2,
  kModifierShift = 4,
};

class Keyboard {
 public:
  explicit Keyboard(Backend& backend);
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  void Update();

  std::uint32_t GetKeyState(int code) const;
  bool IsKeyPressed(int code) const { return GetKeyState(code) == kKeyPressed; }
  bool IsKeyHeld(int code) const { return GetKeyState(code) == kKeyHeld; }
  bool IsKeyReleased(int code) const { return GetKeyState(code) == kKeyReleased; }
  std::uint32_t GetModifiers() const { return m_modifiers; }

  std::uint32_t m_modifiers = 0;
  std::uint32_t m_keys[kKeyCount] = {};

 private:
  Backend& m_backend;
  std::uint8_t m_raw[kKeyCount] = {};
};

}  // namespace Input
