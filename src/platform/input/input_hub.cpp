/*
 * Collects device events on one thread and serves them to another as a snapshot per frame. The
 * On... methods write the live state under m_lock; BeginFrame copies it under that lock, and polls
 * and reads then use the copy without locking. A device must be created and then acquired while
 * the window has focus before its state can be read. A focus loss or an unplugged pad ends the
 * acquisition at the next BeginFrame, so the caller has to acquire again.
 */
#include "platform/input/input_hub.h"

#include <cmath>
#include <cstring>

namespace Platform {

namespace {

// The two halves of the axis differ by one step, so each has its own divisor and both ends reach
// exactly 1.0.
constexpr double kAxisFullNegative = 32768.0;
constexpr double kAxisFullPositive = 32767.0;
constexpr double kDeadZoneScale = 10000.0;
constexpr std::uint8_t kDown = 0x80;
constexpr std::uint32_t kHundredthsPerOctant = 4500;

}  // namespace

// With range 1000 and dead zone 2000 (0.2), raw 16384 is about 0.5 of the travel: (0.5 - 0.2) /
// 0.8 * 1000 gives 375, and raw -16384 gives -375.
std::int32_t InputHub::ScaleAxis(int raw, std::int32_t range, std::int32_t deadZone) {
  double v = raw < 0 ? raw / kAxisFullNegative : raw / kAxisFullPositive;
  if (v > 1.0) v = 1.0;
  if (v < -1.0) v = -1.0;
  double dead = deadZone / kDeadZoneScale;
  if (dead < 0.0) dead = 0.0;
  const double a = std::fabs(v);
  // A dead zone of the full travel or more leaves here, which also keeps the division below from
  // dividing by zero.
  if (dead >= 1.0 || a <= dead) return 0;
  const double scaled = (a - dead) / (1.0 - dead) * range;
  const std::int32_t magnitude = static_cast<std::int32_t>(std::lround(scaled));
  return v < 0 ? -magnitude : magnitude;
}

// Opposite directions cancel to 0 before the lookup. Right and up give dx = 1, dy = 1, octant 1,
// so 4500; left alone gives octant 6, so 27000.
std::uint32_t InputHub::PointOfView(const bool (&down)[kPadDirectionCount]) {
  const int dx = (down[kPadRight] ? 1 : 0) - (down[kPadLeft] ? 1 : 0);
  const int dy = (down[kPadUp] ? 1 : 0) - (down[kPadDown] ? 1 : 0);
  // Octants clockwise from up.
  static constexpr int kOctant[3][3] = {
      // dx = -1, 0, 1
      {5, 4, 3},   // dy = -1 (down)
      {6, -1, 2},  // dy = 0
      {7, 0, 1},   // dy = 1 (up)
  };
  const int octant = kOctant[dy + 1][dx + 1];
  return octant < 0 ? Input::kPovCentred : static_cast<std::uint32_t>(octant) * kHundredthsPerOctant;
}

// ---- First thread ----

void InputHub::OnFocus(bool focused) {
  std::lock_guard<std::mutex> hold(m_lock);
  if (m_liveFocused && !focused) {
    // Counted rather than flagged, so BeginFrame notices a loss even when focus is back before the
    // next snapshot.
    ++m_liveFocusLosses;
    // The window system may not tell us about keys let go elsewhere.
    for (Button& key : m_liveKeys) key = Button{};
    for (Button& button : m_liveMouseButtons) button = Button{};
  }
  m_liveFocused = focused;
}

void InputHub::OnWindowGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_liveCursor.windowWidth = windowWidth;
  m_liveCursor.windowHeight = windowHeight;
  m_liveCursor.drawableWidth = drawableWidth;
  m_liveCursor.drawableHeight = drawableHeight;
}

void InputHub::OnKey(int keyCode, bool down) {
  // Code 0 stands for a key the game has no code for, so it is dropped along with codes outside
  // the table.
  if (keyCode <= 0 || keyCode >= Input::kKeyCount) return;
  std::lock_guard<std::mutex> hold(m_lock);
  m_liveKeys[keyCode].Set(down);
}

