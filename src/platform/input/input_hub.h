// The device layer behind the input service. The program's first thread feeds it
// what the window system reports (keys, mouse, pads, focus, window size); the game
// thread takes one snapshot per frame and reads every device from it. Nothing here
// knows SDL, so tests drive it with made-up events.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "runtime/input/input_backend.h"

namespace Platform {

// Which way a pad's direction pad points.
enum PadDirection { kPadUp, kPadRight, kPadDown, kPadLeft, kPadDirectionCount };

class InputHub final : public Input::Backend {
 public:
  // Pads seen in one run, each with an id of its own for the whole run.
  static constexpr int kMaxPads = 16;
  static constexpr Input::DeviceId kFirstPadDevice = 16;
  static constexpr int kAxisCount = 2;  // the main stick, x and y

  // Raw axis (-32768..32767, y down) to -range..range after a dead zone given
  // in ten-thousandths of the full deflection; the rest of the travel is stretched over the range.
  static std::int32_t ScaleAxis(int raw, std::int32_t range, std::int32_t deadZone);
  // Hundredths of a degree clockwise from up; centred when nothing (or only
  // opposite directions) is down.
  static std::uint32_t PointOfView(const bool (&down)[kPadDirectionCount]);

  // First thread.
  void OnFocus(bool focused);
  void OnWindowGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  void OnKey(int keyCode, bool down);
  void OnMouseMotion(float x, float y, int dx, int dy);
  void OnMouseButton(int button, bool down, float x, float y);
  void OnMouseWheel(int delta);
  // The identity names the physical pad; the same identity plugged in again gets its
  // old id back. 0 when no more pads can be taken.
  Input::DeviceId OnPadAttached(const std::string& identity);
  void OnPadRemoved(Input::DeviceId pad);
  void OnPadButton(Input::DeviceId pad, int button, bool down);
  void OnPadDirection(Input::DeviceId pad, PadDirection direction, bool down);
  void OnPadAxis(Input::DeviceId pad, int axis, int raw);

  // Game thread.
  Input::Result Open() override;
  void Close() override;
  void BeginFrame() override;
  Input::Result EnumeratePads(Input::PadVisitor visitor, void* context) override;
  Input::Result CreateDevice(Input::DeviceId device) override;
  void ReleaseDevice(Input::DeviceId device) override;
  Input::Result ConfigureDevice(Input::DeviceId device) override;
  Input::Result SetPadAxes(Input::DeviceId pad, std::int32_t range, std::int32_t deadZone) override;
  Input::Result Poll(Input::DeviceId device) override;
  Input::Result Acquire(Input::DeviceId device) override;
  Input::Result ReadPad(Input::DeviceId pad, Input::JoyState& state) override;
  Input::Result ReadKeyboard(std::uint8_t (&keys)[Input::kKeyCount]) override;
  Input::Result ReadMouse(Input::MouseState& state) override;
  bool GetCursor(Input::CursorState& cursor) override;

 private:
  // A button as the first thread sees it: down now, and whether it went down since
  // the last snapshot, so a tap shorter than a frame is still seen for one frame.
  struct Button {
    bool down = false;
    bool tapped = false;
    void Set(bool isDown) {
      down = isDown;
      if (isDown) tapped = true;
    }
    bool Take() {
      const bool seen = down || tapped;
      tapped = false;
      return seen;
    }
  };

  struct LivePad {
    bool attached = false;
    std::uint32_t removals = 0;
    Button buttons[Input::kPadButtonCount];
    Button directions[kPadDirectionCount];
    int axes[kAxisCount] = {};
  };

  struct FramePad {
    bool attached = false;
    std::uint32_t removals = 0;
    bool directions[kPadDirectionCount] = {};
    bool buttons[Input::kPadButtonCount] = {};
    int axes[kAxisCount] = {};
  };

  // What the game thread does with a device, as the classic device objects did.
  struct DeviceUse {
    bool created = false;
    bool acquired = false;
    std::uint32_t seenRemovals = 0;
    std::int32_t range = 0;
    std::int32_t deadZone = 0;
  };

  LivePad* LivePadOf(Input::DeviceId pad);
  DeviceUse* UseOf(Input::DeviceId device);
  int PadIndex(Input::DeviceId device) const;

  std::mutex m_lock;
  // Written by the first thread under m_lock.
  bool m_liveFocused = true;
  std::uint32_t m_liveFocusLosses = 0;
  Button m_liveKeys[Input::kKeyCount];
  Button m_liveMouseButtons[Input::kMouseButtonCount];
  std::int32_t m_liveMotion[3] = {};
  bool m_liveCursorKnown = false;
  Input::CursorState m_liveCursor{};
  int m_padCount = 0;
  LivePad m_livePads[kMaxPads];
  std::string m_padIdentities[kMaxPads];  // first thread only

  // The game thread's snapshot and device use.
  bool m_open = false;
  bool m_focused = true;
  std::uint32_t m_seenFocusLosses = 0;
  std::uint8_t m_keys[Input::kKeyCount] = {};
  Input::MouseState m_mouse{};
  bool m_cursorKnown = false;
  Input::CursorState m_cursor{};
  int m_framePadCount = 0;
  FramePad m_pads[kMaxPads];
  DeviceUse m_keyboardUse, m_mouseUse;
  DeviceUse m_padUse[kMaxPads];
};

// The program's one hub: the first thread feeds it, the game thread hands it to
// Input::Init. Declared here, free of SDL, so the game's start-up can name it.
InputHub& GetInputHub();

}  // namespace Platform
