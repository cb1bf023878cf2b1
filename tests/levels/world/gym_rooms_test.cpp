// The test rooms on the sample data set with the game's own team, factory and sounds:
// each loads, places the heroine, lets her run, pauses and resumes; some are run and
// jumped through to their exits, which complete them to the title.
#include <gtest/gtest.h>

#include "levels/world/gym_world.h"
#include "sample_world_fixture.h"

namespace WorldTest {
namespace {

Game::State* MakeGymState(std::uint32_t number) {
  if (number >= GymWorld::kFirstState && number <= GymWorld::kLastState) return new GymWorld;
  return new IdleState;
}

class GymRooms : public SampleWorldFixture {
 protected:
  void SetUp() override {
    s_factory = &MakeGymState;
    SampleWorldFixture::SetUp();
  }
};

TEST_P(GymRooms, LoadsPlaysAndPauses) {
  VeloraWorld* world = Start(GetParam());
  ASSERT_NE(world, nullptr);
  ASSERT_EQ(world->GetLoadPhase(), VeloraWorld::kLoadNone);
  ASSERT_NE(world->GetEnv(), nullptr);
  Girl* girl = Heroine();
  ASSERT_NE(girl, nullptr);
  const Fixed startX = girl->GetX();
  Key(Input::kKeyArrowRight, Input::kKeyHeld);
  Frames(40);
  Key(Input::kKeyArrowRight, Input::kKeyUp);
  EXPECT_GT(girl->GetX(), startX);
  Tap(kKeyPause);
  EXPECT_TRUE(world->IsPaused());
  const Fixed pausedX = girl->GetX();
  Frames(10);
  EXPECT_EQ(girl->GetX(), pausedX);
  Tap(Input::kKeySpace);
  EXPECT_FALSE(world->IsPaused());
}

INSTANTIATE_TEST_SUITE_P(States, GymRooms, testing::Range<std::uint32_t>(GymWorld::kFirstState, GymWorld::kLastState + 1),
                         [](const testing::TestParamInfo<std::uint32_t>& info) {
                           return std::string(FindWorldFamilyRow(info.param)->scene);
                         });

using GymRoomExit = GymRooms;

// The pickups room is flat all the way: running right reaches the exit, and a test
// room completes to the title.
TEST_F(GymRoomExit, RunningToTheExitCompletesToTheTitle) {
  VeloraWorld* world = Start(14);
  ASSERT_NE(world, nullptr);
  Key(Input::kKeyArrowRight, Input::kKeyHeld);
  int lastX = 0;
  for (int i = 0; i < 1200 && GetCurrentStateNumber() == 14; ++i) {
    if (Girl* girl = Heroine()) lastX = girl->GetX() / kFxOne;
    Frame();
  }
  EXPECT_EQ(GetCurrentStateNumber(), 3u);
  // Completed at the exit (x 992), not ended by a fall.
  EXPECT_GE(lastX, 900);
}

// Running right and jumping every 20 frames takes the heroine over the gaps, steps,
// walls and blocks of these rooms to their exits.
class GymRoomJumps : public GymRooms {};

TEST_P(GymRoomJumps, RunningAndJumpingReachesTheExit) {
  ASSERT_NE(Start(GetParam()), nullptr);
  Key(Input::kKeyArrowRight, Input::kKeyHeld);
  int lastX = 0;
  for (int i = 0; i < 1500 && GetCurrentStateNumber() == GetParam(); ++i) {
    const int phase = i % 20;
    if (phase == 0) Key(Input::kKeySpace, Input::kKeyPressed);
    if (phase == 1) Key(Input::kKeySpace, Input::kKeyHeld);
    if (phase == 15) Key(Input::kKeySpace, Input::kKeyReleased);
    if (phase == 16) Key(Input::kKeySpace, Input::kKeyUp);
    if (Girl* girl = Heroine()) lastX = girl->GetX() / kFxOne;
    Frame();
  }
  EXPECT_EQ(GetCurrentStateNumber(), 3u);
  EXPECT_GE(lastX, 900);
}

INSTANTIATE_TEST_SUITE_P(Rooms, GymRoomJumps, testing::Values(10u, 11u, 16u),
                         [](const testing::TestParamInfo<std::uint32_t>& info) {
                           return std::string(FindWorldFamilyRow(info.param)->scene);
                         });

}  // namespace
}  // namespace WorldTest