void InputHub::OnMouseMotion(float x, float y, int dx, int dy) {
  std::lock_guard<std::mutex> hold(m_lock);
  m_liveCursor.x = x;
  m_liveCursor.y = y;
  m_liveCursorKnown = true;
  // Movement adds up until BeginFrame takes it, while the position above is simply replaced by the
  // newest.
  m_liveMotion[0] += dx;
  m_liveMotion[1] += dy;
}

void InputHub::OnMouseButton(int button, bool down, float x, float y) {
  if (button < 0 || button >= Input::kMouseButtonCount) return;
  std::lock_guard<std::mutex> hold(m_lock);
  m_liveMouseButtons[button].Set(down);
  m_liveCursor.x = x;
  m_liveCursor.y = y;
  m_liveCursorKnown = true;
}

void InputHub::OnMouseWheel(int delta) {
  std::lock_guard<std::mutex> hold(m_lock);
  // The wheel shares the motion array and comes out as z in the mouse snapshot.
  m_liveMotion[2] += delta;
}

// Slots are never freed, so an id stays with its identity. Two identical pads get 16 and 17; if
// both are unplugged, the first to return gets 16. With all slots used and no absent match, the
// answer is 0.
Input::DeviceId InputHub::OnPadAttached(const std::string& identity) {
  std::lock_guard<std::mutex> hold(m_lock);
  // The first absent pad of that identity, so two identical pads keep apart.
  int index = -1;
  for (int i = 0; i < m_padCount && index < 0; ++i)
    if (!m_livePads[i].attached && m_padIdentities[i] == identity) index = i;
  if (index < 0) {
    if (m_padCount >= kMaxPads) return 0;
    index = m_padCount++;
    m_padIdentities[index] = identity;
  }
  LivePad& pad = m_livePads[index];
  // The removal count survives the reset: starting again from 0 could hide from BeginFrame that
  // the pad was away between two snapshots.
  const std::uint32_t removals = pad.removals;
  pad = LivePad{};
  pad.removals = removals;
  pad.attached = true;
  return kFirstPadDevice + static_cast<Input::DeviceId>(index);
}

void InputHub::OnPadRemoved(Input::DeviceId pad) {
  std::lock_guard<std::mutex> hold(m_lock);
  LivePad* live = LivePadOf(pad);
  // A repeated notice must not count as another removal.
  if (!live || !live->attached) return;
  live->attached = false;
  ++live->removals;
}

void InputHub::OnPadButton(Input::DeviceId pad, int button, bool down) {
  if (button < 0 || button >= Input::kPadButtonCount) return;
  std::lock_guard<std::mutex> hold(m_lock);
  if (LivePad* live = LivePadOf(pad)) live->buttons[button].Set(down);
}

void InputHub::OnPadDirection(Input::DeviceId pad, PadDirection direction, bool down) {
  if (direction < 0 || direction >= kPadDirectionCount) return;
  std::lock_guard<std::mutex> hold(m_lock);
  if (LivePad* live = LivePadOf(pad)) live->directions[direction].Set(down);
}

void InputHub::OnPadAxis(Input::DeviceId pad, int axis, int raw) {
  if (axis < 0 || axis >= kAxisCount) return;
  std::lock_guard<std::mutex> hold(m_lock);
  if (LivePad* live = LivePadOf(pad)) live->axes[axis] = raw;
}

// Checks only the id range, 16 to 31 becoming 0 to 15; whether such a pad has been seen is for
// LivePadOf and UseOf to check.
int InputHub::PadIndex(Input::DeviceId device) const {
  if (device < kFirstPadDevice || device >= kFirstPadDevice + kMaxPads) return -1;
  return static_cast<int>(device - kFirstPadDevice);
}

