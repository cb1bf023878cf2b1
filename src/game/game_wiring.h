// The composition root: the one place that wires the program. The caller fills the
// platform bundle with its devices (src/main for the real program, a test or a
// headless run with its own); this adds what the game above the runtime brings
// (the state table, the frame hooks) and runs the game thread.
#pragma once

#include "runtime/app/game_platform.h"

namespace Game {

// Fills in the frame hooks of the layers above the runtime and installs their
// other seams (the video's language and display-mode hooks).
void WireGame(GamePlatform& platform);

// WireGame, then RunGameMain with the program's state table. Answers the game
// thread's exit code.
int RunGame(GamePlatform platform);

}  // namespace Game
