/*
 * Checks the mouse's button states, movement and cursor position against a scripted backend.
 * Buttons go through the same pressed, held and released steps as keys. The cursor arrives in
 * window units with y down, is scaled to drawable pixels, and is then mapped through the centred
 * picture onto a logical screen with y up. That mapping needs the screen size query, which the
 * fixture installs before a test and removes after it.
 */
#include "runtime/input/mouse.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fake_backend.h"
#include "support/death.h"

namespace {

using namespace Input;
using InputTest::FakeBackend;

// The query consists of plain functions without a context argument, so the size they return lives
// at file level where a test can change it.
int s_width = 640;
int s_height = 480;
int Width() { return s_width; }
int Height() { return s_height; }

class MouseTest : public testing::Test {
 protected:
  void SetUp() override { Mouse::SetScreenSizeQuery(Width, Height); }
  // The query is static in Mouse and would otherwise outlast the test.
  void TearDown() override { Mouse::SetScreenSizeQuery(nullptr, nullptr); }
  FakeBackend m_backend;
};

TEST_F(MouseTest, ButtonsFollowTheKeyRule) {
  Mouse mouse(m_backend);
  const char* frames = "DDuDuu";
  const std::vector<std::uint32_t> expected = {1, 2, 3, 2, 3, 0};
  std::vector<std::uint32_t> left, right;
  for (const char* f = frames; *f; ++f) {
    m_backend.mouse.buttons[0] = *f == 'D';
    // The right button is down exactly when the left is up, so the two must be tracked apart. For
    // DDuDuu the right one is up twice, pressed, released, then held twice, since going down right
    // after a release counts as held.
    m_backend.mouse.buttons[1] = *f == 'D' ? 0 : 7;  // any non-zero byte is down
    mouse.Update();
    left.push_back(mouse.GetButtonState(0));
    right.push_back(mouse.GetButtonState(1));
  }
  EXPECT_EQ(left, expected);
  EXPECT_EQ(right, (std::vector<std::uint32_t>{0, 0, 1, 3, 2, 2}));
  EXPECT_TRUE(mouse.IsButtonHeld(1));
}

TEST_F(MouseTest, UnreadableFrameKeepsButtonsAndMovement) {
  Mouse mouse(m_backend);
  m_backend.mouse = {5, -3, 0, {1}};
  mouse.Update();
  m_backend.readable = false;
  // The script drops to zero while the device is unreadable, so movement that stays at 5, -3 was
  // kept and not read again.
  m_backend.mouse = {0, 0, 0, {}};
  mouse.Update();
  EXPECT_TRUE(mouse.IsButtonPressed(0));
  EXPECT_FLOAT_EQ(mouse.GetMovement().x, 5.0f);
  EXPECT_FLOAT_EQ(mouse.GetMovement().y, -3.0f);
  EXPECT_EQ(m_backend.acquired, std::vector<DeviceId>{kMouseDevice});
}

// The getters share one reading per frame. A moved cursor shows up after the next Update, which
// brings the count to two.
TEST_F(MouseTest, CursorIsReadOncePerFrame) {
  Mouse mouse(m_backend);
  mouse.Update();
  mouse.GetPosition();
  mouse.GetClientPosition();
  mouse.GetPosition();
  EXPECT_EQ(m_backend.cursorReads, 1);
  m_backend.cursor.x = 10;
  mouse.Update();
  EXPECT_FLOAT_EQ(mouse.GetClientPosition().x, 10.0f);
  EXPECT_EQ(m_backend.cursorReads, 2);
}

// The client origin is the top left corner. With y up on a 480-high screen that is (0, 480), so an
// unknown cursor does not give y = 0.
TEST_F(MouseTest, UnknownCursorIsTheClientOrigin) {
  Mouse mouse(m_backend);
  m_backend.cursorKnown = false;
  m_backend.cursor.x = 100;
  mouse.Update();
  EXPECT_FLOAT_EQ(mouse.GetClientPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(mouse.GetPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(mouse.GetPosition().y, 480.0f);
}

// A window of one size (in window units), its drawable in pixels, a logical screen,
// the cursor in the window and where it lands on the logical screen (y up).
struct PointerCase {
  const char* name;
  // The logical height is 480 in all cases, so only the width is listed.
  int logicalWidth;
  int windowWidth, windowHeight;
  int drawableWidth, drawableHeight;
  // In window units with y down, while the expected position has y up.
  float x, y;
  float expectX, expectY;
};
void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }


class PointerMapping : public MouseTest, public testing::WithParamInterface<PointerCase> {};

TEST_P(PointerMapping, MapsThroughTheLetterbox) {
  const PointerCase& c = GetParam();
  s_width = c.logicalWidth;
  s_height = 480;
  m_backend.cursor = {c.x, c.y, c.windowWidth, c.windowHeight, c.drawableWidth, c.drawableHeight};
  Mouse mouse(m_backend);
  mouse.Update();
  // Scales such as 1280 / 854 are not exact in floating point, hence the tolerance. The client
  // position is passed through unscaled.
  EXPECT_NEAR(mouse.GetPosition().x, c.expectX, 0.01f);
  EXPECT_NEAR(mouse.GetPosition().y, c.expectY, 0.01f);
  EXPECT_FLOAT_EQ(mouse.GetClientPosition().x, c.x);
  EXPECT_FLOAT_EQ(mouse.GetClientPosition().y, c.y);
  // SetUp and TearDown do not reset the width. The checks above do not return early, so this line
  // is reached after a mismatch too.
  s_width = 640;
}

// The scale is the smaller of the two drawable-to-logical ratios. For 640x480 in 1920x1080 it is
// 1080 / 480 = 2.25, so the picture is 1440 wide and spans x 240 to 1680. A cursor at x 1900 is in
// the right bar and clamps to 640; y 300 becomes 480 - 133.33 = 346.67. In the high-density case,
// (160, 120) is pixel (320, 240), which at scale 2 gives (160, 360).
INSTANTIATE_TEST_SUITE_P(
    Mouse, PointerMapping,
    testing::Values(
        // Same size: top left is (0, 480), bottom right (640, 0).
        PointerCase{"SameSizeTopLeft", 640, 640, 480, 640, 480, 0, 0, 0, 480},
        PointerCase{"SameSizeBottomRight", 640, 640, 480, 640, 480, 640, 480, 640, 0},
        // 640x480 in 1920x1080: pillarbox of 240 on each side, scale 2.25.
        PointerCase{"Narrow1080pCentre", 640, 1920, 1080, 1920, 1080, 960, 540, 320, 240},
        PointerCase{"Narrow1080pPictureCorner", 640, 1920, 1080, 1920, 1080, 240, 0, 0, 480},
        PointerCase{"Narrow1080pInLeftBar", 640, 1920, 1080, 1920, 1080, 100, 1080, 0, 0},
        PointerCase{"Narrow1080pInRightBar", 640, 1920, 1080, 1920, 1080, 1900, 300, 640, 480 - 300 / 2.25f},
        // 854x480 in 1280x1024: letterbox bars top and bottom (scale 1280/854).
        PointerCase{"WideIn1280x1024Centre", 854, 1280, 1024, 1280, 1024, 640, 512, 427, 240},
        PointerCase{"WideIn1280x1024TopBar", 854, 1280, 1024, 1280, 1024, 1280, 10, 854, 480},
        PointerCase{"WideIn1280x1024PictureBottom", 854, 1280, 1024, 1280, 1024, 0, 512 + 240 * 1280.0f / 854, 0, 0},
        // 854 wide in a 640x480 window: the old 640-wide presentation must not matter.
        PointerCase{"WideInSmallWindow", 854, 640, 480, 640, 480, 320, 240, 427, 240},
        // High-density screen: window units are half the drawable's pixels.
        PointerCase{"HighDensity", 640, 640, 480, 1280, 960, 160, 120, 160, 360},
        // Outside the window: clamped to its edges.
        PointerCase{"OutsideAbove", 640, 640, 480, 640, 480, 320, -50, 320, 480},
        PointerCase{"OutsideRightBelow", 854, 854, 480, 854, 480, 2000, 900, 854, 0}),
    [](const testing::TestParamInfo<PointerCase>& info) { return std::string(info.param.name); });

TEST_F(MouseTest, DeathOnConfigureFailureAndBadButton) {
  m_backend.mouseConfigure = kFailed;
  EXPECT_DEATH(Mouse mouse(m_backend), TestSupport::Literal("SUCCEEDED( result )"));
  m_backend.mouseConfigure = kOk;
  Mouse mouse(m_backend);
  // 8 lies past the last button that the assertion accepts.
  EXPECT_DEATH(mouse.GetButtonState(8), TestSupport::Literal("button >= 0 && button < kMouseButtonCount"));
}

}  // namespace
