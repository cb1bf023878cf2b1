/*
 * Runs changes between game states: a request edits a stack of state numbers, and a later frame
 * deletes the old state and builds the new one. RequestFlowChange records the number and starts a
 * fade; UpdateGameFlow steps that fade and decides when a build is due. A deferred change waits
 * for the fade to black before its build becomes due, while an immediate one is built at the start
 * of the next active update. The stack must be reset before it is pushed, popped or replaced, and
 * a factory must be installed before the first build.
 */
#include "runtime/flow/game_flow.h"

#include <list>

#include "runtime/base/app_flags.h"
#include "runtime/base/assert.h"
#include "runtime/files/file_manager.h"
#include "runtime/flow/frame_hooks.h"
#include "runtime/flow/transition_fade.h"
#include "runtime/gamesound/game_sound.h"
#include "runtime/input/input.h"
#include "runtime/memory/memory.h"
#include "runtime/sound/sound.h"

std::uint32_t g_stateFrameCount = 0;
std::uint8_t g_sharedSceneByte = 0;

namespace {

// Focus keys, as the keyboard reports them.

Game::State* s_currentState = nullptr;
std::uint32_t s_currentNumber = 0;
std::uint32_t s_previousNumber = kFlowNone;
std::uint32_t s_requestedNumber = 0;
std::uint32_t s_pendingBuild = kFlowNone;
// Stays 1 from a request until its last fade has ended, so a deferred change holds it across both
// fades.
std::uint8_t s_busy = 0;
// Set while a deferred change waits for its fade to black; new requests are dropped during that
// time.
std::uint8_t s_deferredPending = 0;
// The active flag as last seen here, kept so that sound is paused or resumed only when the flag
// changes.
std::uint8_t s_activeCopy = 0;
std::uint32_t s_fadeUpdatesPerFrame = 1;
Game::StateFactory s_factory = nullptr;
Game::FrameHooks s_frameHooks;

// Numbers as signed bytes, the tail is the top; the -1 entry at the bottom of a
// reset stack reads back as 255.
std::list<std::int8_t> s_gameflowstack;

void AssertStackNotEmpty(const char* file, int line) {
  if (s_gameflowstack.empty()) Debug::AssertFail("!LIST_EMPTY(&s_gameflowstack, GameFlowStack)", file, line);
}

void PushEntry(std::uint32_t number) { s_gameflowstack.push_back(static_cast<std::int8_t>(number)); }

std::uint32_t TopNumber() { return static_cast<std::uint8_t>(s_gameflowstack.back()); }

void StartScreenFade(std::uint32_t mode) {
  if (g_pScreenFade != nullptr) g_pScreenFade->StartFade(kFlowFadeFrames, mode);
}

bool IsInvalidStateNumber(std::uint32_t number) {
  // The upper bound also catches 255, which PopState answers when it uncovers the -1 entry at the
  // bottom.
  return number == 1 || number == 6 || number == 9 || number >= static_cast<std::uint32_t>(kMarkerCount);
}

// Ctrl+Esc leaves full screen: Escape down now with a Ctrl down or held, or Escape
// held with a Ctrl down now.
bool FocusKeysPressed() {
  const Input::Keyboard* keyboard = Input::GetKeyboard();
  if (keyboard == nullptr) return false;
  const bool ctrlPressed =
      keyboard->IsKeyPressed(Input::kKeyLeftControl) || keyboard->IsKeyPressed(Input::kKeyRightControl);
  const bool ctrlHeld = keyboard->IsKeyHeld(Input::kKeyLeftControl) || keyboard->IsKeyHeld(Input::kKeyRightControl);
  if (keyboard->IsKeyPressed(Input::kKeyEscape) && (ctrlPressed || ctrlHeld)) return true;
  return keyboard->IsKeyHeld(Input::kKeyEscape) && ctrlPressed;
}

}  // namespace

