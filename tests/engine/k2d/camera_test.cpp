/*
 * Checks K2d::Camera in fixed-point world units, where one pixel is kFxOne. Update moves the
 * camera by its velocity, or towards a target, and then clamps it to the bounds if they are
 * enabled. A shake is laid on top afterwards with ApplyShake and taken off with RemoveShake, so it
 * neither meets the clamp nor builds up in the position. The view size follows the global screen
 * size, which the fixture resets around each test.
 */
#include "engine/k2d/camera.h"

#include <gtest/gtest.h>

#include "engine/k2d/entity.h"
#include "engine/k2d/symmetric_shake.h"
#include "runtime/base/random.h"
#include "runtime/render/renderer.h"

namespace {

constexpr Fixed Px(int pixels) { return pixels * kFxOne; }

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { SetScreenSize(640, 480); }
  // The screen size is global state; without the reset a test that widens it to 854 would change
  // the view for whatever runs next.
  void TearDown() override { SetScreenSize(640, 480); }
  K2d::Camera camera;
};

TEST_F(CameraTest, ViewRectInBothWidths) {
  camera.SetPosition({Px(100), Px(50)});
  K2d::Rect view;
  camera.GetViewRect(view);
  EXPECT_EQ(view, K2d::Rect(Px(100), Px(50), Px(420), Px(290)));
  SetScreenSize(854, 480);
  EXPECT_TRUE(K2d::IsWideScreen());
  // 854 / 2 = 427 pixels, times 4096.
  EXPECT_EQ(K2d::GetViewWidth(), 1748992);
  camera.GetFullViewRect(view);
  EXPECT_EQ(view, K2d::Rect(Px(100), Px(50), Px(527), Px(290)));
}

TEST_F(CameraTest, HalfScreenWidthIsTruncatedToWholePixels) {
  EXPECT_EQ(K2d::GetHalfScreenWidth(), 0xA0000);
  SetScreenSize(854, 480);
  // 213, not 213.5: the centre sits half a pixel left of the middle of 427.
  EXPECT_EQ(K2d::GetHalfScreenWidth(), 0xD5000);
}

// A starting x, the bounds and the x expected after one Update. The view is 320 pixels wide, so
// bounds ending at 1000 stop the camera at 680. When the bounds are narrower than the view both
// edges cannot hold, and the left one wins: 50, not 250 - 320 = -70.
struct ClampCase {
  const char* name;
  Fixed startX;
  K2d::Rect bounds;
  Fixed expectedX;
};

class CameraClampTest : public CameraTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(CameraClampTest, UpdateKeepsTheViewInsideTheBounds) {
  camera.SetPosition({GetParam().startX, Px(10)});
  camera.SetBounds(GetParam().bounds, 1);
  camera.Update();
  EXPECT_EQ(camera.GetPosition(), Vec2Fx(GetParam().expectedX, Px(10)));
  // The previous position is the one before the move and the clamp.
  EXPECT_EQ(camera.GetPreviousPosition(), Vec2Fx(GetParam().startX, Px(10)));
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraClampTest,
                         ::testing::Values(ClampCase{"PastTheLeft", Px(-20), {Px(0), Px(0), Px(1000), Px(500)}, Px(0)},
                                           ClampCase{"PastTheRight", Px(700), {Px(0), Px(0), Px(1000), Px(500)}, Px(680)},
                                           ClampCase{"Inside", Px(300), {Px(0), Px(0), Px(1000), Px(500)}, Px(300)},
                                           ClampCase{"BoundsNarrowerThanTheView", Px(90),
                                                     {Px(50), Px(0), Px(250), Px(500)}, Px(50)}),
                         [](const auto& info) { return info.param.name; });

TEST_F(CameraTest, DisabledBoundsDoNotClampAndTheFlagReadsBack) {
  camera.SetPosition({Px(-20), 0});
  camera.SetBounds({Px(0), Px(0), Px(1000), Px(500)}, 0);
  camera.Update();
  EXPECT_EQ(camera.GetPosition().x, Px(-20));
  EXPECT_EQ(camera.GetBoundsClampFlag(), 0);
  camera.SetBounds(camera.GetBounds(), 1);
  EXPECT_EQ(camera.GetBoundsClampFlag(), 1);
}

TEST_F(CameraTest, VelocityOutsideItsLimitsIsLeftAlone) {
  // A velocity of 5 is already above the limit of 4, so it is neither accelerated to 6 nor cut to
  // 4, and two updates travel 10 pixels.
  camera.GetVelocity() = {Px(5), 0};
  camera.GetAcceleration() = {Px(1), 0};
  camera.SetVelocityLimits(Vec2Fx::kMin, {Px(4), Px(4)});
  camera.Update();
  camera.Update();
  EXPECT_EQ(camera.GetVelocity().x, Px(5));
  EXPECT_EQ(camera.GetPosition().x, Px(10));
  // Inside the limits: accelerated, then clamped (in 64 bits at the very top).
  camera.GetVelocity() = {0x7FFFFFF0, 0};
  camera.GetAcceleration() = {Px(1), 0};
  camera.SetVelocityLimits(Vec2Fx::kMin, Vec2Fx::kMax);
  // The sum 0x7FFFFFF0 + 4096 does not fit in 32 bits; wrapped, it would turn negative and send
  // the camera the other way.
  camera.UpdateVelocity();
  EXPECT_EQ(camera.GetVelocity().x, 0x7FFFFFFF);
}

