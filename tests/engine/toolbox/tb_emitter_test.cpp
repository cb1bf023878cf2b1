/*
 * Follows the pointer's sparkle from its bank file to the device's draw calls. The entity emitter
 * gates updates and draws by its active flag and holds a reticle emitter, which owns the loaded
 * frames and the particle logic. The logic runs from the start, while drawing waits until Drain
 * has taken in the finished read. Tests therefore create the emitter, drain, update, then count or
 * inspect the draws the fake device recorded.
 */
#include "engine/toolbox/tb_emitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/bank_fixture.h"
#include "engine/toolbox/pointer_sparkle.h"
#include "runtime/base/random.h"
#include "support/death.h"

namespace {

using ToolBox::ReticleEntityEmitter;

constexpr Mtx22 kIdentity{1.0f, 0.0f, 0.0f, 1.0f};

class ToolBoxEmitterTest : public EngineTest::BankFixture {
 protected:
  void SetUp() override {
    BankFixture::SetUp();
    // Written before any emitter is made, under the name that MakePointerSparkle asks for; its
    // three frames are what the loading test expects.
    WriteBank("menu_star.anb", EngineTest::SmallBank(3));
    Math::SeedRandom(77);
  }

  // Device draws made by one draw of the sparkle.
  int Drawn(ReticleEntityEmitter& sparkle) {
    // The device keeps earlier draws in its list, so one call's share is the growth.
    const size_t before = m_device->draws.size();
    sparkle.Draw(kIdentity, Vec2(0.0f, 0.0f));
    return static_cast<int>(m_device->draws.size() - before);
  }
};

TEST_F(ToolBoxEmitterTest, StillLoadingDrawsNothingThenDrawsInTheFirstFrameAfter) {
  auto sparkle = ToolBox::MakePointerSparkle();
  ToolBox::ReticleEmitter& emitter = *sparkle->GetReticleEmitter();
  EXPECT_FALSE(emitter.IsLoaded());
  // The logic runs while the file loads.
  for (int t = 0; t < 3; ++t) ToolBox::UpdatePointerSparkle(*sparkle, Vec2(10.0f, 20.0f));
  // One particle is born per tick, so three ticks leave 37 of the 40 slots free, with no frames
  // loaded yet.
  EXPECT_EQ(emitter.GetLogic().GetFreeParticles(), 37);
  FileManager::WaitForReadWithoutTakingIt();
  EXPECT_EQ(Drawn(*sparkle), 0);  // finished on the reading thread, not yet taken in
  EXPECT_FALSE(emitter.IsLoaded());
  Drain();
  // The three particles born during loading are drawn at once, without another update.
  EXPECT_EQ(Drawn(*sparkle), 3);
  EXPECT_TRUE(emitter.IsLoaded());
  EXPECT_EQ(emitter.GetFrameCount(), 3);
  EXPECT_EQ(emitter.GetLogic().GetFrameCount(), 3);
}

TEST_F(ToolBoxEmitterTest, PointerSparkleSettings) {
  auto sparkle = ToolBox::MakePointerSparkle();
  Drain();
  ToolBox::ReticleEmitter& emitter = *sparkle->GetReticleEmitter();
  EXPECT_STREQ(emitter.GetFileName(), "menu_star.anb");
  EXPECT_EQ(emitter.GetLogic().GetMaxParticles(), 40);
  EXPECT_EQ(emitter.GetDrawFlags(), 3u);
  EXPECT_FALSE(emitter.GetLogic().IsPaused());
  ToolBox::Particle p;
  for (int i = 0; i < 300; ++i) {
    emitter.GetLogic().InitParticle(p);
    ASSERT_EQ(p.color, 0xff58ffu);
    ASSERT_LE(p.rotation, 90);
    ASSERT_GE(p.spin, 1);
    ASSERT_LE(p.spin, 5);
    ASSERT_GE(p.life, 150);
    ASSERT_LT(p.life, 200);
    ASSERT_LE(p.scaleSpeed.x, -0.007f);
    ASSERT_GE(p.scaleSpeed.x, -0.02f);
    // Both axes share one random speed, so a star shrinks evenly. From a scale of 1, even the
    // slowest shrink ends after about 143 ticks, before the shortest life of 150.
    ASSERT_EQ(p.scaleSpeed.x, p.scaleSpeed.y);
  }
}

TEST_F(ToolBoxEmitterTest, ParticlesAreDrawnAtOnceWithTheirColourAlphaAndTransform) {
  auto sparkle = ToolBox::MakePointerSparkle();
  Drain();
  ToolBox::UpdatePointerSparkle(*sparkle, Vec2(10.0f, 20.0f));
  // The rest reads the newest draw as particle 0's, which holds just when there is exactly one.
  ASSERT_EQ(Drawn(*sparkle), 1);
  const ToolBox::Particle& p = sparkle->GetReticleEmitter()->GetLogic().GetParticles()[0];
  const auto& draw = m_device->draws.back();
  // Rotation is held in degrees and the matrix needs radians.
  const float a = p.rotation * 3.14159265f / 180.0f;
  // Row one of the world matrix: scale x times the rotation's first row.
  EXPECT_NEAR(draw.states.world[0], p.scale.x * std::cos(a), 1e-4);
  EXPECT_NEAR(draw.states.world[1], p.scale.x * std::sin(a), 1e-4);
}

TEST_F(ToolBoxEmitterTest, InactiveEntityEmitterNeitherUpdatesNorDraws) {
  auto sparkle = ToolBox::MakePointerSparkle();
  Drain();
  sparkle->SetActive(false);
  ToolBox::UpdatePointerSparkle(*sparkle, Vec2(0.0f, 0.0f));
  EXPECT_TRUE(sparkle->GetReticleEmitter()->GetLogic().AllParticlesFree());
  sparkle->SetActive(true);
  // Puts a live particle in the pool, so the zero draws below come from the inactive flag and not
  // from an empty pool.
  ToolBox::UpdatePointerSparkle(*sparkle, Vec2(0.0f, 0.0f));
  sparkle->SetActive(false);
  EXPECT_EQ(Drawn(*sparkle), 0);
}

TEST_F(ToolBoxEmitterTest, CountedEmissionFinishesOnceTheLastParticleIsGone) {
  ReticleEntityEmitter burst("menu_star.anb", 8);
  Drain();
  ToolBox::ReticleEmitterLogic& logic = burst.GetReticleEmitter()->GetLogic();
  logic.SetPaused(0);
  logic.SetEmissionMode(ToolBox::EmitterLogic::kParticleCount);
  logic.SetRemaining(2);
  // Both particles are born on the first tick and, with life 5, are freed on the fifth. Emission
  // is over long before that, but finishing also needs an empty pool.
  logic.SetRate(2.0f);
  logic.SetLifeRange(5, 5);
  for (int t = 0; t < 4; ++t) burst.Update();
  EXPECT_FALSE(burst.IsFinished());
  burst.Update();
  EXPECT_TRUE(burst.IsFinished());
}

TEST_F(ToolBoxEmitterTest, EmptyFileIsFatalNamingIt) {
  WriteBank("menu_empty.anb", Tools::Bank{});
  // Construction, load and draw all sit inside the death statement, so the failure may come at any
  // of them and stays in the child process.
  EXPECT_DEATH(
      {
        ToolBox::ReticleEmitter emitter("menu_empty.anb", 4);
        Drain();
        emitter.Draw(kIdentity, Vec2(0.0f, 0.0f));
      },
      TestSupport::Literal("emitter file \"menu_empty.anb\" has 0 frames (1 to 255)"));
}

}  // namespace
