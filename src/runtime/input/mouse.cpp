/*
 * Turns mouse reads into button states and movement, and the cursor into a point on the logical
 * screen. Update steps the button states, so it belongs once in a frame, and it drops both cached
 * positions; the cursor itself is read when a getter first asks for it and then kept until the
 * next Update. The two screen size queries are shared by every Mouse.
 */
#include "runtime/input/mouse.h"

#include "runtime/base/assert.h"
#include "runtime/base/letterbox.h"

namespace Input {

namespace {

constexpr int kDefaultLogicalWidth = 640;
constexpr int kDefaultLogicalHeight = 480;

int DefaultWidth() { return kDefaultLogicalWidth; }
int DefaultHeight() { return kDefaultLogicalHeight; }

ScreenSizeQuery s_logicalWidth = DefaultWidth;
ScreenSizeQuery s_logicalHeight = DefaultHeight;

float Clamp(float v, float low, float high) { return v < low ? low : (v > high ? high : v); }

}  // namespace

// A null query puts that axis back on its default, 640 or 480. A logical position already cached
// keeps the old size until the next Update.
void Mouse::SetScreenSizeQuery(ScreenSizeQuery width, ScreenSizeQuery height) {
  s_logicalWidth = width ? width : DefaultWidth;
  s_logicalHeight = height ? height : DefaultHeight;
}

Mouse::Mouse(Backend& backend) : m_backend(backend) {
  const Result result = m_backend.ConfigureDevice(kMouseDevice);
  Assert(SUCCEEDED( result ));
}

Mouse::~Mouse() { m_backend.ReleaseDevice(kMouseDevice); }

std::uint32_t Mouse::GetButtonState(int button) const {
  Assert(button >= 0 && button < kMouseButtonCount);
  return m_buttons[button];
}

void Mouse::Update() {
  // Cleared before the poll, so a frame whose read fails still gets a fresh cursor. Buttons and
  // movement keep their last values in that case.
  m_clientValid = false;
  m_logicalValid = false;
  if (!SUCCEEDED(m_backend.Poll(kMouseDevice))) {
    static_cast<void>(m_backend.Acquire(kMouseDevice));
    return;
  }
  MouseState state;
  if (!SUCCEEDED(m_backend.ReadMouse(state))) return;
  m_movement = Vec2(static_cast<float>(state.x), static_cast<float>(state.y));
  for (int i = 0; i < kMouseButtonCount; ++i) m_buttons[i] = NextKeyState(m_buttons[i], state.buttons[i] != 0);
}

void Mouse::ReadCursor() {
  m_cursorKnown = m_backend.GetCursor(m_cursor);
  m_client = m_cursorKnown ? Vec2(m_cursor.x, m_cursor.y) : Vec2(0.0f, 0.0f);
  m_clientValid = true;
}

const Vec2& Mouse::GetClientPosition() {
  if (!m_clientValid) ReadCursor();
  return m_client;
}

const Vec2& Mouse::GetPosition() {
  if (m_logicalValid) return m_logical;
  GetClientPosition();
  const int logicalWidth = s_logicalWidth();
  const int logicalHeight = s_logicalHeight();
  const float w = static_cast<float>(logicalWidth);
  const float h = static_cast<float>(logicalHeight);

  // Through the window's real drawable and the letterbox the frame is shown in,
  // whatever size the back buffer has.
  float x = 0.0f, y = 0.0f;
  // The window sizes are divisors below. With any size missing, the window position is used as it
  // is and only clamped.
  if (m_cursorKnown && m_cursor.windowWidth > 0 && m_cursor.windowHeight > 0 && m_cursor.drawableWidth > 0 &&
      m_cursor.drawableHeight > 0) {
    // From window units to drawable pixels: x = 320 in a window 1280 wide with a drawable 2560
    // wide gives 640.
    const float px = m_client.x * static_cast<float>(m_cursor.drawableWidth) / static_cast<float>(m_cursor.windowWidth);
    const float py =
        m_client.y * static_cast<float>(m_cursor.drawableHeight) / static_cast<float>(m_cursor.windowHeight);
    const LetterboxRect box =
        ComputeLetterbox(m_cursor.drawableWidth, m_cursor.drawableHeight, logicalWidth, logicalHeight);
    static_cast<void>(DrawableToLogical(box, px, py, x, y));  // in the bars it clamps to the edge
  } else {
    x = m_client.x;
    y = m_client.y;
  }
  x = Clamp(x, 0.0f, w);
  y = Clamp(y, 0.0f, h);
  // Turns y from down to up: on a screen 480 high, 120 becomes 360. An unknown cursor, (0, 0) in
  // the window, comes out at the top left, (0, 480).
  m_logical = Vec2(x, h - y);
  m_logicalValid = true;
  return m_logical;
}

}  // namespace Input