TEST_F(CameraTest, TargetModeStopsOnTheTarget) {
  camera.SetTargetMode(true);
  camera.SetTarget({Px(10), Px(-4)});
  camera.GetVelocity() = {Px(4), Px(-3)};
  std::vector<Vec2Fx> seen;
  for (int i = 0; i < 4; ++i) {
    camera.Update();
    seen.push_back(camera.GetPosition());
  }
  // Each axis stops by itself: y would reach -6 on the second step and is held at -4, while x goes
  // on and is cut from 12 to 10 on the third.
  EXPECT_EQ(seen, (std::vector<Vec2Fx>{{Px(4), Px(-3)}, {Px(8), Px(-4)}, {Px(10), Px(-4)}, {Px(10), Px(-4)}}));
}

TEST_F(CameraTest, ViewAndSideTests) {
  camera.SetPosition({Px(100), Px(100)});  // view (100, 100) to (420, 340)
  const K2d::Rect touchingRight(Px(420), Px(150), Px(430), Px(160));
  EXPECT_TRUE(camera.IntersectsView(touchingRight));
  // The side names an edge of the rect, not of the view: the left edge at 420 still touches the
  // view, the right edge at 430 is outside.
  EXPECT_TRUE(camera.IsRectInViewFromSide(touchingRight, K2d::kSideLeft));
  EXPECT_FALSE(camera.IsRectInViewFromSide(touchingRight, K2d::kSideRight));
  const K2d::Rect pastRight(Px(421), Px(150), Px(430), Px(160));
  EXPECT_FALSE(camera.IntersectsView(pastRight));
  EXPECT_FALSE(camera.IsRectInViewFromSide(pastRight, K2d::kSideLeft));
  EXPECT_TRUE(camera.IsRectWithinViewSide(pastRight, K2d::kSideLeft));
  // Beyond means strictly past the opposite edge of the view: a left edge at 421 is past 420, one
  // at 420 is not.
  EXPECT_TRUE(camera.IsRectBeyondView(pastRight, K2d::kSideLeft));
  EXPECT_FALSE(camera.IsRectBeyondView(touchingRight, K2d::kSideLeft));
  const K2d::Rect above(Px(150), Px(10), Px(160), Px(99));
  EXPECT_TRUE(camera.IsRectBeyondView(above, K2d::kSideBottom));
  // A side number that is none of the four answers false in both tests.
  EXPECT_FALSE(camera.IsRectBeyondView(above, 4));
  EXPECT_FALSE(camera.IsRectWithinViewSide(above, 4));

  K2d::Entity entity(nullptr);  // the base's bounding rect is the point (0, 0)
  EXPECT_FALSE(camera.IsVisible(&entity, false));
  // The view now ends exactly at (0, 0), so the point touches its corner and counts as visible.
  camera.SetPosition({Px(-320), Px(-240)});
  EXPECT_TRUE(camera.IsVisible(&entity, true));
}

TEST_F(CameraTest, ShakeIsAppliedAndRemovedWithoutDrift) {
  auto* pShake = new Qex::SymmetricShake();
  pShake->StartVertical(Px(4), 2, 12);
  camera.SetShake(pShake, true);
  camera.SetPosition({Px(30), Px(40)});
  camera.Update();
  camera.ApplyShake();
  EXPECT_EQ(camera.GetPosition(), Vec2Fx(Px(30), Px(44)));
  // RemoveShake takes back the offset that was applied and forgets it, which is why calling it
  // twice cannot push the position to 36.
  camera.RemoveShake();
  EXPECT_EQ(camera.GetPosition(), Vec2Fx(Px(30), Px(40)));
  camera.RemoveShake();  // a second removal changes nothing
  EXPECT_EQ(camera.GetPosition(), Vec2Fx(Px(30), Px(40)));
}

TEST_F(CameraTest, AShakeSetAfterTheApplyStepDoesNotMoveTheCamera) {
  camera.SetPosition({Px(30), Px(40)});
  camera.ApplyShake();  // nothing to apply yet
  auto* pShake = new Qex::SymmetricShake();
  pShake->StartVertical(Px(4), 2, 12);
  camera.SetShake(pShake, true);
  // Removal must undo what the apply step really added, here nothing. Subtracting the offset of
  // the newly set shake instead would leave the camera displaced for good.
  camera.RemoveShake();
  EXPECT_EQ(camera.GetPosition(), Vec2Fx(Px(30), Px(40)));
}

TEST_F(CameraTest, AShakeMayShowBeyondTheBounds) {
  auto* pShake = new Qex::SymmetricShake();
  pShake->StartVertical(Px(-4), 2, K2d::kViewHeightPixels);
  camera.SetShake(pShake, true);
  camera.SetBounds({0, 0, Px(1000), Px(500)}, 1);
  // The clamp happens in Update, before the shake, so y may go to -4 although the bounds start at
  // 0.
  camera.Update();
  camera.ApplyShake();
  EXPECT_EQ(camera.GetPosition().y, Px(-4));
}

}  // namespace