// Call with m_lock held: m_padCount and the returned pad belong to the live state.
InputHub::LivePad* InputHub::LivePadOf(Input::DeviceId pad) {
  const int index = PadIndex(pad);
  return index >= 0 && index < m_padCount ? &m_livePads[index] : nullptr;
}

// ---- Game thread ----

Input::Result InputHub::Open() {
  m_open = true;
  BeginFrame();  // the search at start-up sees the pads attached by now
  return Input::kOk;
}

void InputHub::Close() {
  m_open = false;
  // Forgetting every use means devices must be created again after the next Open; the live state
  // goes on being fed.
  m_keyboardUse = DeviceUse{};
  m_mouseUse = DeviceUse{};
  for (DeviceUse& use : m_padUse) use = DeviceUse{};
}

// Call once per frame: taking the live state uses up taps and motion, so a second call in the same
// frame would overwrite them with nothing.
void InputHub::BeginFrame() {
  {
    std::lock_guard<std::mutex> hold(m_lock);
    m_focused = m_liveFocused;
    const bool lostFocus = m_liveFocusLosses != m_seenFocusLosses;
    m_seenFocusLosses = m_liveFocusLosses;
    // Applies even if m_focused is true again by now, so a short switch away still costs the
    // acquisition.
    if (lostFocus) {
      m_keyboardUse.acquired = false;
      m_mouseUse.acquired = false;
      for (DeviceUse& use : m_padUse) use.acquired = false;
    }
    // Take also clears the tap mark: a key pressed and let go between two snapshots reads as down
    // in this one and up in the next.
    for (int i = 0; i < Input::kKeyCount; ++i) m_keys[i] = m_liveKeys[i].Take() ? kDown : 0;
    m_mouse.x = m_liveMotion[0];
    m_mouse.y = m_liveMotion[1];
    m_mouse.z = m_liveMotion[2];
    m_liveMotion[0] = m_liveMotion[1] = m_liveMotion[2] = 0;
    for (int i = 0; i < Input::kMouseButtonCount; ++i) m_mouse.buttons[i] = m_liveMouseButtons[i].Take() ? kDown : 0;
    m_cursorKnown = m_liveCursorKnown;
    m_cursor = m_liveCursor;
    m_framePadCount = m_padCount;
    for (int p = 0; p < m_padCount; ++p) {
      LivePad& live = m_livePads[p];
      FramePad& frame = m_pads[p];
      frame.attached = live.attached;
      frame.removals = live.removals;
      for (int b = 0; b < Input::kPadButtonCount; ++b) frame.buttons[b] = live.buttons[b].Take();
      for (int d = 0; d < kPadDirectionCount; ++d) frame.directions[d] = live.directions[d].Take();
      for (int a = 0; a < kAxisCount; ++a) frame.axes[a] = live.axes[a];
    }
  }
  // An unplugged pad has to be acquired again once it is back.
  for (int p = 0; p < m_framePadCount; ++p) {
    DeviceUse& use = m_padUse[p];
    // Comparing counts instead of the attached flag catches a pad that was pulled and put back
    // between two snapshots.
    if (use.seenRemovals != m_pads[p].removals) {
      use.seenRemovals = m_pads[p].removals;
      use.acquired = false;
    }
  }
}

Input::Result InputHub::EnumeratePads(Input::PadVisitor visitor, void* context) {
  if (!m_open || !visitor) return Input::kFailed;
  // Goes by the snapshot and holds no lock, so the visitor may call back into the hub.
  for (int p = 0; p < m_framePadCount; ++p) {
    if (!m_pads[p].attached) continue;
    if (visitor(kFirstPadDevice + static_cast<Input::DeviceId>(p), context) == Input::EnumAnswer::Stop) break;
  }
  return Input::kOk;
}

// Null for an unknown id and for a pad the latest snapshot does not have yet.
InputHub::DeviceUse* InputHub::UseOf(Input::DeviceId device) {
  if (device == Input::kKeyboardDevice) return &m_keyboardUse;
  if (device == Input::kMouseDevice) return &m_mouseUse;
  const int index = PadIndex(device);
  return index >= 0 && index < m_framePadCount ? &m_padUse[index] : nullptr;
}

