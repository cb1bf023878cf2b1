// The game thread: every service started and stopped in one fixed order, and the
// frame loop with each step of a frame in one fixed order.
#pragma once

#include <cstdint>

#include "runtime/flow/game_flow.h"

// The game thread's answer when the drawing device cannot start; the process ends
// with it (its low byte, 173, is what the shell sees).
inline constexpr int kRendererFailedCode = 0xDEAD;

// The program's platform bundle.
struct GamePlatform;

namespace Game {

// The next frame is read back before it is presented and handed to the platform's
// screenshot writer. Safe from any thread and from a signal handler.
void RequestScreenshot();

// After the next frame's throttle the game thread prints how many frames it has
// presented and when that throttle ended (benchmarks count real frames so). Safe
// from any thread and from a signal handler.
void RequestFrameCountReport();

// Runs the game thread on the platform it is handed, building states through the
// factory (the composition root hands the program's table).
int RunGameMain(const GamePlatform& platform, StateFactory factory);
void InitGame();
void RunMainLoop();

// Seen before each start-up, frame and shut-down step, with the step's name
// (tests record the order; nothing in the game watches).
using StepObserver = void (*)(const char* step);
void SetStepObserver(StepObserver observer);

}  // namespace Game
