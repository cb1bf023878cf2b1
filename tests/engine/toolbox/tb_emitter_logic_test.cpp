/*
 * Drives the particle logic tick by tick without a file or a device and checks births, ageing,
 * fading, shrinking and frame choice. A test builds the pool, unpauses the logic, pins ranges by
 * giving both ends the same value, then calls Update and reads the pool. A birth takes a free
 * slot, and a slot is free again once its particle has outlived its life, faded or shrunk away.
 * Seeding the shared generator makes the random cases repeatable.
 */
#include "engine/toolbox/tb_emitter_logic.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/toolbox/tb_math.h"
#include "runtime/base/random.h"

namespace {

using ToolBox::EmitterLogic;
using ToolBox::Particle;
using ToolBox::ReticleEmitterLogic;

// A particle is already stepped in the tick that bears it, so its age is 1 after that Update. Life
// 0 marks a free slot, whose old age must not be counted.
int Newborn(const EmitterLogic& logic) {
  int n = 0;
  for (int i = 0; i < logic.GetMaxParticles(); ++i)
    if (logic.GetParticles()[i].life != 0 && logic.GetParticles()[i].age == 1) ++n;
  return n;
}

// A running sparkle logic with still particles that live long enough to count.
void Prepare(ReticleEmitterLogic& logic, std::uint16_t max, std::uint8_t frames = 1) {
  // The logic is paused from construction, so without the unpause no Update would emit anything.
  logic.BuildPool(max, frames);
  logic.SetPaused(0);
  logic.SetLifeRange(1000, 1000);
}

struct RateCase {
  const char* name;
  float rate;
  // Expected births for successive ticks; the length also sets how many ticks are run.
  std::vector<int> bornPerTick;
};

class ToolBoxRates : public testing::TestWithParam<RateCase> {};

TEST_P(ToolBoxRates, BornPerTick) {
  Math::SeedRandom(1);
  ReticleEmitterLogic logic;
  // The largest case bears 15 particles and none dies within its few ticks, so the pool of 100
  // never limits the births.
  Prepare(logic, 100);
  logic.SetRate(GetParam().rate);
  std::vector<int> born;
  for (size_t t = 0; t < GetParam().bornPerTick.size(); ++t) {
    logic.Update();
    born.push_back(Newborn(logic));
  }
  EXPECT_EQ(born, GetParam().bornPerTick);
}

// The part of the rate below one is carried over: at 2.5, the first tick bears 2 and keeps 0.5,
// and the second reaches 3.0 and bears 3.
INSTANTIATE_TEST_SUITE_P(Rates, ToolBoxRates,
                         testing::Values(RateCase{"Half", 0.5f, {0, 1, 0, 1, 0, 1}},
                                         RateCase{"TwoAndAHalf", 2.5f, {2, 3, 2, 3, 2, 3}},
                                         RateCase{"One", 1.0f, {1, 1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ToolBoxEmission, FullPoolKeepsOnlyTheFraction) {
  Math::SeedRandom(2);
  ReticleEmitterLogic logic;
  Prepare(logic, 40);
  logic.SetRate(2.5f);
  for (int t = 0; t < 16; ++t) logic.Update();  // 2,3,... fills 40 in 16 ticks
  // Eight pairs of 2 and 3 make exactly 40, and the long life keeps those slots taken for the rest
  // of the test.
  ASSERT_EQ(logic.GetFreeParticles(), 0);
  const float fraction = logic.GetAccumulator();
  EXPECT_LT(fraction, 1.0f);
  for (int t = 0; t < 50; ++t) {
    logic.Update();
    ASSERT_EQ(Newborn(logic), 0);
    // A full pool must not bank the rate, or a burst would follow as soon as slots came free. Even
    // adding 2.5 and keeping the fraction would fail here, as the value would alternate between 0
    // and 0.5.
    ASSERT_EQ(logic.GetAccumulator(), fraction);
  }
}

TEST(ToolBoxEmission, PausedEmitsNothingButParticlesStillMove) {
  ReticleEmitterLogic logic;
  logic.BuildPool(4, 1);
  logic.SetLifeRange(1000, 1000);
  logic.Update();
  EXPECT_TRUE(logic.AllParticlesFree());  // paused from construction
  logic.SetPaused(0);
  logic.Update();
  logic.SetPaused(1);
  logic.Update();
  // With no rate set, the one unpaused tick bears one particle. It ages once in that tick and once
  // more in the paused one, hence age 2.
  EXPECT_EQ(logic.GetFreeParticles(), 3);
  EXPECT_EQ(logic.GetParticles()[0].age, 2);
}

TEST(ToolBoxEmission, CountedModesEnd) {
  ReticleEmitterLogic logic;
  Prepare(logic, 10);
  logic.SetEmissionMode(EmitterLogic::kParticleCount);
  // Here the remainder counts particles: a rate of 3 asks for three, but two are left to give.
  // Emission is then over although both are still alive.
  logic.SetRemaining(2);
  logic.SetRate(3.0f);
  logic.Update();
  EXPECT_EQ(logic.GetFreeParticles(), 8);
  EXPECT_TRUE(logic.IsEmissionOver());
  EXPECT_FALSE(logic.AllParticlesFree());

  ReticleEmitterLogic ticks;
  Prepare(ticks, 10);
  ticks.SetEmissionMode(EmitterLogic::kTickCount);
  // Here the remainder counts ticks: two ticks at the default rate of one bear two particles, and
  // the last two ticks bear none.
  ticks.SetRemaining(2);
  for (int t = 0; t < 4; ++t) ticks.Update();
  EXPECT_EQ(ticks.GetFreeParticles(), 8);
  EXPECT_TRUE(ticks.IsEmissionOver());
}

TEST(ToolBoxParticle, LivesFrom150To199) {
  Math::SeedRandom(8);
  ReticleEmitterLogic logic;
  logic.BuildPool(1, 1);
  // The upper end of the life range is excluded, which leaves 50 possible values. With 5000 draws,
  // about 100 for each, a missing value points to a wrong range.
  logic.SetLifeRange(150, 200);
  std::set<int> lives;
  for (int i = 0; i < 5000; ++i) {
    Particle p;
    logic.InitParticle(p);
    lives.insert(p.life);
  }
  EXPECT_EQ(*lives.begin(), 150);
  EXPECT_EQ(*lives.rbegin(), 199);
  EXPECT_EQ(lives.size(), 50u);
}

struct AlphaCase {
  const char* name;
  std::uint8_t start;
  float speed;
  int ticks;
  int alphaAfter;
};

class ToolBoxAlpha : public testing::TestWithParam<AlphaCase> {};

TEST_P(ToolBoxAlpha, FadesWithItsFraction) {
  ReticleEmitterLogic logic;
  Prepare(logic, 1);
  // One particle in total, so slot 0 keeps the same particle and is not refilled after a death.
  logic.SetEmissionMode(EmitterLogic::kParticleCount);
  logic.SetRemaining(1);
  logic.SetAlphaRange(GetParam().start, GetParam().start);
  logic.SetAlphaSpeedRange(GetParam().speed, GetParam().speed);
  for (int t = 0; t < GetParam().ticks; ++t) logic.Update();
  EXPECT_EQ(logic.GetParticles()[0].alpha, GetParam().alphaAfter);
}

// The shown alpha drops the fraction: 255 goes to 254.5, shown as 254, then 254.0, then 253.5,
// shown as 253. Upwards it is capped: 250, 253, then 255 instead of 256.
INSTANTIATE_TEST_SUITE_P(Speeds, ToolBoxAlpha,
                         testing::Values(AlphaCase{"DownHalfOneTick", 255, -0.5f, 1, 254},
                                         AlphaCase{"DownHalfTwoTicks", 255, -0.5f, 2, 254},
                                         AlphaCase{"DownHalfThreeTicks", 255, -0.5f, 3, 253},
                                         AlphaCase{"DownHalf508Ticks", 255, -0.5f, 508, 1},
                                         AlphaCase{"DownHalf509Ticks", 255, -0.5f, 509, 0},
                                         AlphaCase{"UpHalfTwoTicks", 100, 0.5f, 2, 101},
                                         AlphaCase{"UpHalfTenTicks", 100, 0.5f, 10, 105},
                                         AlphaCase{"UpStopsAt255", 250, 3.0f, 5, 255}),
                         [](const auto& info) { return std::string(info.param.name); });

// Alpha 0 is reached on tick 509 (0.5 left as fraction); the particle goes on tick 510.
TEST(ToolBoxAlpha, FadedParticleIsFreedOnTheNextTick) {
  ReticleEmitterLogic logic;
  Prepare(logic, 1);
  logic.SetEmissionMode(EmitterLogic::kParticleCount);
  logic.SetRemaining(1);
  logic.SetAlphaSpeedRange(-0.5f, -0.5f);
  // The check for a faded particle comes before the step in a tick, so one that reaches 0 keeps
  // its slot until the next Update.
  for (int t = 0; t < 509; ++t) logic.Update();
  EXPECT_FALSE(logic.AllParticlesFree());
  logic.Update();
  EXPECT_TRUE(logic.AllParticlesFree());
}

TEST(ToolBoxScale, BelowZeroIsClampedThenFreedNextTick) {
  ReticleEmitterLogic logic;
  Prepare(logic, 1);
  logic.SetEmissionMode(EmitterLogic::kParticleCount);
  logic.SetRemaining(1);
  // Both corners of the range are equal, so each axis loses exactly 0.4 a tick from the starting
  // scale of 1.
  logic.SetScaleSpeedRange(Vec2(-0.4f, -0.4f), Vec2(-0.4f, -0.4f));
  logic.Update();  // 0.6
  logic.Update();  // 0.2
  logic.Update();  // below 0: held at 0
  // Exact comparison works because the clamp stores 0 itself; without it the scale would be about
  // -0.2.
  EXPECT_EQ(logic.GetParticles()[0].scale.x, 0.0f);
  EXPECT_EQ(logic.GetParticles()[0].scale.y, 0.0f);
  EXPECT_FALSE(logic.AllParticlesFree());
  logic.Update();
  EXPECT_TRUE(logic.AllParticlesFree());
}

struct ToolBoxFrameCase {
  const char* name;
  std::uint32_t mode;
  std::uint8_t frames;
  std::uint16_t life;
  // Frames expected at ages 1, 2, 3 and on. The list must end before the age reaches the life,
  // when the particle is freed.
  std::vector<int> frameByAge;
};

class ToolBoxFrames : public testing::TestWithParam<ToolBoxFrameCase> {};

TEST_P(ToolBoxFrames, FrameFollowsAge) {
  ReticleEmitterLogic logic;
  Prepare(logic, 1, GetParam().frames);
  logic.SetEmissionMode(EmitterLogic::kParticleCount);
  logic.SetRemaining(1);
  logic.SetFrameMode(GetParam().mode);
  logic.SetLifeRange(GetParam().life, GetParam().life);
  std::vector<int> frames;
  for (size_t t = 0; t < GetParam().frameByAge.size(); ++t) {
    logic.Update();
    frames.push_back(logic.GetParticles()[0].frame);
  }
  EXPECT_EQ(frames, GetParam().frameByAge);
}

// By age, life 9 over 3 frames gives 3 ticks a frame, so ages 3 to 5 show frame 1. Life 3 over 4
// frames divides to 0 ticks, and the last frame is shown. Cycling changes frame every 4 ticks and
// wraps.
INSTANTIATE_TEST_SUITE_P(Modes, ToolBoxFrames,
                         testing::Values(ToolBoxFrameCase{"ByAge", EmitterLogic::kFrameByAge, 3, 9, {0, 0, 1, 1, 1, 2, 2, 2}},
                                         ToolBoxFrameCase{"LifeShorterThanFramesShowsTheLast",
                                                          EmitterLogic::kFrameByAge, 4, 3, {3, 3}},
                                         ToolBoxFrameCase{"Cycle", EmitterLogic::kFrameCycle, 2, 100,
                                                          {0, 0, 0, 1, 1, 1, 1, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ToolBoxParticle, StartValuesComeFromTheRanges) {
  Math::SeedRandom(4);
  ReticleEmitterLogic logic;
  // The pool's frame count of 4 bounds the random frame to 0 to 3.
  logic.BuildPool(1, 4);
  logic.SetOrigin(Vec2(100.0f, 50.0f));
  logic.SetRotationRange(0, 90);
  logic.SetSpinRange(1, 5);
  logic.SetColor(0xff58ff);
  logic.SetFrameMode(EmitterLogic::kFrameRandom);
  for (int i = 0; i < 500; ++i) {
    Particle p;
    logic.InitParticle(p);
    // No position spread is set, so the two bounds together demand exactly the origin.
    ASSERT_GE(p.position.x, 100.0f);
    ASSERT_LE(p.position.x, 100.0f);
    ASSERT_GE(p.velocity.x, -1.0f);
    ASSERT_LE(p.velocity.x, 1.0f);
    ASSERT_LE(p.rotation, 90);
    // Unlike the life range, rotation and spin may take their upper ends.
    ASSERT_GE(p.spin, 1);
    ASSERT_LE(p.spin, 5);
    ASSERT_LT(p.frame, 4);
    ASSERT_EQ(p.color, 0xff58ffu);
    ASSERT_EQ(p.alpha, 255);
    ASSERT_EQ(p.scale.x, 1.0f);
  }
}

TEST(TBMathRandomFloatRange, BothEndsOccur) {
  Math::SeedRandom(0);
  bool low = false, high = false;
  // Ends as soon as both limits have been seen; the cap keeps a generator that never reaches one
  // from looping forever.
  for (int i = 0; i < 200000 && !(low && high); ++i) {
    const float v = TBMath::RandomFloatRange(-2.0f, 6.0f);
    ASSERT_GE(v, -2.0f);
    ASSERT_LE(v, 6.0f);
    // The flags accumulate over the draws, and both limits are exact floats, so equality is a fair
    // test.
    low |= v == -2.0f;
    high |= v == 6.0f;
  }
  EXPECT_TRUE(low);
  EXPECT_TRUE(high);
}

}  // namespace
