// The device layer of a replay: a keyboard, one pad and a pointer whose state the
// replay sets before each frame, read by the input service like a player's
// devices. The pointer's window is the logical screen itself, so a position given
// in logical pixels reads back unchanged through the letterbox.
#pragma once

#include <cstdint>

#include "runtime/input/input_backend.h"

class ScriptedBackend final : public Input::Backend {
 public:
  static constexpr Input::DeviceId kPadDevice = 16;

  // Called at the start of every frame's input read, before the devices are read.
  using FrameStart = void (*)(void* context);
  void SetFrameStart(FrameStart callback, void* context) {
    m_frameStart = callback;
    m_frameStartContext = context;
  }

  // The state the next reads see: keys by keyboard code, pad buttons as the
  // input service's button word (hat bits and button bits), pointer buttons.
  // Clearing keeps the pointer where it is but ends this frame's movement.
  void ClearAll();
  void SetKey(std::uint16_t code, bool down);
  void AddPadBits(std::uint16_t bits) { m_padBits |= bits; }
  std::uint16_t GetPadBits() const { return m_padBits; }
  void SetMouseButton(int button, bool down);

  // Without a pointer device the mouse cannot be read and there is no cursor.
  void SetMousePresent(bool present) { m_mousePresent = present; }
  // The logical screen the pointer's window matches.
  void SetScreenSize(int width, int height);
  // Logical pixels, origin bottom left, y up; the cursor is known from then on,
  // and the step from the last position is this frame's movement.
  void SetPointer(int x, int y);

  Input::Result Open() override { return Input::kOk; }
  void Close() override {}
  void BeginFrame() override;
  Input::Result EnumeratePads(Input::PadVisitor visit, void* context) override;
  Input::Result CreateDevice(Input::DeviceId) override { return Input::kOk; }
  void ReleaseDevice(Input::DeviceId) override {}
  Input::Result ConfigureDevice(Input::DeviceId) override { return Input::kOk; }
  Input::Result SetPadAxes(Input::DeviceId, std::int32_t, std::int32_t) override { return Input::kOk; }
  Input::Result Poll(Input::DeviceId) override { return Input::kOk; }
  Input::Result Acquire(Input::DeviceId) override { return Input::kOk; }
  Input::Result ReadPad(Input::DeviceId pad, Input::JoyState& state) override;
  Input::Result ReadKeyboard(std::uint8_t (&keys)[Input::kKeyCount]) override;
  Input::Result ReadMouse(Input::MouseState& state) override;
  bool GetCursor(Input::CursorState& cursor) override;

  // The pad state that gives a button word: hat bits as the nearest of the eight
  // directions (opposite bits cancel), button bits on their buttons.
  static Input::JoyState PadStateForBits(std::uint16_t bits);

 private:
  FrameStart m_frameStart = nullptr;
  void* m_frameStartContext = nullptr;
  std::uint8_t m_keys[Input::kKeyCount] = {};
  std::uint16_t m_padBits = 0;
  bool m_mousePresent = true;
  bool m_cursorKnown = false;
  int m_screenWidth = 854;
  int m_screenHeight = 480;
  int m_pointerX = 0, m_pointerY = 0;  // window pixels, y down
  int m_moveX = 0, m_moveY = 0;
  std::uint8_t m_buttons[Input::kMouseButtonCount] = {};
};
