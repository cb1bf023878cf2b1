#include "game/game_state_factory.h"

#include "gameplay/hud/lives_counter.h"
#include "gameplay/world/gym_world.h"
#include "gameplay/world/world_family_table.h"
#include "runtime/base/assert.h"
#include "runtime/debug/debug_screen.h"
#include "runtime/flow/game_flow.h"
#include "runtime/save/eeprom_data.h"
#include "runtime/video/velora_video_player.h"

namespace Game {

namespace {

[[noreturn]] State* NotBuiltYet(std::uint32_t number) {
  Debug::AssertFail("0", __FILE__, __LINE__, "game state %u (\"%s\") has no state class in this program yet", number,
                    GetMarkerName(static_cast<int>(number)));
}

template <typename StateClass>
State* Make() {
  return new StateClass;
}

int s_viewOnNextScreen = -1;


// The debug screen offers exactly the states that play. A level started from it has
// three lives, as after the file select.
State* MakeDebugScreen() {
  Lives::Reset();
  auto* screen = new DebugScreen(&IsOfferedOnDebugScreen);
  if (s_viewOnNextScreen >= 0) screen->OpenView(static_cast<std::size_t>(s_viewOnNextScreen));
  s_viewOnNextScreen = -1;
  return screen;
}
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
//   19-21 FarmWorld, 23-25 CountryWorld, 27-29 BossHulgarWorld,
//     30/37/45 TrainingWorld, 32-34/36 CStreetsWorld, 39/40/42 RooftopsWorld,
//     44 BossGorvaldWorld, 48/50-52 CastleWorld (level worlds).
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
    {22, &Make<VeloraVideoPlayer>},
    {26, &Make<VeloraVideoPlayer>},
    {31, &Make<VeloraVideoPlayer>},
    {35, &Make<VeloraVideoPlayer>},
    {38, &Make<VeloraVideoPlayer>},
    {41, &Make<VeloraVideoPlayer>},
    {43, &Make<VeloraVideoPlayer>},
    {46, &Make<VeloraVideoPlayer>},
    {47, &Make<VeloraVideoPlayer>},
    {49, &Make<VeloraVideoPlayer>},
    {53, &Make<VeloraVideoPlayer>},
    {54, &Make<VeloraVideoPlayer>},
    {56, &SaveThenDebugScreen},
    {57, &ClearThenDebugScreen},
    {58, &UnlockThenDebugScreen},
    {55, &MakeDebugScreen, true},
    {59, &MakeDebugScreen, true},
    {60, &MakeDebugScreen, true},
};

const StateEntry* Find(std::uint32_t number) {
  for (const StateEntry& entry : kStates)
    if (entry.number == number) return &entry;
  return nullptr;
}

}  // namespace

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

State* MakeGameState(std::uint32_t number) {
  const StateEntry* entry = Find(number);
  if (entry == nullptr) NotBuiltYet(number);
  return entry->make();
}

bool CanMakeGameState(std::uint32_t number) { return Find(number) != nullptr; }

void InstallGameStates() { SetStateFactory(&MakeGameState); }

void OpenDebugViewOnNextScreen(int index) { s_viewOnNextScreen = index; }

}  // namespace Game
