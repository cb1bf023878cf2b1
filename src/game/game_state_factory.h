// The table from game-state numbers to state classes. It sits in the composition
// root, above every library that has a state class, so the runtime never links
// the game's states; RunGameMain is handed MakeGameState.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/flow/game_state.h"

namespace Game {

// Builds the state of a valid number (the flow has already refused 1, 6, 9 and 61
// and above). A number whose class is not part of the program yet is fatal, naming
// the number and its marker.
State* MakeGameState(std::uint32_t number);
// True for the numbers MakeGameState has a class for.
bool CanMakeGameState(std::uint32_t number);
// The numbers the debug screen lists: CanMakeGameState less the front-end stand-ins.
bool IsOfferedOnDebugScreen(std::uint32_t number);
// The scene files of every world state the table builds: each must be in the sample set.
std::vector<std::string> PlayableSceneFileNames();

// Makes MakeGameState the flow's factory (tests that drive the flow themselves).
void InstallGameStates();

// The next debug screen made opens its view of that index at once (-1: none).
void OpenDebugViewOnNextScreen(int index);

}  // namespace Game
