/*
 * Checks that wiring the game fills the entity factory slot.
 */
#include "game/game_wiring.h"

#include <gtest/gtest.h>

#include "gameplay/level/entity_factory_slot.h"
#include "levels/factory/entity_factory.h"
#include "runtime/app/game_platform.h"

namespace {

TEST(GameWiring, InstallsTheEntityFactory) {
  // Emptied first so a leftover factory cannot pass.
  SetEntityFactory(nullptr);
  GamePlatform platform;
  Game::WireGame(platform);
  EXPECT_EQ(GetEntityFactory(), &CreateEntityForType);
}

}  // namespace
