// The shared movement states under scripted keys on a small level: run, turns, jump,
// apex, fall, landing, the drop, the scripted states, the set changes, the crank,
// safe ground and the hazard cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "girl_fixture.h"

namespace GirlTest {
namespace {

constexpr int kRight = Input::kKeyArrowRight;
constexpr int kLeft = Input::kKeyArrowLeft;
constexpr int kJumpKey = Input::kKeySpace;
constexpr int kAttackKey = Input::kKeyLeftControl;
constexpr int kCatKey = GameActionMap::kKeyM;

class GirlMovement : public GirlLevelTest {};

// Two frames pass at 0 before the run is moving. The next six at 2560 (0.625 of 4096) match the
// six not-done answers of a counter with limit 5. Its seventh step answers done, so frame nine
// shows 10752, or 2.625.
TEST_F(GirlMovement, RunStartsSlowThenReachesFullSpeed) {
  PlaceOnFloor(40);
  ASSERT_EQ(Her().GetEnteredState(), Girl::kGirlIdle);
  Press(kRight);
  std::vector<Fixed> speeds;
  for (int frame = 0; frame < 10; ++frame) {
    Step();
    speeds.push_back(Her().GetVelocityX());
  }
  // Idle starts the run once the press is held, the run starts at 0.625 and its
  // counter of limit 5 is done on the seventh update.
  EXPECT_EQ(speeds, (std::vector<Fixed>{0, 0, 2560, 2560, 2560, 2560, 2560, 2560, 10752, 10752}));
  EXPECT_EQ(Her().GetState(), Girl::kGirlRun);
  EXPECT_TRUE(Her().IsFacingRight());
  // Running on plain floor keeps refreshing the safe position, so it is equal to the current one
  // after the last step.
  EXPECT_EQ(Her().GetLastSafePosition(), Her().GetPosition());
}

TEST_F(GirlMovement, RunSpeedChangedMeanwhileIsNotRaised) {
  PlaceOnFloor(40);
  Press(kRight);
  Step(3);
  // Three steps leave her at 2560. The eight after the swap run past frame nine, where 10752 would
  // appear had the speed not been altered during the slow start.
  Her().GetVelocity().x = 3000;
  Step(8);
  EXPECT_EQ(Her().GetVelocityX(), 3000);
}

TEST_F(GirlMovement, ReleasingStopsTheRun) {
  PlaceOnFloor(40);
  Press(kRight);
  Step(4);
  Release(kRight);
  // One step lets the run see the release and ask for idle, the second enters it. GetState gives
  // the requested state, GetEnteredState the one taken up a step later.
  Step(2);
  EXPECT_EQ(Her().GetEnteredState(), Girl::kGirlIdle);
  EXPECT_EQ(Her().GetVelocityX(), 0);
}

struct TurnCase {
  const char* name;
  int pauseFrames;  // idle frames between the release and the reverse press
  std::uint8_t turnState;
  // Signed like the velocity, negative to the left. The quick turn moves her at half the full run
  // speed: 10752 / 2 = 5376.
  Fixed slide;
};

class GirlTurn : public GirlLevelTest, public testing::WithParamInterface<TurnCase> {};

TEST_P(GirlTurn, ReverseAfterARun) {
  const TurnCase& c = GetParam();
  PlaceOnFloor(60);
  Press(kRight);
  // Ten steps get past the speed-up on frame nine, so the release comes at full speed.
  Step(10);
  Release(kRight);
  // The first step takes the release and the rest let idle age: 2 steps in the quick case, 11 in
  // the plain one. That age decides which turn the reverse press starts.
  Step(1 + c.pauseFrames);
  ASSERT_EQ(Her().GetEnteredState(), Girl::kGirlIdle);
  Press(kLeft);
  Step(3);
  EXPECT_EQ(Her().GetEnteredState(), c.turnState);
  EXPECT_EQ(Her().GetVelocityX(), c.slide);
  // Either turn ends running the new way.
  EXPECT_GT(StepUntilEntered(Girl::kGirlRun, 30), 0);
  EXPECT_TRUE(Her().IsFacingLeft());
  // The new run begins at the slow start speed again, whatever slide came before it.
  EXPECT_EQ(Her().GetVelocityX(), -2560);
}

INSTANTIATE_TEST_SUITE_P(Cases, GirlTurn,
                         testing::Values(TurnCase{"QuickInsideTheWindow", 1, Girl::kGirlQuickTurn, -5376},
                                         TurnCase{"PlainAfterTheWindow", 10, Girl::kGirlTurn, 0}),
                         [](const testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

TEST_F(GirlMovement, TurnWithoutDirectionEndsInIdleFacingTheOtherWay) {
  PlaceOnFloor(60);
  Her().SetState(Girl::kGirlTurn, false);
  // With no key down the turn has no run to lead into, so it finishes in idle, but the facing
  // still flips.
  EXPECT_GT(StepUntilEntered(Girl::kGirlIdle, 30), 0);
  EXPECT_TRUE(Her().IsFacingLeft());
}

TEST_F(GirlMovement, JumpReleasedAtOnceFallsAfterOneFrameWithTheRiseCapped) {
  PlaceOnFloor(40);
  const Fixed standingY = Her().GetY();
  Press(kJumpKey);
  Step();
  EXPECT_EQ(Her().GetState(), Girl::kGirlJump);
  Release(kJumpKey);
  // This step enters the jump requested on the previous one and, finding the key up, already asks
  // for the fall.
  Step();
  EXPECT_EQ(Her().GetEnteredState(), Girl::kGirlJump);
  EXPECT_EQ(Her().GetState(), Girl::kGirlFall);
  Step();
  // Upward speed is negative. The cap is -8192 and 1024 is added, so she enters the fall still
  // rising at -7168; kGirlFall does not mean she is already going down.
  EXPECT_EQ(Her().GetEnteredState(), Girl::kGirlFall);
  // Capped at -2.0 on entering, then a quarter of gravity.
  EXPECT_EQ(Her().GetVelocityY(), -2 * kFxOne + 1024);
  EXPECT_GT(StepUntilEntered(Girl::kGirlLand), 0);
  EXPECT_GT(StepUntilEntered(Girl::kGirlIdle, 30), 0);
  EXPECT_EQ(Her().GetY(), standingY);
}

struct ApexCase {
  const char* name;
  int x;
  int apexFrames;  // frames entered in state 7
};

class GirlApex : public GirlLevelTest, public testing::WithParamInterface<ApexCase> {};

TEST_P(GirlApex, HangsForTheCounterThenFalls) {
  const ApexCase& c = GetParam();
  PlaceOnFloor(c.x);
  Press(kJumpKey);
  ASSERT_GT(StepUntilEntered(Girl::kGirlApex, 60), 0);
  // The first apex frame has already run when the wait ends, so the count starts at 1. The bound
  // of 20 ends the loop if the state never changes.
  int frames = 1;
  while (Her().GetEnteredState() == Girl::kGirlApex && frames < 20) {
    Step();
    if (Her().GetEnteredState() == Girl::kGirlApex) ++frames;
  }
  EXPECT_EQ(frames, c.apexFrames);
  EXPECT_EQ(Her().GetEnteredState(), Girl::kGirlFall);
}

// The apex is reached in two ways: at x 40 the rise runs out by itself, at x 220 a ceiling cuts it
// short and the hang lasts three frames longer.
INSTANTIATE_TEST_SUITE_P(Cases, GirlApex,
                         testing::Values(ApexCase{"TopOfAFullJump", 40, 4}, ApexCase{"UnderACeiling", 220, 7}),
                         [](const testing::TestParamInfo<ApexCase>& info) { return std::string(info.param.name); });

TEST_F(GirlMovement, AirMovementFollowsTheHeldDirection) {
  PlaceOnFloor(40);
  Press(kJumpKey);
  Step(2);
  // The first frame with the key held still shows 0, because the acceleration chosen by an update
  // is added by the physics on the next frame. From then on each frame adds 2048 up to the cap of
  // 8192.
  Hold(kRight);
  std::vector<Fixed> speeds;
  for (int frame = 0; frame < 5; ++frame) {
    Step();
    speeds.push_back(Her().GetVelocityX());
  }
  EXPECT_EQ(speeds, (std::vector<Fixed>{0, 2048, 4096, 6144, 8192}));
}

TEST_F(GirlMovement, JumpIsRefusedInTheAir) {
  Her().PlaceInEnv({Px(40), Px(30)}, false);
  Step(3);
  EXPECT_EQ(Her().GetState(), Girl::kGirlFall);
  EXPECT_FALSE(Her().SetState(Girl::kGirlJump, false));
  EXPECT_EQ(Her().GetState(), Girl::kGirlFall);
}

TEST_F(GirlMovement, DropLandingNeedsAFreshPress) {
  Her().PlaceInEnv({Px(40), Px(40)}, false);
  Step();
  Her().SetState(Girl::kGirlDrop, false);
  // Right stays down from mid-air through the landing. Idle otherwise accepts a held direction, so
  // this checks the exception made after a drop.
  Hold(kRight);
  ASSERT_GT(StepUntilEntered(Girl::kGirlDropLand, 60), 0);
  EXPECT_EQ(Her().GetVelocityX(), 0);
  ASSERT_GT(StepUntilEntered(Girl::kGirlIdle, 30), 0);
  // An accepted direction enters the run within two steps, so five steps in idle show that the
  // held key is ignored.
  Step(5);
  EXPECT_EQ(Her().GetEnteredState(), Girl::kGirlIdle);
  Press(kRight);
  Step(2);
  EXPECT_EQ(Her().GetEnteredState(), Girl::kGirlRun);
}

TEST_F(GirlMovement, IdleWaitsWhileTheCatIsOut) {
  PlaceOnFloor(40);
  Press(kCatKey);
  Step();
  EXPECT_TRUE(m_team.catOut);
  Press(kJumpKey);
  Press(kAttackKey);
  Hold(kRight);
  Step(3);
  EXPECT_EQ(Her().GetEnteredState(), Girl::kGirlIdle);
  Press(kCatKey);
  Step();
  EXPECT_FALSE(m_team.catOut);
  EXPECT_EQ(m_team.callsIn, 1);
  // Right has stayed down, so the step that called the cat in could already request the run, and
  // this one enters it.
  Step();
  EXPECT_EQ(Her().GetEnteredState(), Girl::kGirlRun);
}

TEST_F(GirlMovement, LockedInputKeepsHerStanding) {
  PlaceOnFloor(40);
  Her().SetInputLocked(true);
  Press(kJumpKey);
  Hold(kRight);
  Step(3);
  EXPECT_EQ(Her().GetEnteredState(), Girl::kGirlIdle);
  EXPECT_EQ(Her().GetX(), Px(40));
}

TEST_F(GirlMovement, ScriptedTurnEndsInScriptedIdleFacingTheOtherWay) {
  PlaceOnFloor(40);
  Her().SetState(28, false);
  // The scripted states are requested by number. No key is pressed, so state 28 moves on to 25 by
  // itself.
  EXPECT_GT(StepUntilEntered(25, 30), 0);
  EXPECT_TRUE(Her().IsFacingLeft());
}

TEST_F(GirlMovement, ScriptedWalkTurnsFirstThenWalksSlowly) {
  PlaceOnFloor(100);
  Her().SetState(26, false);
  Step();
  EXPECT_EQ(Her().GetVelocityX(), 0);
  Step(12);
  EXPECT_TRUE(Her().IsFacingLeft());
  EXPECT_EQ(Her().GetVelocityX(), -2560);
  // Twenty more steps go well beyond the six slow frames after which a run would speed up.
  Step(20);
  EXPECT_EQ(Her().GetVelocityX(), -2560);  // no speed-up outside the run
}

TEST_F(GirlMovement, SetChangesPlayTheirSequenceThenIdle) {
  PlaceOnFloor(40);
  Her().UseAlternateAnims();
  EXPECT_EQ(Her().GetState(), Girl::kGirlToAlternateSet);
  // No step has run yet: the set counts as selected at once, while the sequence showing the change
  // is still to play.
  EXPECT_TRUE(Her().IsAlternateSetSelected());
  EXPECT_GT(StepUntilEntered(Girl::kGirlIdle, 20), 0);
  Her().UseDefaultAnims();
  EXPECT_EQ(Her().GetState(), Girl::kGirlToDefaultSet);
  EXPECT_FALSE(Her().IsAlternateSetSelected());
  EXPECT_GT(StepUntilEntered(Girl::kGirlIdle, 20), 0);
  // Already default: nothing to play.
  Her().UseDefaultAnims();
  EXPECT_EQ(Her().GetState(), Girl::kGirlIdle);
}

TEST_F(GirlMovement, CrankRestartsItsSequencePastTheLoopPoint) {
  PlaceOnFloor(40);
  Her().OperateCrank();
  Step();
  EXPECT_EQ(Her().GetEnteredState(), Girl::kGirlCrank);
  int restarts = 0;
  for (int frame = 0; frame < 40; ++frame) {
    // The index is read on both sides of the call with no step between, so a drop can come only
    // from OperateCrank restarting the sequence.
    const auto before = Her().GetSequenceIndex();
    Her().OperateCrank();
    if (Her().GetSequenceIndex() < before) ++restarts;
    Step();
  }
  EXPECT_GT(restarts, 1);
  EXPECT_FALSE(Her().IsSequenceFinished());
}

struct SafeGroundCase {
  const char* name;
  int x, y;
  std::uint8_t mapBits;
  std::uint8_t solidBits;
  bool safe;
};

class GirlSafeGround : public GirlLevelTest, public testing::WithParamInterface<SafeGroundCase> {};

TEST_P(GirlSafeGround, NeedsTheFloorAloneAndSolidCellBelow) {
  const SafeGroundCase& c = GetParam();
  Her().PlaceInEnv({Px(c.x), Px(c.y)}, false);
  // The contact bits are written by hand and no step follows, so the physics cannot replace them
  // before the check. Bit 8 is the floor and bit 1 a wall; bit 8 among the solid contacts means
  // she stands on an object.
  Her().GetMapContactFlags() = c.mapBits;
  Her().GetSolidContactFlags() = c.solidBits;
  EXPECT_EQ(Her().IsOnSafeGround(), c.safe);
}

// In the last case 2 * 32817 = 65634, which in 16 bits becomes 98, the same as for y 49. The range
// check therefore has to come before any narrowing.
INSTANTIATE_TEST_SUITE_P(
    Cases, GirlSafeGround,
    testing::Values(SafeGroundCase{"OnTheFloor", 40, kFloorY, 8, 0, true},
                    SafeGroundCase{"AgainstAWall", 12, kFloorY, 8 | 1, 0, false},
                    SafeGroundCase{"OnACrate", 40, kFloorY, 8, 8, false},
                    SafeGroundCase{"OverAGap", 120, kFloorY, 8, 0, false},
                    SafeGroundCase{"InTheAir", 40, 50, 0, 0, false},
                    SafeGroundCase{"BelowTheMap", 40, 400, 8, 0, false},
                    // Twice this y wraps 16 bits back onto the wall column's cells.
                    SafeGroundCase{"FarPastTheMapsBottom", 4, 32817, 8, 0, false}),
    [](const testing::TestParamInfo<SafeGroundCase>& info) { return std::string(info.param.name); });

struct HazardCellCase {
  const char* name;
  int x, y;
  bool hazard;
};

class GirlHazardCell : public GirlLevelTest, public testing::WithParamInterface<HazardCellCase> {};

TEST_P(GirlHazardCell, ReadsTheCellUnderHerPosition) {
  const HazardCellCase& c = GetParam();
  Her().SetPosition({Px(c.x), Px(c.y)});
  EXPECT_EQ(Her().IsInHazardCell(), c.hazard);
}

// In the last case 2 * 32932 = 65864, which in 16 bits becomes 328, exactly twice the 164 used
// inside the pit.
INSTANTIATE_TEST_SUITE_P(
    Cases, GirlHazardCell,
    testing::Values(HazardCellCase{"InThePit", 164, 100, true}, HazardCellCase{"BesideIt", 150, 100, false},
                    HazardCellCase{"AboveIt", 164, 90, false},
                    // Twice this x wraps 16 bits back onto the pit.
                    HazardCellCase{"FarPastTheRightEdge", 32932, 100, false}),
    [](const testing::TestParamInfo<HazardCellCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace GirlTest
