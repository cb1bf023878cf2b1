// The level families: what each constructor preloads and which scene files its
// preload names, by state; the street rooms and castle tunnels.
#include <gtest/gtest.h>

#include "levels/world/boss_gorvald_world.h"
#include "levels/world/boss_hulgar_world.h"
#include "levels/world/c_streets_world.h"
#include "levels/world/castle_world.h"
#include "levels/world/country_world.h"
#include "levels/world/farm_world.h"
#include "levels/world/gym_world.h"
#include "levels/world/rooftops_world.h"
#include "levels/world/training_world.h"
#include "levels/world/world_family_table.h"
#include "support/death.h"
#include "world_fixture.h"

namespace WorldTest {
namespace {

// A constructor has no address to store, so this wraps each one in a plain function of a single
// type that a case table can hold. The caller takes over the new state.
template <typename T>
Game::State* Make() {
  return new T;
}

struct FamilyCase {
  // Used as the suffix of the generated test name, so it must be unique and made of letters and
  // digits.
  const char* name;
  std::uint32_t state;
  Game::State* (*make)();
  // Each is written as a dummy file before the flow starts, and must have a file record
  // afterwards.
  std::vector<std::string> scenes;
  // Compared in order and in number with the logged preloads; an empty list demands that none was
  // logged.
  std::vector<SoundId> preloads;
};

class Family : public WorldFixture, public testing::WithParamInterface<FamilyCase> {
 protected:
  // The state factory is a plain function pointer and cannot capture the case, so the constructor
  // to run is handed over in this static. It must be set before the flow asks for a state.
  static inline Game::State* (*s_make)() = nullptr;
  static Game::State* MakeFamily(std::uint32_t) { return s_make(); }
};

TEST_P(Family, PreloadsItsSoundsAndRequestsItsScenes) {
  const FamilyCase& c = GetParam();
  for (const std::string& scene : c.scenes) Write(scene, "scene");
  s_make = c.make;
  Game::SetStateFactory(&MakeFamily);
  // The number matters although MakeFamily drops it: the same class gives different preloads for
  // 33 and 36, and its constructor takes no argument.
  RequestFlowChange(kFlowReset, false, c.state);
  // Only the first load step: the scene files here are not real scenes.
  for (int i = 0; i < 100 && (World() == nullptr || World()->GetLoadStep() == 0); ++i) Frame();
  // The loop also gives up after 100 frames, so a missing world has to end the test here.
  ASSERT_NE(World(), nullptr);
  std::vector<std::string> preloads;
  // Matches at the start of a line, so an entry such as "team preload" is not counted as a sound.
  for (const std::string& line : Log())
    if (line.rfind("preload ", 0) == 0) preloads.push_back(line);
  std::vector<std::string> expected;
  for (SoundId id : c.preloads) expected.push_back("preload " + std::to_string(id));
  // Comparing whole vectors also catches a wrong order, a duplicate or an extra sound.
  EXPECT_EQ(preloads, expected);
  for (const std::string& scene : c.scenes)
    EXPECT_NE(FileManager::FindRecord(FileManager::HashFileName(scene.c_str())), nullptr) << scene;
}

// CStreetsWorld and CastleWorld appear twice, once with a level scene and once with a boss scene,
// because their lists depend on the state number and not just on the class.
INSTANTIATE_TEST_SUITE_P(
    States, Family,
    testing::Values(
        FamilyCase{"Farm20", 20, &Make<FarmWorld>, {"level02.scn"}, {1327, 88, 89}},
        FamilyCase{"Country23", 23, &Make<CountryWorld>, {"level04.scn"}, {1328, 88, 89}},
        FamilyCase{"Hulgar29", 29, &Make<BossHulgarWorld>, {"boss_hulgar3.scn"}, {20, 21, 89}},
        FamilyCase{"TrainingWithItsBackRoom", 37, &Make<TrainingWorld>, {"train_sabeth.scn", "train_fbg.scn"}, {89}},
        FamilyCase{"Streets33", 33, &Make<CStreetsWorld>, {"level08.scn"}, {1329, 88, 89}},
        FamilyCase{"StreetsKnight", 36, &Make<CStreetsWorld>, {"boss_knight.scn"}, {22, 21, 88, 89}},
        FamilyCase{"Rooftops40", 40, &Make<RooftopsWorld>, {"level11.scn"}, {1330, 88, 89}},
        FamilyCase{"Gorvald", 44, &Make<BossGorvaldWorld>, {"gorvald_boss.scn"}, {19, 21, 89}},
        FamilyCase{"CastleWithItsTunnels", 50, &Make<CastleWorld>, {"level14.scn", "level14_tunnels.scn"},
                   {1331, 88, 89, 1710}},
        FamilyCase{"CastleDravien", 52, &Make<CastleWorld>, {"boss_dravien.scn"}, {23, 21, 88, 89, 1710}},
        FamilyCase{"GymPreloadsNoSound", 13, &Make<GymWorld>, {"gym_coins.scn"}, {}}),
    [](const testing::TestParamInfo<FamilyCase>& info) { return std::string(info.param.name); });

// A state without a row gives null, as 49 does, so the loop asserts the row before reading through
// it.
TEST(FamilyTable, NextStatesFollowTheStoryWithItsSkips) {
  EXPECT_EQ(FindWorldFamilyRow(21)->nextState, 22u);  // the chapter video
  EXPECT_EQ(FindWorldFamilyRow(40)->nextState, 41u);
  EXPECT_EQ(FindWorldFamilyRow(42)->nextState, 44u);  // the balloon level goes straight to Gorvald
  EXPECT_EQ(FindWorldFamilyRow(44)->nextState, 45u);
  EXPECT_EQ(FindWorldFamilyRow(49), nullptr);        // a video between the castle levels
  for (std::uint32_t state = 10; state <= 17; ++state) {
    ASSERT_NE(FindWorldFamilyRow(state), nullptr);
    EXPECT_EQ(FindWorldFamilyRow(state)->nextState, 0u) << state;  // back to the title
    // rfind from position 0 can match just at the start, which makes this a prefix test.
    EXPECT_EQ(std::string(FindWorldFamilyRow(state)->scene).rfind("gym_", 0), 0u) << state;
    EXPECT_EQ(FindWorldFamilyRow(state)->music, 1327);
  }
}

// Portrait 0 belongs to a row with a boss maximum, so zero cannot stand for "no boss"; kNoBoss
// does that.
TEST(FamilyTable, BossBarsShownByTheWorld) {
  EXPECT_EQ(FindWorldFamilyRow(28)->bossMaximum, 49152);
  EXPECT_EQ(FindWorldFamilyRow(29)->bossMaximum, 81920);
  EXPECT_EQ(FindWorldFamilyRow(44)->bossMaximum, 1228800);
  EXPECT_EQ(FindWorldFamilyRow(44)->bossPortrait, 0);
  EXPECT_EQ(FindWorldFamilyRow(27)->bossPortrait, kNoBoss);
}

// The check is static and needs the bare number, so no world or flow is set up.
TEST(FollowUpStates, OpeningCutScenesStartTheirOwnMusic) {
  for (std::uint32_t state : {19u, 23u, 27u, 32u, 36u, 39u, 42u, 44u, 48u, 52u})
    EXPECT_FALSE(VeloraWorld::IsFollowUpState(state)) << state;
  for (std::uint32_t state : {10u, 17u, 20u, 28u, 30u, 50u}) EXPECT_TRUE(VeloraWorld::IsFollowUpState(state)) << state;
}

using Fixture = WorldFixture;

// Rooms count from one and are named with two digits, so 1 gives "room01"; the numbers on either
// side of the range give null.
TEST_F(Fixture, StreetRoomsOneToTen) {
  CStreetsWorld world;
  EXPECT_STREQ(world.GetSubSceneName(1), "room01");
  EXPECT_STREQ(world.GetSubSceneName(10), "room10");
  EXPECT_EQ(world.GetSubSceneName(0), nullptr);
  EXPECT_EQ(world.GetSubSceneName(11), nullptr);
}

struct BadIndexCase {
  const char* name;
  std::uint8_t index;
};

class StreetRoomIndex : public WorldFixture, public testing::WithParamInterface<BadIndexCase> {};

TEST_P(StreetRoomIndex, NamingNoRoomIsFatal) {
  CStreetsWorld world;
  // The death runs in a child process, so the test itself goes on. to_string turns the 8-bit index
  // into decimal text, "11" and not a character.
  EXPECT_DEATH(world.StartSubSceneLoad(GetParam().index),
               TestSupport::Literal("Invalid Scene Index " + std::to_string(GetParam().index) + "!"));
}

INSTANTIATE_TEST_SUITE_P(Cases, StreetRoomIndex, testing::Values(BadIndexCase{"Zero", 0}, BadIndexCase{"Eleven", 11}),
                         [](const testing::TestParamInfo<BadIndexCase>& info) { return std::string(info.param.name); });

// Asking for the name is harmless and gives null, while starting the load is fatal. Unlike the
// street rooms, the message carries no index.
TEST_F(Fixture, CastleStateWithoutTunnelsIsFatal) {
  CastleWorld world;  // outside the flow: state 0, no tunnels
  EXPECT_EQ(world.GetSubSceneName(1), nullptr);
  EXPECT_DEATH(world.StartSubSceneLoad(1), TestSupport::Literal("Invalid Scene Index!"));
}

}  // namespace
}  // namespace WorldTest