namespace Game {

void ResetFlowStack(std::uint32_t number) {
  s_gameflowstack.clear();
  // A reset to 18 leaves -1, 0, 18: one pop uncovers 0 and a second uncovers the -1.
  PushEntry(kFlowNone);
  PushEntry(0);
  PushEntry(number);
}

void PushState(std::uint32_t number) {
  AssertStackNotEmpty(__FILE__, __LINE__);
  PushEntry(number);
}

std::uint32_t PopState() {
  AssertStackNotEmpty(__FILE__, __LINE__);
  s_gameflowstack.pop_back();
  return s_gameflowstack.empty() ? kFlowNone : TopNumber();
}

void ReplaceTopState(std::uint32_t number) {
  // PushState asserts on an empty stack, so an entry must lie beneath the one replaced;
  // ResetFlowStack leaves two there.
  PopState();
  PushState(number);
}

void ActivateTopState() {
  AssertStackNotEmpty(__FILE__, __LINE__);
  s_pendingBuild = TopNumber();
}

}  // namespace Game

void RequestFlowChange(int changeType, bool deferred, std::uint32_t stateNumber) {
  // The request is dropped whole: neither the stack nor the requested number changes.
  if (s_deferredPending != 0) return;
  if (changeType < 0) Assert(!"invalid change type!");
  s_busy = 1;
  s_deferredPending = deferred ? 1 : 0;
  s_requestedNumber = stateNumber;
  switch (changeType) {
    case kFlowReset: Game::ResetFlowStack(stateNumber); break;
    case kFlowReplace: Game::ReplaceTopState(stateNumber); break;
    case kFlowPush: Game::PushState(stateNumber); break;
    // A pop ignores the caller's number and asks for the uncovered one: with -1, 0, 5, 18 on the
    // stack it requests 5.
    case kFlowPop: s_requestedNumber = Game::PopState(); break;
    default: break;  // restart or jump: the stack stays
  }
  if (!deferred) {
    if (changeType <= kFlowPop) {
      Game::ActivateTopState();
    } else {
      // An immediate restart has no stack entry to activate; build the number asked for.
      s_pendingBuild = s_requestedNumber;
    }
  }
  StartScreenFade(deferred ? kFadeToBlack : kFadeFromBlack);
}

bool IsFlowChangeInProgress() { return s_busy != 0; }
std::uint32_t GetCurrentStateNumber() { return s_currentNumber; }
std::uint32_t GetPreviousStateNumber() { return s_previousNumber; }

Game::State* CreateGameState() {
  // The sprite draw queue's singleton (SpDrawManager) is made here on the first call.
  s_previousNumber = s_currentNumber;
  s_currentNumber = s_requestedNumber;
  const std::uint32_t number = s_currentNumber;
  if (IsInvalidStateNumber(number)) Assert(0, " ERROR:  The game has tried to go to an invalid game-state %u.", number);
  switch (number) {
    // Set before the factory runs, so the new state's constructor can already read it; other
    // numbers leave the byte as it was.
    case 3: g_sharedSceneByte = 3; break;
    case 5: g_sharedSceneByte = 13; break;
    case 7: g_sharedSceneByte = 16; break;
    case 8: g_sharedSceneByte = 37; break;
    default: break;
  }
  Assert(s_factory != nullptr, "no game-state factory is installed");
  Game::State* state = s_factory(number);
  Assert(state != nullptr, "game state %u (\"%s\") has no class", number, GetMarkerName(static_cast<int>(number)));
  return state;
}

// The pending number only says that a build is due: the factory builds the number
// the last change asked for.
void BuildRequestedState(std::uint32_t /*pendingNumber*/) {
  Game::State* old = s_currentState;
  // Cleared before the delete, so GetCurrentState answers null during the old state's destructor
  // and the new state's constructor.
  s_currentState = nullptr;
  if (old != nullptr) {
    delete old;
    // Flushing has to follow the delete, because files the old state still referenced would
    // otherwise stay loaded.
    FileManager::Flush();
    GameSound::ResetPreloadList();
  }
  SetAllocateFromBottom(true);
  s_fadeUpdatesPerFrame = 1;
  s_currentState = CreateGameState();
}

