// Every world state of the table on the sample data set, as the debug screen starts
// it: the level loads with the game's team, the heroine runs, the pause page opens and
// closes, and completing the level leads to the family's next state. Doors lead into
// the street rooms and the castle tunnels and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_state_factory.h"
#include "levels/world/sample_world_fixture.h"

namespace WorldTest {
namespace {

Game::State* MakeWorldOrIdle(std::uint32_t number) {
  if (FindWorldFamilyRow(number) != nullptr && Game::CanMakeGameState(number)) return Game::MakeGameState(number);
  return new IdleState;
}

std::vector<std::uint32_t> PlayableWorldStates() {
  std::vector<std::uint32_t> states;
  std::uint32_t count = 0;
  const WorldFamilyRow* rows = GetWorldFamilyRows(count);
  for (std::uint32_t i = 0; i < count; ++i)
    if (Game::IsOfferedOnDebugScreen(rows[i].state)) states.push_back(rows[i].state);
  return states;
}

class WorldStates : public SampleWorldFixture {
 protected:
  void SetUp() override {
    s_factory = &MakeWorldOrIdle;
    SampleWorldFixture::SetUp();
  }
};

TEST_P(WorldStates, LoadsPlaysPausesAndCompletesToItsNextState) {
  const std::uint32_t state = GetParam();
  VeloraWorld* world = Start(state);
  ASSERT_NE(world, nullptr);
  ASSERT_EQ(world->GetLoadPhase(), VeloraWorld::kLoadNone);
  ASSERT_NE(world->GetEnv(), nullptr);
  ASSERT_NE(Heroine(), nullptr);
  Key(Input::kKeyArrowRight, Input::kKeyHeld);
  Frames(30);
  Key(Input::kKeyArrowRight, Input::kKeyUp);
  Tap(kKeyPause);
  EXPECT_TRUE(world->IsPaused());
  Tap(Input::kKeySpace);
  EXPECT_FALSE(world->IsPaused());
  world->LevelComplete();
  // No next state (the test rooms): back to the title.
  const std::uint32_t next = FindWorldFamilyRow(state)->nextState;
  EXPECT_EQ(Settle(), next != 0 ? next : 3u);
}

INSTANTIATE_TEST_SUITE_P(Table, WorldStates, testing::ValuesIn(PlayableWorldStates()),
                         [](const testing::TestParamInfo<std::uint32_t>& info) {
                           return "State" + std::to_string(info.param) + "_" + FindWorldFamilyRow(info.param)->scene;
                         });

class SubScenes : public WorldStates {
 protected:
  void RoundTrip(std::uint32_t state, std::uint8_t door, std::uint8_t back) {
    if (!Game::CanMakeGameState(state)) GTEST_SKIP() << "state " << state << " is not in the table";
    VeloraWorld* world = Start(state);
    ASSERT_NE(world, nullptr);
    world->EndLevel(door);
    Frames(kFlowFadeFrames + 6);
    ASSERT_TRUE(world->IsInSubScene());
    ASSERT_NE(world->GetEnv(), nullptr);
    ASSERT_NE(Heroine(), nullptr);
    world->EndLevel(back);
    Frames(kFlowFadeFrames + 6);
    EXPECT_FALSE(world->IsInSubScene());
    ASSERT_NE(world->GetEnv(), nullptr);
    EXPECT_NE(Heroine(), nullptr);
  }
};

TEST_F(SubScenes, StreetDoorIntoItsRoomAndBack) { RoundTrip(32, 1, 1); }

TEST_F(SubScenes, CastleDoorIntoTheTunnelsAndBack) { RoundTrip(48, 1, 2); }

}  // namespace
}  // namespace WorldTest