Input::Result InputHub::CreateDevice(Input::DeviceId device) {
  DeviceUse* use = m_open ? UseOf(device) : nullptr;
  if (!use) return Input::kFailed;
  *use = DeviceUse{};
  use->created = true;
  const int index = PadIndex(device);
  // Starts from the present count. A pad removed twice before would otherwise show 0 against 2 and
  // lose its acquisition at the next BeginFrame.
  if (index >= 0) use->seenRemovals = m_pads[index].removals;
  return Input::kOk;
}

void InputHub::ReleaseDevice(Input::DeviceId device) {
  if (DeviceUse* use = UseOf(device)) *use = DeviceUse{};
}

Input::Result InputHub::ConfigureDevice(Input::DeviceId device) {
  const DeviceUse* use = UseOf(device);
  return use && use->created ? Input::kOk : Input::kFailed;
}

Input::Result InputHub::SetPadAxes(Input::DeviceId pad, std::int32_t range, std::int32_t deadZone) {
  // The index check keeps the keyboard and mouse out, since UseOf would accept them. Until this
  // call succeeds range is 0, so both axes read 0.
  DeviceUse* use = PadIndex(pad) >= 0 ? UseOf(pad) : nullptr;
  if (!use || !use->created) return Input::kFailed;
  use->range = range;
  use->deadZone = deadZone;
  return Input::kOk;
}

Input::Result InputHub::Poll(Input::DeviceId device) {
  const DeviceUse* use = UseOf(device);
  // Testing acquired is enough, because Acquire sets it only on a created device.
  return use && use->acquired && m_focused ? Input::kOk : Input::kFailed;
}

Input::Result InputHub::Acquire(Input::DeviceId device) {
  DeviceUse* use = UseOf(device);
  if (!use || !use->created || !m_focused) return Input::kFailed;
  const int index = PadIndex(device);
  // An absent pad keeps its slot and its use, so attachment needs its own check.
  if (index >= 0 && !m_pads[index].attached) return Input::kFailed;
  use->acquired = true;
  return Input::kOk;
}

Input::Result InputHub::ReadPad(Input::DeviceId pad, Input::JoyState& state) {
  const int index = PadIndex(pad);
  // A successful Poll also proves that the index lies within the snapshot. On failure the caller's
  // state is left untouched.
  if (index < 0 || Poll(pad) != Input::kOk) return Input::kFailed;
  const FramePad& frame = m_pads[index];
  const DeviceUse& use = m_padUse[index];
  state.x = ScaleAxis(frame.axes[0], use.range, use.deadZone);
  state.y = ScaleAxis(frame.axes[1], use.range, use.deadZone);
  state.pov = PointOfView(frame.directions);
  for (int b = 0; b < Input::kPadButtonCount; ++b) state.buttons[b] = frame.buttons[b] ? kDown : 0;
  return Input::kOk;
}

Input::Result InputHub::ReadKeyboard(std::uint8_t (&keys)[Input::kKeyCount]) {
  if (Poll(Input::kKeyboardDevice) != Input::kOk) return Input::kFailed;
  std::memcpy(keys, m_keys, sizeof m_keys);
  return Input::kOk;
}

Input::Result InputHub::ReadMouse(Input::MouseState& state) {
  if (Poll(Input::kMouseDevice) != Input::kOk) return Input::kFailed;
  state = m_mouse;
  return Input::kOk;
}

// Needs neither a created mouse nor focus, only a position reported at least once before the
// snapshot.
bool InputHub::GetCursor(Input::CursorState& cursor) {
  if (!m_cursorKnown) return false;
  cursor = m_cursor;
  return true;
}

InputHub& GetInputHub() {
  // Built on the first call; the language makes that safe even when both threads arrive together.
  static InputHub hub;
  return hub;
}

}  // namespace Platform
