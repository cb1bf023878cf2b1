/*
 * Steps the entity camera one update at a time against a fake player team and checks where the
 * view lands, which mode it is in and whose input is locked. The fixture owns both: the team
 * registers itself as the link the camera asks for the girl and the cat, and a test moves or hides
 * them, requests a follow, pan, glide or fixed point, calls Update and compares fixed-point
 * positions. Screen size and game flow outlive a test, so the fixture puts them back afterwards.
 */
#include "gameplay/camera/entity_camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/k2d/entity.h"
#include "gameplay/entities/player_team_link.h"
#include "gameplay/entities/velora_entity.h"
#include "runtime/flow/enter_state.h"
#include "runtime/flow/game_flow.h"
#include "runtime/render/renderer.h"

namespace {

// One pixel is 4096 fixed-point units. Y grows downwards, so a negative y offset means higher up.
constexpr Fixed Px(int pixels) { return pixels * kFxOne; }

// A character with a 16 x 32 body standing on its position.
class TestCharacter : public VeloraEntity {
 public:
  TestCharacter() : VeloraEntity(nullptr, nullptr) {}
  void GetBoundingRect(K2d::Rect& out) const override {
    // At (1000, 1000) the box spans x 992 to 1008 and y 968 to 1000: the position is the middle of
    // the bottom edge.
    out = K2d::Rect(GetX() - Px(8), GetY() - Px(32), GetX() + Px(8), GetY());
  }
};

// The player team as the camera sees it, installed for the test's length.
class TestTeam : public PlayerTeamLink {
 public:
  // The link is a single global slot, so only one team can be installed at a time; the destructor
  // empties it so that no later test reaches a dead object.
  TestTeam() { SetPlayerTeamLink(this); }
  ~TestTeam() override { SetPlayerTeamLink(nullptr); }
  // Null when the flag is off, which is how a test leaves the camera without a target.
  VeloraEntity* GetCurrentGirl() override { return hasGirl ? &girl : nullptr; }
  VeloraEntity* GetOutCat() override { return catOut ? &cat : nullptr; }
  bool IsCombatEnabled(const VeloraEntity&) override { return true; }
  void TakeDamage(VeloraEntity&, Fixed, std::uint32_t) override {}
  void AddBraveryPoints(Fixed) override {}
  void ShowBraveryPoints(VeloraEnvMain&, const Vec2Fx&, std::uint8_t) override {}
  // Only records the request. Whatever is not the cat counts as the girl.
  void SetInputLocked(VeloraEntity& character, bool locked) override {
    (&character == &cat ? catLocked : girlLocked) = locked;
  }

  TestCharacter girl, cat;
  bool hasGirl = true, catOut = false;
  bool girlLocked = false, catLocked = false;
};


class EntityCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenSize(640, 480);
    // Far larger than the view and with the clamp on, so the bounds matter only in tests that set
    // tighter ones.
    camera.SetBounds(K2d::Rect(0, 0, Px(4000), Px(4000)), 1);
  }
  void TearDown() override {
    // Undoes the state entered by the input-lock test, which would otherwise leak into the tests
    // that follow.
    Game::ResetGameFlowForTest();
    SetScreenSize(640, 480);
  }
  // The camera position that puts a point at the standard offset.
  static Vec2Fx Framing(const Vec2Fx& point) {
    Vec2Fx p = point;
    p += EntityCamera::StandardOffset();
    return p;
  }
  // Returns the number of updates needed, counted from 1, or -1 if the limit runs out. The mode is
  // looked at after each update, so a camera already in that mode still takes one.
  int UpdateUntilMode(std::uint8_t mode, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
      camera.Update();
      if (camera.GetMode() == mode) return frame;
    }
    return -1;
  }

  // Declared before the camera, so the link is installed before the camera is built and removed
  // only after it is destroyed.
  TestTeam team;
  EntityCamera camera;
};

