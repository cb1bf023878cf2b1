/*
 * Steps the girl's frame-counting helpers on their own, with no level, input or sound behind them.
 * Each is advanced by hand, one call per simulated frame, and the tests pin the exact call on
 * which its answer or effect changes. Start, Stop, Reset and Disable act between those calls, so
 * their order decides the result.
 */
#include "gameplay/characters/girl_timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/k2d/entity.h"

namespace {

TEST(InvulnerabilityTimer, RunsItsFramesThenAnswersFalse) {
  InvulnerabilityTimer timer;
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_FALSE(timer.Tick());
  timer.Start();
  int ticks = 0;
  while (timer.Tick()) ++ticks;
  EXPECT_EQ(ticks, 319);
  EXPECT_FALSE(timer.IsRunning());
  timer.Start();
  timer.Stop();
  EXPECT_FALSE(timer.Tick());
}

TEST(BlinkEffect, HidesTheOwnerOneFrameInFourAndStopShowsIt) {
  K2d::Entity owner(nullptr);
  BlinkEffect blink(owner);
  std::vector<int> alphas;
  blink.Start();
  for (int frame = 0; frame < 8; ++frame) {
    blink.Step();
    alphas.push_back(owner.GetAlpha());
  }
  EXPECT_EQ(alphas, (std::vector<int>{0, 31, 31, 31, 0, 31, 31, 31}));
  blink.Step();  // hidden again
  EXPECT_EQ(owner.GetAlpha(), 0);
  // The ninth step has just hidden the owner, so Stop itself must restore the alpha.
  blink.Stop();
  EXPECT_EQ(owner.GetAlpha(), 31);
  // Stopped, the phase still turns but the owner stays visible.
  for (int frame = 0; frame < 4; ++frame) {
    blink.Step();
    EXPECT_EQ(owner.GetAlpha(), 31);
  }
}

TEST(ComboTimer, FiresAfterSixtyFramesAndStaysFired) {
  ComboTimer timer;
  EXPECT_FALSE(timer.Tick());  // never started
  timer.Start();
  // Sixty ticks answer false and the 61st true; the answer then stays true until Start.
  for (int frame = 0; frame < 60; ++frame) EXPECT_FALSE(timer.Tick()) << frame;
  EXPECT_TRUE(timer.Tick());
  EXPECT_TRUE(timer.Tick());
  timer.Start();
  EXPECT_FALSE(timer.Tick());
}

struct CounterCase {
  const char* name;
  std::int32_t constructed;
  std::int32_t resetTo;  // -1 keeps the limit
  int notDoneSteps;      // steps answering false before the first true
};

class FrameCounterSteps : public testing::TestWithParam<CounterCase> {};

TEST_P(FrameCounterSteps, AreNotDoneForLimitPlusOneSteps) {
  const CounterCase& c = GetParam();
  FrameCounter counter(c.constructed);
  // A step taken before Reset shows that Reset clears the count: with limit 5, a count carried
  // over would leave 5 false answers, not 6.
  counter.Step();
  counter.Reset(c.resetTo);
  int steps = 0;
  while (!counter.Step() && steps < 100) ++steps;
  EXPECT_EQ(steps, c.notDoneSteps);
  EXPECT_TRUE(counter.Step());
}

// A limit of 20 gives 21 false answers. Resetting to 0 or -1 keeps the old limit; 9 replaces it.
INSTANTIATE_TEST_SUITE_P(Limits, FrameCounterSteps,
                         testing::Values(CounterCase{"ZeroLimit", 0, -1, 1}, CounterCase{"HazardWait", 20, -1, 21},
                                         CounterCase{"KeptByMinusOne", 5, -1, 6}, CounterCase{"ZeroKeepsIt", 5, 0, 6},
                                         CounterCase{"ReplacedByReset", 5, 9, 10}),
                         [](const testing::TestParamInfo<CounterCase>& info) { return std::string(info.param.name); });

TEST(FrameCounter, DisabledIsAlwaysDoneAndKeepsItsCount) {
  FrameCounter counter(5);
  counter.Step();
  counter.Disable();
  EXPECT_TRUE(counter.Step());
  // The step made while disabled answers true but is not counted.
  EXPECT_EQ(counter.GetCount(), 1);
  counter.Enable();
  EXPECT_FALSE(counter.Step());
  EXPECT_EQ(counter.GetCount(), 2);
}

}  // namespace
