// The system mouse: eight button states, this frame's movement and the cursor,
// in window pixels and on the logical screen.
#pragma once

#include <cstdint>

#include "runtime/base/vec2.h"
#include "runtime/input/input_backend.h"
#include "runtime/input/key_state.h"

namespace Input {

// The logical screen the cursor maps onto (the renderer's, 640 or 854 by 480).
using ScreenSizeQuery = int (*)();

class Mouse {
 public:
  explicit Mouse(Backend& backend);
  ~Mouse();
  Mouse(const Mouse&) = delete;
  Mouse& operator=(const Mouse&) = delete;

  void Update();

  std::uint32_t GetButtonState(int button) const;
  bool IsButtonPressed(int button) const { return GetButtonState(button) == kKeyPressed; }
  bool IsButtonHeld(int button) const { return GetButtonState(button) == kKeyHeld; }
  bool IsButtonReleased(int button) const { return GetButtonState(button) == kKeyReleased; }
  const Vec2& GetMovement() const { return m_movement; }

  // In window pixels, y down; (0, 0) when the cursor is not known.
  const Vec2& GetClientPosition();
  // On the logical screen, origin bottom left, y up, clamped to the screen.
  const Vec2& GetPosition();

  static void SetScreenSizeQuery(ScreenSizeQuery width, ScreenSizeQuery height);

  std::uint32_t m_buttons[kMouseButtonCount] = {};

 private:
  void ReadCursor();

  Backend& m_backend;
  Vec2 m_movement{0.0f, 0.0f};
  bool m_clientValid = false;
  bool m_cursorKnown = false;
  CursorState m_cursor{};
  Vec2 m_client{0.0f, 0.0f};
  bool m_logicalValid = false;
  Vec2 m_logical{0.0f, 0.0f};
};

}  // namespace Input