TEST_F(EntityCameraTest, StartsInGirlFollowWithoutTargetAndSnapsOntoTheGirl) {
  EXPECT_EQ(camera.GetMode(), EntityCamera::kModeFollowGirl);
  EXPECT_EQ(camera.GetTargetEntity(), nullptr);
  team.girl.SetPosition(Vec2Fx(Px(1000), Px(1000)));
  camera.FollowGirl(true);
  // A snap needs no update: 1000 - 160 = 840 and 1000 - 168 = 832.
  EXPECT_EQ(camera.GetPosition(), Vec2Fx(Px(840), Px(832)));
  EXPECT_EQ(camera.GetOffset(), Vec2Fx(-Px(160), -Px(168)));
  EXPECT_TRUE(camera.IsTargetMode());
  SetScreenSize(854, 480);
  // Only the horizontal offset follows the screen width: a quarter of 640 is 160, and a quarter of
  // 854 truncates to 213.
  EXPECT_EQ(EntityCamera::StandardOffset(), Vec2Fx(-Px(213), -Px(168)));
}

// The followed point d px above or below the view's anchor: the vertical step of one frame.
struct DeadZoneCase {
  const char* name;
  Fixed offset;  // where the girl moves to, relative to where the camera frames her now
  Fixed step;    // the camera's y change
};

class EntityCameraDeadZoneTest : public EntityCameraTest, public ::testing::WithParamInterface<DeadZoneCase> {};

TEST_P(EntityCameraDeadZoneTest, VerticalStep) {
  team.girl.SetPosition(Vec2Fx(Px(1000), Px(1000)));
  camera.FollowGirl(true);
  // Steps are measured from the snapped position, where the girl sits exactly on the anchor.
  const Vec2Fx start = camera.GetPosition();
  team.girl.SetPosition(Vec2Fx(Px(1010), Px(1000) + GetParam().offset));
  camera.Update();
  EXPECT_EQ(camera.GetPosition().y - start.y, GetParam().step);
  // Horizontally there is no dead zone: the view makes up the whole 10 px in one update.
  EXPECT_EQ(camera.GetPosition().x, start.x + Px(10));
}

