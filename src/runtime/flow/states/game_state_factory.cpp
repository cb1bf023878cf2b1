#include "runtime/flow/states/game_state_factory.h"

#include "runtime/base/assert.h"
#include "runtime/flow/game_flow.h"
#include "runtime/video/velora_video_player.h"

namespace Game {

namespace {

[[noreturn]] State* NotBuiltYet(std::uint32_t number) {
  Debug::AssertFail("0", __FILE__, __LINE__, "game state %u (\"%s\") has no state class in this program yet", number,
                    GetMarkerName(static_cast<int>(number)));
}

}  // namespace

// One line per class: "case N: ... return new Class;". A number without a line stops
// with its number and marker name.
State* MakeGameState(std::uint32_t number) {
  switch (number) {
    // 0: DebugScreen (debug screens).
    // 2-5, 7, 8, 55: MenuSystem hosting MenuLegalLogo, WiiMenuTitle, WiiMenuFileSelect,
    //   WiiMenuStorybooks, WiiMenuCinema, WiiMenuImages, WiiMenuCredits (front end and menus).
    // 10-17 GymWorld, 19-21 FarmWorld, 23-25 CountryWorld, 27-29 BossHulgarWorld,
    //   30/37/45 TrainingWorld, 32-34/36 CStreetsWorld, 39/40/42 RooftopsWorld,
    //   44 BossGorvaldWorld, 48/50-52 CastleWorld (level worlds).
    case 18: return new VeloraVideoPlayer;
    case 22: return new VeloraVideoPlayer;
    case 26: return new VeloraVideoPlayer;
    case 31: return new VeloraVideoPlayer;
    case 35: return new VeloraVideoPlayer;
    case 38: return new VeloraVideoPlayer;
    case 41: return new VeloraVideoPlayer;
    case 43: return new VeloraVideoPlayer;
    case 46: return new VeloraVideoPlayer;
    case 47: return new VeloraVideoPlayer;
    case 49: return new VeloraVideoPlayer;
    case 53: return new VeloraVideoPlayer;
    case 54: return new VeloraVideoPlayer;
    // 56, 57, 58: the save slot is committed, the progress image cleared, or everything
    //   unlocked (saved progress), then DebugScreen (debug screens).
    // 59, 60: MenuSystem hosting MenuSave with the pending save-check status (menus).
    default: return NotBuiltYet(number);
  }
}

void InstallGameStates() { SetStateFactory(&MakeGameState); }

}  // namespace Game
