#include <gtest/gtest.h>

#include <string>

#include "runtime/flow/flow_fixture.h"
#include "runtime/flow/game_flow.h"
#include "game/game_state_factory.h"
#include "support/death.h"

namespace FlowTest {
namespace {

class GameStateFactoryTest : public FlowFixture, public ::testing::WithParamInterface<std::uint32_t> {};

// Until a subsystem adds its class, its numbers stop with the number and the marker
// (menus and worlds, the last to come; drop a number here when its class arrives).
TEST_P(GameStateFactoryTest, StateWithoutItsClassNamesNumberAndMarker) {
  Game::InstallGameStates();
  const std::uint32_t number = GetParam();
  RequestFlowChange(kFlowReset, false, number);
  EXPECT_DEATH(Frame(), TestSupport::Literal("game state " + std::to_string(number) + " (\"" +
                                             GetMarkerName(static_cast<int>(number)) + "\")"));
}

INSTANTIATE_TEST_SUITE_P(Numbers, GameStateFactoryTest, ::testing::Values(2u, 4u, 8u),
                         [](const auto& info) { return "State" + std::to_string(info.param); });

// The front end's states a level or video asks for build the debug screen until the
// menus land, but the screen offers only states that play: the test rooms and every
// level, boss fight and training room.
TEST(GameStateTable, DebugScreenOffersTheTestRoomsAndLevelsButNotTheFrontEndStandIns) {
  for (std::uint32_t number : {3u, 5u, 7u, 55u, 59u, 60u}) {
    EXPECT_TRUE(Game::CanMakeGameState(number)) << number;
    EXPECT_FALSE(Game::IsOfferedOnDebugScreen(number)) << number;
  }
  for (std::uint32_t number = 10; number <= 17; ++number) EXPECT_TRUE(Game::IsOfferedOnDebugScreen(number)) << number;
  EXPECT_TRUE(Game::IsOfferedOnDebugScreen(0));
  for (std::uint32_t number : {19u, 20u, 21u, 23u, 24u, 25u, 27u, 28u, 29u, 30u, 32u, 33u, 34u, 36u, 37u, 39u, 40u, 42u,
                               44u, 45u, 48u, 50u, 51u, 52u})
    EXPECT_TRUE(Game::IsOfferedOnDebugScreen(number)) << number;
}

TEST_F(FlowFixture, InvalidNumbersAreRefusedBeforeTheTable) {
  Game::InstallGameStates();
  RequestFlowChange(kFlowReset, false, 9);
  EXPECT_DEATH(Frame(), TestSupport::Literal(" ERROR:  The game has tried to go to an invalid game-state 9."));
}

TEST_F(FlowFixture, BuildingWithoutAFactoryIsFatal) {
  Game::SetStateFactory(nullptr);
  RequestFlowChange(kFlowReset, false, 2);
  EXPECT_DEATH(Frame(), "no game-state factory");
}

}  // namespace
}  // namespace FlowTest