// The expected steps fit two ramps. Upwards the first 48 px cost the minimum of one pixel, then
// the step is (d - 48) / 72 x 6, so 84 gives 3 and 120 gives 6. Downwards it is d / 48 x 6, so 24
// gives 3, while 4 would give half a pixel and is raised to one. No step overshoots: half a pixel
// away moves half a pixel. 10 px gives 5118 rather than 5120 because of fixed-point truncation.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntityCameraDeadZoneTest,
    ::testing::Values(DeadZoneCase{"Above30MovesOnePixel", -Px(30), -Px(1)},
                      DeadZoneCase{"Above48MovesOnePixel", -Px(48), -Px(1)},
                      DeadZoneCase{"Above84MovesThree", -Px(84), -Px(3)},
                      DeadZoneCase{"Above120MovesSix", -Px(120), -Px(6)},
                      DeadZoneCase{"Above50StillOnePixel", -Px(50), -Px(1)},
                      DeadZoneCase{"HalfAPixelAboveStopsOnIt", -kFxHalf, -kFxHalf},
                      DeadZoneCase{"Below4MovesOnePixel", Px(4), Px(1)},
                      DeadZoneCase{"Below24MovesThree", Px(24), Px(3)},
                      DeadZoneCase{"Below96MovesTwelve", Px(96), Px(12)},
                      DeadZoneCase{"Below10MovesJustUnderOneAndAQuarter", Px(10), 5118},
                      DeadZoneCase{"OnTheAnchorStays", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntityCameraTest, HazardStateHoldsTheViewVerticallyAndCrouchLowersIt) {
  team.girl.SetPosition(Vec2Fx(Px(1000), Px(1000)));
  camera.FollowGirl(true);
  const Fixed y = camera.GetPosition().y;
  team.girl.SetPosition(Vec2Fx(Px(1000), Px(900)));
  // 100 px up would normally pull the view along; in this state it must not move vertically at
  // all.
  team.girl.SetState(EntityCamera::kHazardState);
  camera.Update();
  EXPECT_EQ(camera.GetPosition().y, y);
  team.girl.SetPosition(Vec2Fx(Px(1000), Px(1000)));
  team.girl.SetState(33);
  camera.Update();
  // Measured from the first y, so this also relies on the hazard update having left the view
  // alone.
  EXPECT_EQ(camera.GetPosition().y, y + Px(3));  // 24 px lower: 24 / 48 x 6.0
}

TEST_F(EntityCameraTest, WideScreenPanAtFourArrivesExactlyOnItsPoint) {
  SetScreenSize(854, 480);
  team.girl.SetPosition(Vec2Fx(Px(1000), Px(1000)));
  camera.FollowGirl(true);
  camera.PanToPoint(Px(1300), Px(1100), Px(4));
  EXPECT_EQ(camera.GetSpeed(), 21299);  // 4.0 x 1.3, truncated: just under 5.2
  EXPECT_EQ(camera.GetMode(), EntityCamera::kModePan);
  const Vec2Fx goal = Framing(Vec2Fx(Px(1300), Px(1100)));
  int frames = 0;
  Vec2Fx previous = camera.GetPosition();
  // The cap ends the loop if the pan never arrives, and the frame count below then fails.
  while (!(camera.GetPosition() == goal) && frames < 200) {
    camera.Update();
    ++frames;
    const double dx = (camera.GetPosition().x - previous.x) / 4096.0;
    const double dy = (camera.GetPosition().y - previous.y) / 4096.0;
    // Every step at the pan speed; the last one also lands on the point.
    const double step = std::sqrt(dx * dx + dy * dy);
    if (!(camera.GetPosition() == goal)) {
      // The tolerance covers the truncation of the x and y parts of each step.
      EXPECT_NEAR(step, 21299 / 4096.0, 0.01) << frames;
    }
    // Still false on the frame that lands on the point; the flag comes up one update later, as
    // checked after the loop.
    EXPECT_FALSE(camera.IsAtTarget());
    previous = camera.GetPosition();
  }
  EXPECT_EQ(frames, 60);  // 316.2 px at 5.2 px per frame, the rest snapped
  camera.Update();
  EXPECT_TRUE(camera.IsAtTarget());
  EXPECT_EQ(camera.GetPosition(), goal);
  EXPECT_EQ(camera.GetMode(), EntityCamera::kModePan);  // it stays at the point
}

TEST_F(EntityCameraTest, PanWithABalloonLayerLeavesTheBounds) {
  camera.SetPansLeaveBounds(true);
  team.girl.SetPosition(Vec2Fx(Px(1000), Px(1000)));
  camera.FollowGirl(true);
  // Tightened after the snap. With a 320 px view these bounds stop x at 1180, while the pan has to
  // reach 2840.
  camera.SetBounds(K2d::Rect(Px(500), Px(500), Px(1500), Px(1500)), 1);
  camera.PanToPoint(Px(3000), Px(1000), Px(400));
  // The trip is 2000 px, five updates at 400 px each, so ten are enough.
  for (int i = 0; i < 10; ++i) camera.Update();
  EXPECT_EQ(camera.GetBoundsClampFlag(), 0);
  EXPECT_EQ(camera.GetPosition(), Framing(Vec2Fx(Px(3000), Px(1000))));
}

// While locked by a cut-scene only the fixed point gets through.
struct LockCase {
  const char* name;
  void (*call)(EntityCamera&);
  bool accepted;
};

class EntityCameraLockTest : public EntityCameraTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(EntityCameraLockTest, LockedCameraRefusesAllButTheFixedPoint) {
  // With the cat out, the calls that pick the active character would leave girl follow if the lock
  // let them through.
  team.catOut = true;
  camera.SetLocked(true);
  const Vec2Fx before = camera.GetPosition();
  GetParam().call(camera);
  // The camera starts in girl follow, so a changed mode is the sign that the call was accepted.
  EXPECT_EQ(camera.GetMode() != EntityCamera::kModeFollowGirl, GetParam().accepted);
  if (!GetParam().accepted) {
    EXPECT_EQ(camera.GetPosition(), before);
    EXPECT_EQ(camera.GetTargetEntity(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, EntityCameraLockTest,
    ::testing::Values(LockCase{"FollowGirl", [](EntityCamera& c) { c.FollowGirl(false); }, false},
                      LockCase{"FollowActiveCharacter", [](EntityCamera& c) { c.FollowActiveCharacter(false); }, false},
                      LockCase{"ReturnToActiveCharacter", [](EntityCamera& c) { c.ReturnToActiveCharacter(); }, false},
                      LockCase{"PanToPoint", [](EntityCamera& c) { c.PanToPoint(Px(10), Px(10), Px(4)); }, false},
                      LockCase{"SetMode", [](EntityCamera& c) { c.SetMode(EntityCamera::kModeOff); }, false},
                      LockCase{"SetFixedPoint", [](EntityCamera& c) { c.SetFixedPoint(Px(500), Px(500)); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntityCameraTest, FixedPointPlacesTheViewAndHoldsIt) {
  team.girl.SetPosition(Vec2Fx(Px(1000), Px(1000)));
  camera.FollowGirl(true);
  camera.SetFixedPoint(Px(500), Px(600));
  EXPECT_EQ(camera.GetPreviousMode(), EntityCamera::kModeFollowGirl);
  // Placed at once by the standard offset: 500 - 160 = 340 and 600 - 168 = 432.
  EXPECT_EQ(camera.GetPosition(), Vec2Fx(Px(340), Px(432)));
  team.girl.SetPosition(Vec2Fx(Px(2000), Px(2000)));
  for (int i = 0; i < 5; ++i) camera.Update();
  EXPECT_EQ(camera.GetPosition(), Vec2Fx(Px(340), Px(432)));
}

// Without a target entity nothing moves, whatever the mode.
class EntityCameraNoTargetTest : public EntityCameraTest, public ::testing::WithParamInterface<int> {};

TEST_P(EntityCameraNoTargetTest, NeverMoves) {
  team.hasGirl = false;
  camera.FollowGirl(false);
  camera.SetMode(static_cast<std::uint8_t>(GetParam()));
  // Set after the mode, so nothing done by the mode change can hide in the result. The point lies
  // inside the bounds, so the clamp leaves it alone.
  camera.SetPosition(Vec2Fx(Px(700), Px(300)));
  for (int i = 0; i < 30; ++i) camera.Update();
  EXPECT_EQ(camera.GetPosition(), Vec2Fx(Px(700), Px(300)));
}

INSTANTIATE_TEST_SUITE_P(Modes, EntityCameraNoTargetTest, ::testing::Values(0, 1, 2, 3, 6, 7, 8));

TEST_F(EntityCameraTest, NegativePositionsBecomeZeroAndModeZeroStopsTheCamera) {
  // The clamp is off, so the zeroes below cannot come from the bounds.
  camera.SetBounds(K2d::Rect(), 0);
  team.girl.SetPosition(Vec2Fx(Px(400), Px(400)));
  camera.FollowGirl(true);
  camera.SetPosition(Vec2Fx(-Px(5), -Px(7)));
  camera.SetMode(EntityCamera::kModeOff);
  camera.Update();
  // Following the girl would have given (240, 232), so zero also shows that the mode stopped it.
  EXPECT_EQ(camera.GetPosition(), Vec2Fx());
  EXPECT_FALSE(camera.IsTargetMode());
}

TEST_F(EntityCameraTest, HoldOfTheCatEndsAfterItsTimerThenGlides) {
  team.girl.SetPosition(Vec2Fx(Px(1000), Px(1000)));
  team.cat.SetPosition(Vec2Fx(Px(1100), Px(1000)));
  camera.FollowGirl(true);
  team.catOut = true;
  camera.FollowActiveCharacter(false);
  EXPECT_EQ(camera.GetMode(), EntityCamera::kModeHold);
  // Nine frames take 612 and leave 2, so the tenth empties it.
  EXPECT_EQ(camera.GetHoldTimer().Get(), 614);
  const Vec2Fx held = camera.GetPosition();
  // 614 runs down by 68 a frame: empty on the 10th.
  EXPECT_EQ(UpdateUntilMode(EntityCamera::kModeGlideBack, 20), 10);
  EXPECT_EQ(camera.GetPosition(), held);
  EXPECT_GT(UpdateUntilMode(EntityCamera::kModeFollowCat, 100), 0);
  EXPECT_EQ(camera.GetPosition(), Framing(team.cat.GetPosition()));
}

TEST_F(EntityCameraTest, HazardStateEndsTheHoldAtOnce) {
  team.cat.SetPosition(Vec2Fx(Px(1100), Px(1000)));
  team.catOut = true;
  camera.FollowActiveCharacter(false);
  team.cat.SetState(EntityCamera::kHazardState);
  // A single update is enough here, where the timer would need ten.
  camera.Update();
  EXPECT_EQ(camera.GetMode(), EntityCamera::kModeGlideBack);
}

TEST_F(EntityCameraTest, SnapFollowOfTheCatJumpsThere) {
  team.cat.SetPosition(Vec2Fx(Px(1100), Px(1000)));
  team.catOut = true;
  camera.FollowActiveCharacter(true);
  // A snap keeps the girl-follow mode even for the cat, so the target entity, not the mode, tells
  // who is followed.
  EXPECT_EQ(camera.GetMode(), EntityCamera::kModeFollowGirl);
  EXPECT_EQ(camera.GetTargetEntity(), &team.cat);
  EXPECT_EQ(camera.GetPosition(), Framing(team.cat.GetPosition()));
}

TEST_F(EntityCameraTest, GlideBackLocksTheOutOfViewCharacterUntilArrival) {
  team.girl.SetPosition(Vec2Fx(Px(2000), Px(1000)));
  // The view covers x 100 to 420, so the girl at 2000 is well outside it.
  camera.SetPosition(Vec2Fx(Px(100), Px(832)));
  camera.ReturnToActiveCharacter();
  EXPECT_EQ(camera.GetMode(), EntityCamera::kModeGlideBack);
  camera.Update();
  EXPECT_TRUE(team.girlLocked);
  EXPECT_EQ(camera.GetSpeed(), Px(5));
  // 1740 px at 5 px a frame is about 348 updates, well inside the limit.
  const int frames = UpdateUntilMode(EntityCamera::kModeFollowGirl, 1000);
  EXPECT_GT(frames, 0);
  EXPECT_FALSE(team.girlLocked);
  EXPECT_EQ(camera.GetBoundsClampFlag(), 1);
  EXPECT_EQ(camera.GetPosition(), Framing(team.girl.GetPosition()));
}

TEST_F(EntityCameraTest, GlideBackInStateFortyTwoLeavesTheInputAlone) {
  // Entered before the glide starts; apart from this state, the girl is as far out of view as in
  // the test above.
  FlowTest::EnterPlainState(EntityCamera::kNoInputLockState);
  team.girl.SetPosition(Vec2Fx(Px(2000), Px(1000)));
  camera.SetPosition(Vec2Fx(Px(100), Px(832)));
  camera.FollowGirl(false);
  camera.Update();
  EXPECT_FALSE(team.girlLocked);
}

// A 320-px room in widescreen: the view is wider than the bounds, so the glide's
// target must be where the bounds clamp would put the view, or it never arrives.
TEST_F(EntityCameraTest, GlideInsideBoundsNarrowerThanTheViewArrives) {
  SetScreenSize(854, 480);
  camera.SetBounds(K2d::Rect(Px(1000), Px(0), Px(1320), Px(240)), 1);
  team.girl.SetPosition(Vec2Fx(Px(1200), Px(200)));
  camera.SetPosition(Vec2Fx(Px(600), Px(0)));
  camera.FollowGirl(false);
  const int frames = UpdateUntilMode(EntityCamera::kModeFollowGirl, 1000);
  ASSERT_GT(frames, 0);
  // Plain framing gives x 987, left of the bounds. The far edge would ask for 1320 - 427 = 893, so
  // the near edge has to win.
  EXPECT_EQ(camera.GetPosition(), Vec2Fx(Px(1000), 0));  // flush with the near edge
  EXPECT_FALSE(team.girlLocked);
  EXPECT_EQ(camera.GetSpeed(), EntityCamera::kWideGlideSpeed);
}

TEST_F(EntityCameraTest, GlideTargetStaysInsideTheBounds) {
  camera.SetBounds(K2d::Rect(0, 0, Px(1000), Px(1000)), 1);
  team.girl.SetPosition(Vec2Fx(Px(990), Px(990)));
  camera.SetPosition(Vec2Fx(Px(100), Px(100)));
  camera.FollowGirl(false);
  ASSERT_GT(UpdateUntilMode(EntityCamera::kModeFollowGirl, 1000), 0);
  // Framing alone gives (830, 822); the bounds allow at most 1000 - 320 = 680 and 1000 - 240 =
  // 760.
  EXPECT_EQ(camera.GetPosition(), Vec2Fx(Px(680), Px(760)));
}

TEST_F(EntityCameraTest, ActiveRectIsTheViewGrownBySixtyFourPixels) {
  camera.SetPosition(Vec2Fx(Px(100), Px(50)));
  K2d::Rect r;
  camera.GetActiveRect(r);
  // The view is 320 x 240, half the screen size: x runs from 100 - 64 to 100 + 320 + 64, y from 50
  // - 64 to 50 + 240 + 64.
  EXPECT_EQ(r, K2d::Rect(Px(36), -Px(14), Px(484), Px(354)));
  SetScreenSize(854, 480);
  camera.GetActiveRect(r);
  EXPECT_EQ(r.x2, Px(591));
}

}  // namespace
