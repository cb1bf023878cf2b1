// What the input service needs of the platform's device layer: attached pads,
// per-device poll, acquire and state reads, and the cursor. The platform layer
// implements it; tests drive the service with a fake.
#pragma once

#include <cstdint>

namespace Input {

// Negative results are failures, as the device calls report them.
using Result = int;
inline constexpr Result kOk = 0;
inline constexpr Result kFailed = -1;
constexpr bool SUCCEEDED(Result result) { return result >= 0; }

// A device the layer knows. Pads get ids of their own that stay with the physical
// pad for the whole run, also across an unplug and replug.
using DeviceId = std::uint32_t;
inline constexpr DeviceId kKeyboardDevice = 1;
inline constexpr DeviceId kMouseDevice = 2;

inline constexpr int kPadButtonCount = 32;
inline constexpr std::uint32_t kPovCentred = 0xFFFFFFFFu;

// One pad's state: axes in the range the pad was set up with (after its dead zone),
// y down; the hat in hundredths of a degree clockwise from up; a button is down when non-zero.
struct JoyState {
  std::int32_t x, y;
  std::uint32_t pov;
  std::uint8_t buttons[kPadButtonCount];
};

inline constexpr int kMouseButtonCount = 8;

// Relative movement since the last frame and the buttons (0 left, 1 right, 2 middle, 3.. extra).
struct MouseState {
  std::int32_t x, y, z;
  std::uint8_t buttons[kMouseButtonCount];
};

// The cursor in window (client) coordinates, y down, with the window's size in the
// same units and the size of its drawable in pixels (they differ on high-density screens).
struct CursorState {
  float x, y;
  int windowWidth, windowHeight;
  int drawableWidth, drawableHeight;
};

enum class EnumAnswer { Continue, Stop };
using PadVisitor = EnumAnswer (*)(DeviceId pad, void* context);

inline constexpr int kKeyCount = 256;

class Backend {
 public:
  virtual ~Backend() = default;

  virtual Result Open() = 0;
  virtual void Close() = 0;
  // Takes the devices' states for this frame: every read until the next call sees them.
  virtual void BeginFrame() = 0;

  // Visits the attached pads in a stable order until the visitor answers stop.
  virtual Result EnumeratePads(PadVisitor visitor, void* context) = 0;
  virtual Result CreateDevice(DeviceId device) = 0;
  virtual void ReleaseDevice(DeviceId device) = 0;
  // Data format and cooperative level of the keyboard and the mouse.
  virtual Result ConfigureDevice(DeviceId device) = 0;
  // Axis range (-range..range) and dead zone in the same units, for a pad's x and y.
  virtual Result SetPadAxes(DeviceId pad, std::int32_t range, std::int32_t deadZone) = 0;

  // Poll fails while the device cannot be read (window unfocused, pad unplugged,
  // not acquired since); Acquire makes it readable again when it can be.
  virtual Result Poll(DeviceId device) = 0;
  virtual Result Acquire(DeviceId device) = 0;
  virtual Result ReadPad(DeviceId pad, JoyState& state) = 0;
  virtual Result ReadKeyboard(std::uint8_t (&keys)[kKeyCount]) = 0;
  virtual Result ReadMouse(MouseState& state) = 0;
  // False when the cursor position is not known.
  virtual bool GetCursor(CursorState& cursor) = 0;
};

}  // namespace Input
