/*
 * Plays short command lists on a clock that moves only when a test moves it, and checks which
 * frame shows, when it changes and where the walk through the entries stops. A positive first
 * value shows a frame for that many seconds; a negative one is a code: -1 ends, -2 restarts, -9
 * raises an event, -10 jumps to the entry in its argument. The fake clock must be installed before
 * an anim ticks, since Run moves s_now and the anim's timer reads it through that clock.
 */
#include <gtest/gtest.h>

#include "runtime/base/clock.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/e2d/entity_anim.h"
#include "support/death.h"

namespace {

using E2d::AnimCommand;
using E2d::AnimSpec;

std::uint32_t s_now = 0;  // milliseconds

class FakeClock : public MonotonicClock {
 public:
  // Widened before the multiplication: the 50'000 ms set by SetUp are already 50'000'000'000 ns,
  // more than 32 bits hold.
  std::int64_t NowNanos() override { return std::int64_t{s_now} * 1'000'000; }
};
FakeClock s_fakeClock;

// Plays sequences without a file: frames are only recorded.
class ScriptedAnim : public E2d::EntityAnim {
 public:
  void SetAnim(const char* fileName) override { files.push_back(fileName); }
  std::uint16_t GetNumFrames() const override { return 16; }
  // Needs no bank, so it takes any number; framesSet also counts a frame that is set again to the
  // same value.
  void SetFrame(std::uint16_t f) override {
    m_currentFrame = f;
    ++framesSet;
  }
  void InitState() override { ++initStates; }
  std::vector<std::string> files;
  int framesSet = 0;
  int initStates = 0;
};

// N comes from the array itself, so the count cannot disagree with it. The spec only points at the
// commands, so the array has to outlive it.
template <std::size_t N>
AnimSpec Spec(const AnimCommand (&commands)[N]) {
  AnimSpec spec{};
  std::snprintf(spec.fileName, sizeof spec.fileName, "%s", "menu_star.anb");
  spec.commands = commands;
  spec.commandCount = N;
  return spec;
}

class Sequence : public testing::Test {
 protected:
  void SetUp() override {
    s_now = 50'000;
    TickTimer::SetClock(&s_fakeClock);
  }
  // SetClock acts on the class, not on one timer, so without this the fake clock would stay in use
  // for later tests.
  void TearDown() override { TickTimer::SetClock(nullptr); }

