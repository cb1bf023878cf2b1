// Drives the game flow frame by frame with test states built by a test factory, and
// the global fade of the fixture's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/base/app_flags.h"
#include "runtime/flow/game_flow.h"
#include "runtime/flow/transition_fade.h"
#include "runtime/gamesound/game_sound.h"

namespace FlowTest {

// What happened to the test states, in order: "new 2", "update 2", "delete 2".
inline std::vector<std::string>& Log() {
  static std::vector<std::string> s_log;
  return s_log;
}

// Run by a state of that number in its update (once per frame) or constructor.
inline std::map<std::uint32_t, std::function<void()>>& OnUpdate() {
  static std::map<std::uint32_t, std::function<void()>> s_actions;
  return s_actions;
}
inline std::map<std::uint32_t, std::function<void()>>& OnConstruct() {
  static std::map<std::uint32_t, std::function<void()>> s_actions;
  return s_actions;
}

class TestState final : public Game::State {
 public:
  explicit TestState(std::uint32_t number) : m_number(number) {
    Log().push_back("new " + std::to_string(number));
    if (auto it = OnConstruct().find(number); it != OnConstruct().end()) it->second();
  }
  ~TestState() override { Log().push_back("delete " + std::to_string(m_number)); }
  void Update() override {
    Log().push_back("update " + std::to_string(m_number));
    if (auto it = OnUpdate().find(m_number); it != OnUpdate().end()) it->second();
  }
  std::uint32_t Number() const { return m_number; }

 private:
  std::uint32_t m_number;
};

inline Game::State* MakeTestState(std::uint32_t number) { return new TestState(number); }

class FlowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Game::ResetGameFlowForTest();
    // Every build renews the sound preload list; start each test without one.
    GameSound::Shutdown();
    Log().clear();
    OnUpdate().clear();
    OnConstruct().clear();
    g_pScreenFade = &m_fade;
    g_appActive = 1;
    Game::SetStateFactory(&MakeTestState);
    Game::SetFlowActive(true);
  }
  void TearDown() override {
    Game::ResetGameFlowForTest();
    GameSound::Shutdown();
    g_pScreenFade = nullptr;
    g_appActive = 1;
    OnUpdate().clear();
    OnConstruct().clear();
  }

  // One frame of the flow; answers what the states did in it.
  std::vector<std::string> Frame() {
    Log().clear();
    UpdateGameFlow();
    return Log();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) UpdateGameFlow();
    Log().clear();
  }

  // Builds the first state the way start-up does and runs its fade in.
  void StartWith(std::uint32_t number) {
    RequestFlowChange(kFlowReset, false, number);
    Frames(kFlowFadeFrames);
    ASSERT_FALSE(IsFlowChangeInProgress());
  }

  std::uint32_t CurrentTestNumber() const {
    auto* state = dynamic_cast<TestState*>(Game::GetCurrentState());
    return state != nullptr ? state->Number() : kFlowNone;
  }

  std::vector<int> Stack() const {
    std::vector<int> out;
    for (int i = 0; i < Game::GetFlowStackDepth(); ++i) out.push_back(Game::GetFlowStackEntry(i));
    return out;
  }

  WiiTransitionFade m_fade;
};

using Events = std::vector<std::string>;

}  // namespace FlowTest
