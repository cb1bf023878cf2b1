// The game flow: a stack of game-state numbers, one change at a time, each run
// through the global 30-frame screen fade; the new state is built at the top of a
// frame after the old one is deleted and unreferenced files are flushed.
// Game thread only.
#pragma once

#include <cstdint>

#include "runtime/flow/game_state.h"

enum FlowChangeType : int {
  kFlowInvalid = -1,
  kFlowReset = 0,
  kFlowReplace = 1,
  kFlowPush = 2,
  kFlowPop = 3,
  kFlowRestart = 4,  // and above: no stack change, builds the given number
};

inline constexpr std::uint32_t kFlowNone = 0xFFFFFFFFu;
inline constexpr int kFlowFadeFrames = 30;
inline constexpr int kMarkerCount = 61;  // game-state numbers 0..60

// Frames the current state has been updated, over every state (a frame clock for
// game objects).
extern std::uint32_t g_stateFrameCount;
// Set by the factory for states 3, 5, 7 and 8, and by the credits routes; read by
// the word-bubble dialog.
extern std::uint8_t g_sharedSceneByte;

void RequestFlowChange(int changeType, bool deferred, std::uint32_t stateNumber);
bool IsFlowChangeInProgress();
std::uint32_t GetCurrentStateNumber();
std::uint32_t GetPreviousStateNumber();

// Once per frame (main loop): focus keys, sound pause, pending build, fade, the
// current state's update and the fade's draw.
void UpdateGameFlow();

// Builds the state for the requested number through the installed factory.
Game::State* CreateGameState();
// Deletes the current state, flushes unreferenced files and builds the number the
// last change asked for.
void BuildRequestedState(std::uint32_t pendingNumber);

const char* GetMarkerName(int flowIndex);

namespace Game {

// The state stack itself (RequestFlowChange is the way in for game code).
void ResetFlowStack(std::uint32_t number);
void ReplaceTopState(std::uint32_t number);
void PushState(std::uint32_t number);
// Answers the new top's number (0..255), or kFlowNone when the stack became empty.
std::uint32_t PopState();
void ActivateTopState();

// The table behind CreateGameState: answers a new state for a number the flow
// accepts. The program installs the real one; tests install their own.
using StateFactory = State* (*)(std::uint32_t number);
void SetStateFactory(StateFactory factory);

// The flow's copy of the active flag; InitGame sets it to 1.
void SetFlowActive(bool active);

Game::State* GetCurrentState();
// Entries of the state stack, bottom first (for tests and the debug screens).
int GetFlowStackDepth();
int GetFlowStackEntry(int index);

// Puts every flow variable back to its value at program load, deleting the current
// state (tests run many flows in one process).
void ResetGameFlowForTest();

}  // namespace Game
