/*
 * Checks the timer that animations run on and the state handling of the entity base class. The
 * timer tests set s_now by hand and see the change only after Update; the entity tests log each
 * hook, so that the order of entering and updating a state can be compared as a list.
 */
#include "engine/e2d/tick_timer.h"

#include <gtest/gtest.h>

#include "runtime/base/clock.h"

#include "engine/e2d/entity.h"

namespace {

std::uint32_t s_now = 0;  // milliseconds

class FakeClock : public MonotonicClock {
 public:
  // Widened first: 1000 ms are 10^9 ns, and from 5 s on the product would no longer fit in 32
  // bits.
  std::int64_t NowNanos() override { return std::int64_t{s_now} * 1'000'000; }
};
FakeClock s_fakeClock;

class TimerOnFakeClock : public testing::Test {
 protected:
  void SetUp() override {
    s_now = 1000;
    TickTimer::SetClock(&s_fakeClock);
  }
  void TearDown() override { TickTimer::SetClock(nullptr); }
};

TEST_F(TimerOnFakeClock, NeverStartedReadsZeroAndNotElapsed) {
  TickTimer timer;
  s_now += 5000;
  timer.Update();
  EXPECT_EQ(timer.GetElapsed(TickTimer::kSeconds), 0.0f);
  // Zero seconds would count as elapsed on a running timer that reads 0, so this tells a timer
  // that was never started from one just started.
  EXPECT_FALSE(timer.HasElapsed(0.0f, TickTimer::kSeconds));
}

TEST_F(TimerOnFakeClock, TimeCountsOnlyThroughUpdate) {
  TickTimer timer;
  timer.Start();
  s_now += 1500;
  EXPECT_EQ(timer.GetElapsed(TickTimer::kMilliseconds), 0.0f);
  timer.Update();
  EXPECT_EQ(timer.GetElapsed(TickTimer::kMilliseconds), 1500.0f);
  EXPECT_EQ(timer.GetElapsed(TickTimer::kMillisecondsToo), 1500.0f);
  EXPECT_FLOAT_EQ(timer.GetElapsed(TickTimer::kSeconds), 1.5f);
  EXPECT_FLOAT_EQ(timer.GetElapsed(TickTimer::kSecondsToo), 1.5f);
  // A unit the timer does not know reads as 0 even though 1500 ms have been counted.
  EXPECT_EQ(timer.GetElapsed(7), 0.0f);
  EXPECT_TRUE(timer.HasElapsed(1.5f, TickTimer::kSecondsToo));
  EXPECT_FALSE(timer.HasElapsed(1.6f, TickTimer::kSecondsToo));
}

TEST_F(TimerOnFakeClock, StartResetsAndAWrappingTickCountStillCountsForward) {
  TickTimer timer;
  timer.Start();
  s_now += 300;
  timer.Update();
  s_now = 0xFFFFFF00u;
  timer.Start();
  // 0xFFFFFF00 + 0x200 leaves 0x100, and the unsigned difference 0x100 - 0xFFFFFF00 is again
  // 0x200, or 512 ms. The 300 ms counted before the second Start must not be included.
  s_now += 0x200;  // wraps past 2^32
  timer.Update();
  EXPECT_EQ(timer.GetElapsed(TickTimer::kMilliseconds), 512.0f);
}

TEST(SystemClock, IsMonotonic) {
  const std::uint32_t a = TickTimer::Now();
  const std::uint32_t b = TickTimer::Now();
  // Had the clock gone back, the unsigned difference would be close to 2^32 and fail; a wrap
  // between the two reads still gives a small one.
  EXPECT_LE(static_cast<std::uint32_t>(b - a), 1000u);
}

// Logs each hook with the states it sees.
class LoggingEntity : public E2d::Entity {
 public:
  void InitState() override { log.push_back("init " + std::to_string(m_currentState) + "->" + std::to_string(m_nextState)); }
  void UpdateState() override { log.push_back("update " + std::to_string(m_currentState) + " " + std::to_string(m_framesInState)); }
  std::vector<std::string> log;
};

TEST(E2dEntity, FirstTickEntersStateOneAndCallsInitStateOnce) {
  LoggingEntity e;
  e.Tick();
  e.Tick();
  // InitState runs while the old state is still current. The frame count is raised after
  // UpdateState, so the updates see 0 and 1 while two ticks leave it at 2.
  EXPECT_EQ(e.log, (std::vector<std::string>{"init 0->1", "update 1 0", "update 1 1"}));
  EXPECT_EQ(e.GetCurrentState(), 1);
  EXPECT_EQ(e.GetFramesInState(), 2u);
}

TEST(E2dEntity, ForcedReEnterRunsInitStateForTheSameState) {
  LoggingEntity e;
  e.Tick();
  // Asking for the current state without force changes nothing, so the count goes on to 1; with
  // force the state is entered again and the count restarts at 0.
  e.SetState(1, 0);
  e.Tick();
  e.SetState(1, 1);
  e.Tick();
  e.SetState(4, 0);
  e.Tick();
  EXPECT_EQ(e.log, (std::vector<std::string>{"init 0->1", "update 1 0", "update 1 1", "init 1->1", "update 1 0",
                                             "init 1->4", "update 4 0"}));
}

TEST(E2dEntity, FlagsScaleAndRotation) {
  E2d::Entity e;
  EXPECT_EQ(e.GetScale(), Vec2(1.0f, 1.0f));
  e.SetFlag(E2d::Entity::kMirrorX | E2d::Entity::kHidden, true);
  e.SetFlag(E2d::Entity::kMirrorX, false);
  EXPECT_FALSE(e.IsFlagSet(E2d::Entity::kMirrorX));
  EXPECT_TRUE(e.IsFlagSet(E2d::Entity::kHidden));
  e.SetRotation(0.5f);
  EXPECT_EQ(e.GetAngle(), 0.5f);
  EXPECT_EQ(e.GetRotation(), 0.5f);
  e.SetPosition(Vec2(3.0f, 4.0f));
  *e.GetPositionRef() -= Vec2(1.0f, 1.0f);
  EXPECT_EQ(e.GetPosition(), Vec2(2.0f, 3.0f));
  // One equal component must not be enough for two vectors to compare equal.
  EXPECT_NE(e.GetPosition(), Vec2(2.0f, 4.0f));
  Vec2 sum;
  Vec2::Add(Vec2(1.0f, 2.0f), Vec2(10.0f, 20.0f), sum);
  EXPECT_EQ(sum, Vec2(11.0f, 22.0f));
}

}  // namespace
