/*
 * Checks K2d::EmitterLogic, the simulation behind an emitter, without any bank file: Init is
 * simply told the frame count. Each Update first emits new particles into free records, as the
 * rate, mode and emission count allow, and then ages and moves every live one. A particle is
 * therefore one tick old when its first update ends, and a record freed in an update is not
 * refilled until the next. Tests of random ranges reseed the global generator to know which
 * numbers it will give.
 */
#include "engine/k2d/emitter_logic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/base/random.h"
#include "support/death.h"

namespace {

using K2d::EmitterLogic;

// Leaves the generator advanced by count numbers, so callers must seed again before running the
// code they want to compare.
std::vector<int> RawAfter(std::uint32_t seed, int count) {
  Math::SeedRandom(seed);
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(Math::Random());
  return out;
}

// Particles born in the last update: they have aged once already.
int Newborn(const EmitterLogic& logic) {
  int n = 0;
  for (int i = 0; i < logic.GetPoolSize(); ++i) {
    const EmitterParticle& p = logic.GetParticles()[i];
    // Life 0 marks a free record, so age alone does not tell a living particle.
    if (p.life != 0 && p.age == 1) ++n;
  }
  return n;
}

// One setup with the number of births expected in each tick. Rates are fixed point, 4096 being one
// particle per tick, and the remainder is carried over: 2048 reaches a whole particle on every
// second tick.
struct EmissionCase {
  const char* name;
  std::uint16_t pool;
  std::uint32_t rate;
  std::uint32_t mode;
  std::uint16_t count;
  std::vector<int> bornPerTick;
};

class Emission : public testing::TestWithParam<EmissionCase> {};

TEST_P(Emission, BornPerTick) {
  const EmissionCase& c = GetParam();
  Math::SeedRandom(1234);
  EmitterLogic logic;
  logic.Init("effects_spark.anb", c.pool, 4);
  logic.SetRate(c.rate);
  logic.SetEmissionMode(c.mode);
  logic.SetEmissionCount(c.count);
  // Far longer than any case runs, so no record is freed and births depend on pool, rate and mode
  // alone.
  logic.SetLifeRange(100, 100);
  std::vector<int> born;
  for (size_t t = 0; t < c.bornPerTick.size(); ++t) {
    logic.Update();
    born.push_back(Newborn(logic));
  }
  EXPECT_EQ(born, c.bornPerTick);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, Emission,
    testing::Values(EmissionCase{"HalfRateEverySecondTick", 8, 2048, EmitterLogic::kContinuous, 0, {0, 1, 0, 1, 0, 1}},
                    EmissionCase{"ThreePerTick", 16, 12288, EmitterLogic::kContinuous, 0, {3, 3, 3, 3, 3}},
                    EmissionCase{"FullPoolDropsTheRest", 4, 12288, EmitterLogic::kContinuous, 0, {3, 1, 0, 0}},
                    EmissionCase{"CountOfFiveParticles", 16, 4096, EmitterLogic::kParticleCount, 5, {1, 1, 1, 1, 1, 0, 0}},
                    EmissionCase{"CountStopsMidTick", 16, 12288, EmitterLogic::kParticleCount, 5, {3, 2, 0}},
                    EmissionCase{"ThreeTicks", 16, 8192, EmitterLogic::kTickCount, 3, {2, 2, 2, 0, 0}},
                    EmissionCase{"CountedModeWithZeroCount", 16, 4096, EmitterLogic::kParticleCount, 0, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Emission, DroppedParticlesAreNotQueued) {
  EmitterLogic logic;
  logic.Init("effects_spark.anb", 2, 4);
  logic.SetRate(12288);
  logic.SetLifeRange(3, 3);
  logic.Update();  // two born, one dropped
  // Three were due but two records existed. The third is forgotten, not kept as 4096 in the
  // accumulator, or a backlog would burst out once records become free.
  EXPECT_EQ(logic.GetFreeRecords(), 0);
  EXPECT_EQ(logic.GetRateAccumulator(), 0u);
  logic.Update();  // nothing free: the accumulator is left alone
  EXPECT_EQ(logic.GetRateAccumulator(), 0u);
  logic.Update();  // both die at age 3
  // Emission ran before the deaths in this update, so the freed records stay empty until the next
  // one.
  EXPECT_TRUE(logic.IsEmpty());
  logic.Update();
  EXPECT_EQ(Newborn(logic), 2);
}

TEST(Emission, TickCountFallsEvenWithNoFreeRecord) {
  EmitterLogic logic;
  // A single record, taken in the first tick, leaves the later ticks unable to emit; the count
  // must still run down, or the emitter would stay active longer than asked.
  logic.Init("effects_spark.anb", 1, 4);
  logic.SetEmissionMode(EmitterLogic::kTickCount);
  logic.SetEmissionCount(3);
  logic.SetLifeRange(100, 100);
  std::vector<int> counts;
  for (int t = 0; t < 4; ++t) {
    logic.Update();
    counts.push_back(logic.GetEmissionCount());
  }
  EXPECT_EQ(counts, (std::vector<int>{2, 1, 0, 0}));
  EXPECT_EQ(logic.GetFreeRecords(), 0);
}

TEST(ParticleLife, LifeFortyIsFreedOnTheUpdateWhereItsAgeReachesForty) {
  EmitterLogic logic;
  logic.Init("effects_spark.anb", 1, 4);
  logic.SetLifeRange(40, 40);
  logic.SetEmissionMode(EmitterLogic::kParticleCount);
  // With a count of one, the record can only ever hold this particle.
  logic.SetEmissionCount(1);
  for (int t = 1; t <= 39; ++t) {
    logic.Update();
    ASSERT_EQ(logic.GetParticles()[0].age, t);
    ASSERT_FALSE(logic.IsEmpty());
  }
  logic.Update();
  EXPECT_EQ(logic.GetParticles()[0].life, 0);
  EXPECT_TRUE(logic.IsEmpty());
}

TEST(ParticleLife, ZeroLifeRangeKeepsTheFreeCountTrue) {
  EmitterLogic logic;
  logic.Init("effects_spark.anb", 4, 4);
  // A life of 0 is also the mark of a free record, so such a particle must give its record back at
  // once. Otherwise the free count would shrink at each birth and IsEmpty would stay false with
  // nothing alive.
  logic.SetLifeRange(0, 0);
  for (int t = 0; t < 10; ++t) {
    logic.Update();
    ASSERT_TRUE(logic.IsEmpty());
  }
}

// The frame expected at each age for one mode. Over life, a frame lasts life / frameCount ticks,
// at least 1: 40 / 4 = 10, so ages 1 to 9 show frame 0. With life 43 it is still 10, and age 40
// would give frame 4, so the last frame is held. With life 3 the quotient 0 becomes 1. The loop
// mode uses age / ticksPerFrame modulo the frame count.
struct FrameCase {
  const char* name;
  std::uint32_t mode;
  int frameCount;
  std::uint16_t life;
  std::uint8_t ticksPerFrame;
  std::vector<int> frameByAge;  // index 0 is age 1
};

class FrameModes : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameModes, FrameFollowsAge) {
  const FrameCase& c = GetParam();
  EmitterLogic logic;
  logic.Init("effects_spark_small.anb", 1, c.frameCount);
  logic.SetFrameMode(c.mode);
  logic.m_ticksPerFrame = c.ticksPerFrame;
  logic.SetLifeRange(c.life, c.life);
  std::vector<int> frames;
  for (size_t t = 0; t < c.frameByAge.size(); ++t) {
    logic.Update();
    frames.push_back(logic.GetParticles()[0].frame);
  }
  EXPECT_EQ(frames, c.frameByAge);
}

// Expands (value, times) pairs into a flat list. The first run is one shorter than the others
// because the ages start at 1, not 0.
std::vector<int> Repeat(std::initializer_list<std::pair<int, int>> runs) {
  std::vector<int> out;
  for (auto [value, times] : runs) out.insert(out.end(), times, value);
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FrameModes,
    testing::Values(FrameCase{"SpreadOverLife", EmitterLogic::kFramesOverLife, 4, 40, 4,
                              Repeat({{0, 9}, {1, 10}, {2, 10}, {3, 10}})},
                    FrameCase{"SpreadCappedAtLastFrame", EmitterLogic::kFramesOverLife, 4, 43, 4,
                              Repeat({{0, 9}, {1, 10}, {2, 10}, {3, 13}})},
                    FrameCase{"LifeShorterThanFrameCount", EmitterLogic::kFramesOverLife, 4, 3, 4, {1, 2}},
                    FrameCase{"LoopEveryFourTicksAndWrap", EmitterLogic::kFramesLoop, 3, 100, 4,
                              Repeat({{0, 3}, {1, 4}, {2, 4}, {0, 4}, {1, 1}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameModes, RandomFrameIsDrawnOnceAtBirth) {
  EmitterLogic logic;
  logic.Init("effects_spark.anb", 1, 4);
  logic.SetFrameMode(EmitterLogic::kFrameRandom);
  logic.SetLifeRange(50, 50);
  logic.SetVelocityRange(Vec2Fx(), Vec2Fx());  // only the frame draws a number
  const auto raw = RawAfter(99, 1);
  Math::SeedRandom(99);
  logic.Update();
  const int frame = logic.GetParticles()[0].frame;
  // The first number after the seed, reduced to the four frames. The twenty updates that follow
  // must neither draw again nor let age change the frame.
  EXPECT_EQ(frame, raw[0] % 4);
  for (int t = 0; t < 20; ++t) logic.Update();
  EXPECT_EQ(logic.GetParticles()[0].frame, frame);
}

TEST(ParticleStart, EqualRangesDrawNoNumber) {
  EmitterLogic logic;
  logic.Init("effects_spark.anb", 1, 4);
  logic.SetVelocityRange(Vec2Fx(100, -100), Vec2Fx(100, -100));
  logic.SetLifeRange(40, 40);
  logic.SetAngleRange(5, 5);
  const auto raw = RawAfter(7, 1);
  Math::SeedRandom(7);
  EmitterParticle p;
  logic.InitParticle(p);
  // The next number is still the first of the sequence, which proves that InitParticle consumed
  // none. A range with equal ends must not shift the numbers other particles get.
  EXPECT_EQ(Math::Random(), raw[0]);
  EXPECT_EQ(p.velocity, Vec2Fx(100, -100));
  EXPECT_EQ(p.angle, 5);
  EXPECT_EQ(p.scale, Vec2Fx(kFxOne, kFxOne));
}

// Each range spans two neighbouring values, so an inclusive maximum would almost certainly turn up
// within 200 particles.
TEST(ParticleStart, MaximaOfDepthLifeAngleAndSpinNeverOccur) {
  Math::SeedRandom(21);
  EmitterLogic logic;
  logic.Init("effects_spark.anb", 1, 4);
  logic.SetDepthRange(3, 4);
  logic.SetLifeRange(40, 41);
  logic.SetAngleRange(100, 101);
  logic.m_angularVelocityMin = -2;
  logic.m_angularVelocityMax = -1;
  for (int i = 0; i < 200; ++i) {
    EmitterParticle p;
    logic.InitParticle(p);
    ASSERT_EQ(p.depth, 3);
    ASSERT_EQ(p.life, 40);
    ASSERT_EQ(p.angle, 100);
    ASSERT_EQ(p.angularVelocity, -2);
  }
}

TEST(ParticleStart, UniformScaleDrawsOnceForBothAxes) {
  Math::SeedRandom(3);
  EmitterLogic logic;
  logic.Init("effects_spark.anb", 1, 4);
  logic.m_uniformScale = 1;
  // The y range is left at 0 on purpose: both axes must take the value drawn from the x range.
  logic.m_scaleMin = Vec2Fx(1000, 0);
  logic.m_scaleMax = Vec2Fx(9000, 0);
  for (int i = 0; i < 20; ++i) {
    EmitterParticle p;
    logic.InitParticle(p);
    ASSERT_EQ(p.scale.x, p.scale.y);
    ASSERT_GE(p.scale.x, 1000);
    ASSERT_LE(p.scale.x, 9000);
  }
}

TEST(ParticleStep, NewParticlesMoveBeforeTheirFirstDraw) {
  EmitterLogic logic;
  logic.Init("effects_spark.anb", 1, 4);
  logic.m_position = Vec2Fx(IntToFx(100), IntToFx(50));
  logic.SetVelocityRange(Vec2Fx(kFxOne, 0), Vec2Fx(kFxOne, 0));
  logic.m_acceleration = Vec2Fx(0, 1024);
  logic.m_scaleVelocityMin = logic.m_scaleVelocityMax = Vec2Fx(-100, -200);
  logic.SetAngleRange(65000, 65000);
  logic.m_angularVelocityMin = logic.m_angularVelocityMax = 1000;
  logic.Update();
  const EmitterParticle& p = logic.GetParticles()[0];
  EXPECT_EQ(p.age, 1);
  EXPECT_EQ(p.velocity, Vec2Fx(kFxOne, 1024));
  // Velocity takes the acceleration first and then moves the particle, so y has already gained
  // 1024 after one tick.
  EXPECT_EQ(p.position, Vec2Fx(IntToFx(101), IntToFx(50) + 1024));
  EXPECT_EQ(p.scale, Vec2Fx(kFxOne - 100, kFxOne - 200));
  // Angles wrap at 65536: 65000 + 1000 becomes 464.
  EXPECT_EQ(p.angle, (65000 + 1000) & 0xFFFF);
}

// Frame counts just outside and far outside the accepted 1 to 255; Init must stop and name the
// bank in its message.
struct BadBank {
  const char* name;
  int frames;
};

class EmitterLogicDeath : public testing::TestWithParam<BadBank> {};

TEST_P(EmitterLogicDeath, FrameCountOutsideOneTo255NamesTheBank) {
  EmitterLogic logic;
  EXPECT_DEATH(logic.Init("effects_bad.anb", 4, GetParam().frames),
               TestSupport::Literal("effects_bad.anb\" has " + std::to_string(GetParam().frames) + " frames"));
}

INSTANTIATE_TEST_SUITE_P(Counts, EmitterLogicDeath,
                         testing::Values(BadBank{"NoFrames", 0}, BadBank{"Frames256", 256}, BadBank{"Frames1000", 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