void UpdateGameFlow() {
  if (FocusKeysPressed()) {
    g_appActive = 0;
    RequestDisplayMode(true);
  }

  const std::uint8_t active = g_appActive.load(std::memory_order_relaxed) != 0 ? 1 : 0;
  if (active != s_activeCopy) {
    s_activeCopy = active;
    if (active != 0)
      Sound::ResumeAll(0);
    else
      Sound::PauseAll(0);
  }
  // While the app is inactive nothing below runs, so builds, fades and the frame count all stand
  // still and resume where they stopped.
  if (s_activeCopy == 0) return;

  if (s_pendingBuild != kFlowNone) {
    // Cleared first, so a change a new state asks for while being built is kept.
    const std::uint32_t number = s_pendingBuild;
    s_pendingBuild = kFlowNone;
    BuildRequestedState(number);
  }

  if (g_pScreenFade != nullptr) {
    for (std::uint32_t i = 0; i < s_fadeUpdatesPerFrame; ++i) g_pScreenFade->Update();
  }

  if (s_currentState != nullptr) {
    // Either hook may be null; each is tested on its own.
    if (s_frameHooks.queueBegin != nullptr) s_frameHooks.queueBegin();
    s_currentState->Update();
    ++g_stateFrameCount;
    if (s_frameHooks.queueEnd != nullptr) s_frameHooks.queueEnd();
  }

  if (g_pScreenFade != nullptr) g_pScreenFade->Draw();
  // The debug rectangle overlay draws here when one exists.

  if (s_busy == 0) return;
  // Without a global fade there is nothing to wait for, and the change moves on in the same frame.
  if (g_pScreenFade != nullptr && !g_pScreenFade->IsDone()) return;
  if (s_deferredPending != 0) {
    // If a state's Update asks for a deferred change in frame 0, the 30-step fade reaches black in
    // frame 30 and this branch runs. The build follows at the top of frame 31, and the fade from
    // black ends in frame 60, where s_busy drops to 0.
    s_deferredPending = 0;
    Game::ActivateTopState();
    GameSound::UpdateEffects();
    StartScreenFade(kFadeFromBlack);
  } else {
    s_busy = 0;
  }
}

namespace Game {

void SetStateFactory(StateFactory factory) { s_factory = factory; }
void SetFrameHooks(const FrameHooks& hooks) { s_frameHooks = hooks; }
const FrameHooks& GetFrameHooks() { return s_frameHooks; }
void SetFlowActive(bool active) { s_activeCopy = active ? 1 : 0; }
State* GetCurrentState() { return s_currentState; }
int GetFlowStackDepth() { return static_cast<int>(s_gameflowstack.size()); }
int GetFlowStackEntry(int index) {
  Assert(index >= 0 && index < GetFlowStackDepth());
  auto it = s_gameflowstack.begin();
  std::advance(it, index);
  // Entries come back signed, so the bottom of a reset stack reads as -1 here but as 255 through
  // PopState.
  return *it;
}

// The installed factory and the frame hooks are kept; a test that needs others must set them
// itself.
void ResetGameFlowForTest() {
  delete s_currentState;
  s_currentState = nullptr;
  s_currentNumber = 0;
  s_previousNumber = kFlowNone;
  s_requestedNumber = 0;
  s_pendingBuild = kFlowNone;
  s_busy = 0;
  s_deferredPending = 0;
  s_activeCopy = 0;
  s_fadeUpdatesPerFrame = 1;
  s_gameflowstack.clear();
  g_stateFrameCount = 0;
  g_sharedSceneByte = 0;
}

}  // namespace Game
