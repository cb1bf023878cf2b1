// The game flow at a chosen state number, on a state that does nothing, for tests of
// code that asks the flow which state it runs in. ResetGameFlowForTest undoes it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/flow/game_flow.h"
#include "runtime/flow/game_state.h"

namespace FlowTest {

class PlainState final : public Game::State {
 public:
  void Update() override {}
};

inline Game::State* MakePlainState(std::uint32_t) { return new PlainState; }

// Resets the flow to `number` and runs it until that state is built and its fade is over.
inline void EnterPlainState(std::uint32_t number) {
  Game::SetStateFactory(&MakePlainState);
  Game::SetFlowActive(true);
  RequestFlowChange(kFlowReset, false, number);
  for (int i = 0; i <= 2 * kFlowFadeFrames + 2 && (IsFlowChangeInProgress() || GetCurrentStateNumber() != number);
       ++i) {
    UpdateGameFlow();
  }
  ASSERT_EQ(GetCurrentStateNumber(), number);
}

}  // namespace FlowTest
