/*
 * Turns game-state numbers into new state objects through one table, kStates. Building a state,
 * asking whether it can be built and asking whether the debug screen offers it all go through
 * Find, so their answers cannot drift apart. Several numbers lead to the debug screen, some after
 * changing the save data first. The only state kept between calls is s_viewOnNextScreen, which
 * OpenDebugViewOnNextScreen sets and the next MakeDebugScreen uses up.
 */
#include "game/game_state_factory.h"

#include "gameplay/hud/lives_counter.h"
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
#include "runtime/base/assert.h"
#include "runtime/debug/debug_screen.h"
#include "runtime/flow/game_flow.h"
#include "runtime/save/eeprom_data.h"
#include "runtime/video/velora_video_player.h"

namespace Game {

namespace {

// MakeGameState depends on this never returning, because it uses the table entry straight after
// the null check.
[[noreturn]] State* NotBuiltYet(std::uint32_t number) {
  Debug::AssertFail("0", __FILE__, __LINE__, "game state %u (\"%s\") has no state class in this program yet", number,
                    GetMarkerName(static_cast<int>(number)));
}

// Gives every class the same plain function type for the table. The constructor gets no number, so
// a class listed under several numbers, such as GymWorld for 10 to 17, is built identically for
// each.
template <typename StateClass>
State* Make() {
  return new StateClass;
}

// A view index, or -1 for none.
int s_viewOnNextScreen = -1;

// The debug screen offers exactly the states that play. A level started from it has
// three lives, as after the file select.
State* MakeDebugScreen() {
  Lives::Reset();
  auto* screen = new DebugScreen(&IsOfferedOnDebugScreen);
  // The sign is tested before the cast, as -1 would become a huge index. The request is then
  // dropped, so it opens a view on one screen only.
  if (s_viewOnNextScreen >= 0) screen->OpenView(static_cast<std::size_t>(s_viewOnNextScreen));
  s_viewOnNextScreen = -1;
  return screen;
}
// The save is written while the state is being made, before the screen exists; the two functions
// below change the save data at the same point.
State* SaveThenDebugScreen() {
  EepromData::Commit();
  return MakeDebugScreen();
}
State* ClearThenDebugScreen() {
  EepromData::ClearAll();
  return MakeDebugScreen();
}
State* UnlockThenDebugScreen() {
  EepromData::FillAll();
  return MakeDebugScreen();
}

struct StateEntry {
  std::uint32_t number;
  State* (*make)();
  // Front-end states a world or video asks for build the debug screen until the menus
  // land; the screen does not offer them.
  bool standIn = false;
};

// One line per number. Still to come:
//   2-5, 7, 8, 55: MenuSystem hosting MenuLegalLogo, WiiMenuTitle, WiiMenuFileSelect,
//     WiiMenuStorybooks, WiiMenuCinema, WiiMenuImages, WiiMenuCredits (front end and menus).
//   59, 60: MenuSystem hosting MenuSave with the pending save-check status (menus).
constexpr StateEntry kStates[] = {
    {0, &MakeDebugScreen},
    {3, &MakeDebugScreen, true},
    {5, &MakeDebugScreen, true},
    {7, &MakeDebugScreen, true},
    {10, &Make<GymWorld>},
    {11, &Make<GymWorld>},
    {12, &Make<GymWorld>},
    {13, &Make<GymWorld>},
    {14, &Make<GymWorld>},
    {15, &Make<GymWorld>},
    {16, &Make<GymWorld>},
    {17, &Make<GymWorld>},
    {18, &Make<VeloraVideoPlayer>},
    {19, &Make<FarmWorld>},
    {20, &Make<FarmWorld>},
    {21, &Make<FarmWorld>},
    {22, &Make<VeloraVideoPlayer>},
    {23, &Make<CountryWorld>},
    {24, &Make<CountryWorld>},
    {25, &Make<CountryWorld>},
    {26, &Make<VeloraVideoPlayer>},
    {27, &Make<BossHulgarWorld>},
    {28, &Make<BossHulgarWorld>},
    {29, &Make<BossHulgarWorld>},
    {30, &Make<TrainingWorld>},
    {31, &Make<VeloraVideoPlayer>},
    {32, &Make<CStreetsWorld>},
    {33, &Make<CStreetsWorld>},
    {34, &Make<CStreetsWorld>},
    {35, &Make<VeloraVideoPlayer>},
    {36, &Make<CStreetsWorld>},
    {37, &Make<TrainingWorld>},
    {38, &Make<VeloraVideoPlayer>},
    {39, &Make<RooftopsWorld>},
    {40, &Make<RooftopsWorld>},
    {41, &Make<VeloraVideoPlayer>},
    {42, &Make<RooftopsWorld>},
    {43, &Make<VeloraVideoPlayer>},
    {44, &Make<BossGorvaldWorld>},
    {45, &Make<TrainingWorld>},
    {46, &Make<VeloraVideoPlayer>},
    {47, &Make<VeloraVideoPlayer>},
    {48, &Make<CastleWorld>},
    {49, &Make<VeloraVideoPlayer>},
    {50, &Make<CastleWorld>},
    {51, &Make<CastleWorld>},
    {52, &Make<CastleWorld>},
    {53, &Make<VeloraVideoPlayer>},
    {54, &Make<VeloraVideoPlayer>},
    {55, &MakeDebugScreen, true},
    {56, &SaveThenDebugScreen},
    {57, &ClearThenDebugScreen},
    {58, &UnlockThenDebugScreen},
    {59, &MakeDebugScreen, true},
    {60, &MakeDebugScreen, true},
};

// Searches by number because the table has gaps and a number is not its index: 10 sits at index 4.
// The first match wins, and the pointer stays valid for the life of the program.
const StateEntry* Find(std::uint32_t number) {
  for (const StateEntry& entry : kStates)
    if (entry.number == number) return &entry;
  return nullptr;
}

}  // namespace

// Walks the world family rows and keeps those whose state is offered. A row gives one name, or two
// when it has a second scene; a scene shared by several rows appears once for each of them.
std::vector<std::string> PlayableSceneFileNames() {
  std::vector<std::string> names;
  std::uint32_t count = 0;
  const WorldFamilyRow* rows = GetWorldFamilyRows(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!IsOfferedOnDebugScreen(rows[i].state)) continue;
    names.push_back(std::string(rows[i].scene) + ".scn");
    if (rows[i].secondScene != nullptr) names.push_back(std::string(rows[i].secondScene) + ".scn");
  }
  return names;
}

bool IsOfferedOnDebugScreen(std::uint32_t number) {
  const StateEntry* entry = Find(number);
  return entry != nullptr && !entry->standIn;
}

// Each call builds a new object, and for 56 to 58 also changes the save data, so it must not be
// called just to test a number; CanMakeGameState does that.
State* MakeGameState(std::uint32_t number) {
  const StateEntry* entry = Find(number);
  if (entry == nullptr) NotBuiltYet(number);
  return entry->make();
}

bool CanMakeGameState(std::uint32_t number) { return Find(number) != nullptr; }

void InstallGameStates() { SetStateFactory(&MakeGameState); }

// A later call replaces a request no screen has used yet, and -1 withdraws it.
void OpenDebugViewOnNextScreen(int index) { s_viewOnNextScreen = index; }

}  // namespace Game