  // Ticks with the clock moving msPerTick before each tick; the frame after each.
  std::vector<int> Run(ScriptedAnim& anim, int ticks, std::uint32_t msPerTick) {
    std::vector<int> frames;
    for (int t = 0; t < ticks; ++t) {
      // The tick comes first and the clock moves after it, so frames[i] is what shows i *
      // msPerTick after the first tick.
      anim.Tick();
      frames.push_back(anim.GetCurrentFrameNum());
      s_now += msPerTick;
    }
    return frames;
  }
};

const AnimCommand kAlternate[] = {{0.5f, 0}, {0.5f, 1}, {-2.0f, 0}};

// The timer counts up to the end of the previous tick, so an entry lasts its
// time rounded up to whole ticks, plus the tick that reads it.
TEST_F(Sequence, HalfSecondFramesAlternateWhateverTheTickRate) {
  const AnimSpec spec = Spec(kAlternate);
  for (std::uint32_t ms : {10u, 16u, 33u}) {
    ScriptedAnim anim;
    anim.SetSequence(&spec, false);
    const auto frames = Run(anim, static_cast<int>(3000 / ms), ms);
    std::vector<std::uint32_t> changes;  // ms since the first tick
    for (size_t t = 1; t < frames.size(); ++t) {
      if (frames[t] != frames[t - 1]) {
        ASSERT_EQ(frames[t], 1 - frames[t - 1]);
        changes.push_back(static_cast<std::uint32_t>(t * ms));
      }
    }
    ASSERT_GE(changes.size(), 4u) << ms << " ms a tick";
    std::uint32_t last = 0;
    // At 16 ms an entry takes 500 / 16 rounded up, 32 ticks, plus one: 528 ms, under the limit of
    // 532. At 10 ms it takes 51 ticks, 510 ms, so a restart that used up a tick of its own would
    // reach 520 and fail.
    for (std::uint32_t at : changes) {
      EXPECT_GE(at - last, 500u) << ms << " ms a tick";
      EXPECT_LT(at - last, 500u + 2 * ms) << ms << " ms a tick";
      last = at;
    }
  }
}

const AnimCommand kEnds[] = {{0.1f, 2}, {0.1f, 5}, {-1.0f, 0}};

TEST_F(Sequence, EndKeepsTheLastFrame) {
  const AnimSpec spec = Spec(kEnds);
  ScriptedAnim anim;
  anim.SetSequence(&spec, false);
  // Each entry takes 6 ticks here, so frame 5 comes at tick 6 and the end at tick 12; the
  // remaining ticks must leave index and frame alone.
  const auto frames = Run(anim, 40, 20);
  EXPECT_EQ(frames.front(), 2);
  EXPECT_EQ(frames[10], 5);
  EXPECT_EQ(frames.back(), 5);
  EXPECT_EQ(anim.GetCommandIndex(), 2);
  EXPECT_EQ(anim.framesSet, 2);
}

const AnimCommand kEvent[] = {{0.1f, 0}, {-9.0f, 3}, {0.1f, 1}, {-1.0f, 0}};

TEST_F(Sequence, EventIsSeenInExactlyOneTick) {
  const AnimSpec spec = Spec(kEvent);
  ScriptedAnim anim;
  anim.SetSequence(&spec, false);
  int seen = 0;
  for (int t = 0; t < 20; ++t) {
    anim.Tick();
    // The first entry takes 100 / 20 + 1 = 6 ticks, so the event is passed at tick 6 and must be
    // gone again at tick 7.
    if (anim.GetEvent() != 0) {
      EXPECT_EQ(anim.GetEvent(), 3);
      EXPECT_EQ(anim.GetCurrentFrameNum(), 1);  // the tick that passes it shows the next entry
      ++seen;
    }
    s_now += 20;
  }
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(anim.GetCurrentFrameNum(), 1);
}

const AnimCommand kJump[] = {{0.1f, 0}, {0.1f, 1}, {-10.0f, 1}};

TEST_F(Sequence, JumpContinuesAtItsArgument) {
  const AnimSpec spec = Spec(kJump);
  ScriptedAnim anim;
  anim.SetSequence(&spec, false);
  // An entry takes 100 / 50 + 1 = 3 ticks, so frame 1 first shows at index 3 and 30 ticks set a
  // frame ten times.
  const auto frames = Run(anim, 30, 50);
  EXPECT_EQ(frames[0], 0);
  EXPECT_EQ(frames[3], 1);
  EXPECT_EQ(frames[29], 1);
  EXPECT_GE(anim.framesSet, 9);  // re-entered frame 1 at every step
}

TEST_F(Sequence, NotAnimatingKeepsTheFrameSetLast) {
  const AnimSpec spec = Spec(kAlternate);
  ScriptedAnim anim;
  anim.SetAnimating(false);
  anim.SetSequence(&spec, false);
  // No entry of the list shows frame 7, so a single step of the sequence would be noticed.
  anim.SetFrame(7);
  EXPECT_EQ(Run(anim, 30, 100).back(), 7);
}

TEST_F(Sequence, SetSequenceOnlyRestartsWhenForcedOrNew) {
  const AnimSpec spec = Spec(kAlternate);
  const AnimSpec other = Spec(kEnds);
  ScriptedAnim anim;
  EXPECT_TRUE(anim.SetSequence(&spec, false));
  Run(anim, 30, 25);
  EXPECT_FALSE(anim.SetSequence(&spec, false));
  // Index -1 means no entry has been read since the start; the refused call must not rewind to it.
  EXPECT_NE(anim.GetCommandIndex(), -1);
  EXPECT_TRUE(anim.SetSequence(&spec, true));
  EXPECT_EQ(anim.GetCommandIndex(), -1);
  EXPECT_TRUE(anim.SetSequenceAndAdvance(&other, false));
  EXPECT_EQ(anim.GetCurrentFrameNum(), 2);
  EXPECT_EQ(anim.files, (std::vector<std::string>{"menu_star.anb", "menu_star.anb", "menu_star.anb"}));
}

TEST_F(Sequence, NoSequenceStopsAdvancingAndBindsNothing) {
  const AnimSpec spec = Spec(kAlternate);
  ScriptedAnim anim;
  anim.SetSequence(&spec, false);
  Run(anim, 3, 10);
  EXPECT_TRUE(anim.SetSequence(nullptr, false));
  const int set = anim.framesSet;
  Run(anim, 100, 10);
  EXPECT_EQ(anim.framesSet, set);
  EXPECT_EQ(anim.files.size(), 1u);
}

TEST_F(Sequence, FirstTickEntersStateOneOnce) {
  ScriptedAnim anim;
  Run(anim, 3, 10);
  EXPECT_EQ(anim.initStates, 1);
  EXPECT_EQ(anim.GetCurrentState(), 1);
}

struct BadList {
  const char* name;
  std::vector<AnimCommand> commands;
  const char* message;
};

class SequenceDeath : public Sequence, public testing::WithParamInterface<BadList> {};

// None of these lists gets to an entry that shows a frame or ends, so the first Tick has to stop
// with a message instead of walking on. OnlyJumps goes 0, 1, 0 and so on; RunsOffTheEnd passes the
// event at entry 0 and steps to entry 1 of a list of one.
TEST_P(SequenceDeath, BoundedWalkNamesTheBank) {
  AnimSpec spec{};
  std::snprintf(spec.fileName, sizeof spec.fileName, "%s", "menu_loop.anb");
  spec.commands = GetParam().commands.data();
  spec.commandCount = static_cast<std::uint32_t>(GetParam().commands.size());
  ScriptedAnim anim;
  anim.SetSequence(&spec, false);
  EXPECT_DEATH(anim.Tick(), TestSupport::Literal(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, SequenceDeath,
    testing::Values(BadList{"OnlyJumps", {{-10.0f, 1}, {-10.0f, 0}}, "sequence of \"menu_loop.anb\" never reaches"},
                    BadList{"RestartOnly", {{-9.0f, 1}, {-2.0f, 0}}, "sequence of \"menu_loop.anb\" never reaches"},
                    BadList{"JumpPastEnd", {{-10.0f, 9}, {0.1f, 0}}, "sequence of \"menu_loop.anb\" goes to entry 9 of 2"},
                    BadList{"RunsOffTheEnd", {{-9.0f, 1}}, "sequence of \"menu_loop.anb\" goes to entry 1 of 1"},
                    BadList{"UnknownCode", {{-3.0f, 1}}, "entry 0 has the unknown code -3"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
