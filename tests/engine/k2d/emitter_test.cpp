/*
 * Checks the emitter from loading a bank to the draws it queues: frame ownership, particle life,
 * alpha, colour, depth, position and transform, and the banks it refuses. The fixture writes a
 * four-frame bank and fixes the random seed. Most tests then call Init, set up the logic through
 * Burst, call Update to emit and age particles, and read the draw queue. Queue items are read
 * between BeginFrame and EndFrame.
 */
#include "engine/k2d/emitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/bank_fixture.h"
#include "engine/k2d/draw_depth.h"
#include "runtime/base/random.h"
#include "support/death.h"

namespace {

using K2d::Emitter;
using K2d::EmitterLogic;

class EmitterTest : public EngineTest::BankFixture {
 protected:
  void SetUp() override {
    BankFixture::SetUp();
    WriteBank("sparks.anb", EngineTest::SmallBank(4));
    Math::SeedRandom(2024);
  }

  // One particle a tick for `count` ticks, never moving, living `life` ticks.
  void Burst(Emitter& emitter, std::uint16_t count, std::uint16_t life) {
    // Equal ends on the life and velocity ranges leave nothing to chance, so a test can count
    // draws exactly. Call this after Init and before the first Update.
    EmitterLogic& logic = emitter.GetLogic();
    logic.SetEmissionMode(EmitterLogic::kParticleCount);
    logic.SetEmissionCount(count);
    logic.SetLifeRange(life, life);
    logic.SetVelocityRange(Vec2Fx(), Vec2Fx());
  }

  int Queued(Emitter& emitter, const Vec2Fx& camera = Vec2Fx()) {
    m_queue->BeginFrame();
    emitter.DrawMain(camera);
    // The count is taken before EndFrame closes the queue's frame. Nothing here updates the logic,
    // so calling this twice in a row draws the same particles at the same age.
    const int n = m_queue->GetCount();
    m_queue->EndFrame();
    return n;
  }
};

TEST_F(EmitterTest, InitAcquiresEveryFrameOfTheBankAtOnce) {
  Emitter emitter;
  emitter.Init("sparks.anb", 8);
  EXPECT_EQ(emitter.GetFrameCount(), 4);
  EXPECT_EQ(emitter.GetLogic().GetFrameCount(), 4);
  EXPECT_EQ(emitter.GetLogic().GetPoolSize(), 8);
  EXPECT_EQ(GeAnimFrame::LiveCount(), 4u);
  // Frame i of the emitter must be frame i of the bank, since the logic picks frames by index.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(emitter.GetFrame(i)->GetFrameIndex(), static_cast<std::uint32_t>(i));
}

TEST_F(EmitterTest, DestroyingReleasesFramesAndBank) {
  {
    // The inner scope destroys the emitter before the live counts are read.
    Emitter emitter;
    emitter.Init("sparks.anb", 8);
  }
  EXPECT_EQ(GeAnimFrame::LiveCount(), 0u);
  EXPECT_EQ(GeAnimBank::LiveCount(), 0u);
}

TEST_F(EmitterTest, LifeFortyIsDrawnThirtyNineTimes) {
  Emitter emitter;
  emitter.Init("sparks.anb", 4);
  Burst(emitter, 1, 40);
  int draws = 0;
  // Sixty ticks run well past the life of 40, so a particle that lingered would add draws. The
  // update comes before the draw, so the first draw sees age 1 and the last age 39.
  for (int t = 0; t < 60; ++t) {
    emitter.GetLogic().Update();
    draws += Queued(emitter);
  }
  EXPECT_EQ(draws, 39);
}

TEST_F(EmitterTest, ZeroScaleComponentIsNotDrawn) {
  Emitter emitter;
  emitter.Init("sparks.anb", 4);
  Burst(emitter, 3, 100);
  EmitterLogic& logic = emitter.GetLogic();
  for (int t = 0; t < 3; ++t) logic.Update();
  ASSERT_EQ(Queued(emitter), 3);
  // One particle loses its x scale and another its y scale, so a zero in either component is
  // enough to skip the draw: 3 - 2 = 1.
  logic.GetParticles()[0].scale.x = 0;
  logic.GetParticles()[2].scale.y = 0;
  EXPECT_EQ(Queued(emitter), 1);
}

struct AlphaCase {
  const char* name;
  // Bit 0x01 applies the particle's scale, 0x02 its angle and 0x04 the emitter's alpha.
  std::uint8_t options;
  std::uint8_t emitterAlpha;
  std::uint8_t drawnAlpha;  // 0..31, as the world's draws take it
};

// Adding the parameter interface to EmitterTest gives each alpha case the same bank, seed and
// queue as the plain tests.
class EmitterAlpha : public EmitterTest, public testing::WithParamInterface<AlphaCase> {};

TEST_P(EmitterAlpha, OpaqueUnlessTheEmitterAlphaIsAskedFor) {
  Emitter emitter;
  emitter.Init("sparks.anb", 1);
  Burst(emitter, 1, 100);
  emitter.SetDrawOptions(GetParam().options);
  emitter.SetAlpha(GetParam().emitterAlpha);
  emitter.GetLogic().Update();
  m_queue->BeginFrame();
  emitter.DrawMain(Vec2Fx());
  ASSERT_EQ(m_queue->GetCount(), 1);
  // The low byte of the colour word is the alpha; the 24 bits above it are the colour.
  EXPECT_EQ(m_queue->GetHead()->colourWord & 0xFF, GeAnimFrame::ToQueueAlpha(GetParam().drawnAlpha));
  m_queue->EndFrame();
}

// Without bit 0x04 the emitter's alpha is ignored: 10 and even 0 still draw at 31, which is
// opaque.
INSTANTIATE_TEST_SUITE_P(Options, EmitterAlpha,
                         testing::Values(AlphaCase{"NoOptionAlpha10", 0, 10, 31},
                                         AlphaCase{"ScaleAndAngleAlpha0", 0x03, 0, 31},
                                         AlphaCase{"EmitterAlpha10", 0x04, 10, 10},
                                         AlphaCase{"EmitterAlpha31", 0x07, 31, 31}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmitterTest, DrawMainPlacesDepthColourAndPosition) {
  Emitter emitter;
  emitter.Init("sparks.anb", 1);
  Burst(emitter, 1, 100);
  EmitterLogic& logic = emitter.GetLogic();
  logic.SetDepthRange(5, 5);
  // The position and depth are set before the Update that emits the particle. With zero velocity
  // it stays at (60, 40), which the camera at (10, 20) turns into (50, 20).
  logic.m_position = Vec2Fx(IntToFx(60), IntToFx(40));
  emitter.SetColor(0x123456);
  logic.Update();
  const Vec2Fx camera(IntToFx(10), IntToFx(20));
  m_queue->BeginFrame();
  emitter.DrawMain(camera);
  ASSERT_EQ(m_queue->GetCount(), 1);
  const SpDrawItem& item = *m_queue->GetHead();
  EXPECT_EQ(item.depth, GeAnimFrame::ToQueueDepth(DrawDepthToFixed(5)));
  EXPECT_EQ(item.colourWord >> 8, 0x123456u);
  EXPECT_EQ(item.position.x, GeAnimFrame::ToQueuePosition(Vec2Fx(IntToFx(50), IntToFx(20))).x);
  EXPECT_EQ(item.position.y, GeAnimFrame::ToQueuePosition(Vec2Fx(IntToFx(50), IntToFx(20))).y);
  m_queue->EndFrame();
}

struct TransformCase {
  const char* name;
  std::uint8_t options;
  // Scales are fixed point with 4096 as 1.0, so 8192 doubles and 2048 halves. Angles count 65536
  // to a full turn, so 16384 is a quarter.
  Fixed scaleX, scaleY;
  std::uint16_t angle;
  MtxFx22 expected;
};

class EmitterTransform : public EmitterTest, public testing::WithParamInterface<TransformCase> {};

TEST_P(EmitterTransform, ScaleAndAngleOnlyByOption) {
  Emitter emitter;
  emitter.Init("sparks.anb", 1);
  emitter.SetDrawOptions(GetParam().options);
  // The transform is asked for directly with a particle made by hand, so no emission or queue is
  // involved.
  EmitterParticle p;
  p.scale = Vec2Fx(GetParam().scaleX, GetParam().scaleY);
  p.angle = GetParam().angle;
  const MtxFx22 m = emitter.ParticleTransform(p);
  const MtxFx22& e = GetParam().expected;
  EXPECT_EQ(m.m00, e.m00);
  EXPECT_EQ(m.m01, e.m01);
  EXPECT_EQ(m.m10, e.m10);
  EXPECT_EQ(m.m11, e.m11);
}

// A quarter turn has cosine 0 and sine 4096. With both options the first column is multiplied by
// the x scale and the second by the y scale, so 4096 becomes 2048 and -4096 becomes -8192. An
// eighth turn gives 4096 * 0.70711 = 2896.3, rounded to 2896.
INSTANTIATE_TEST_SUITE_P(
    Options, EmitterTransform,
    testing::Values(TransformCase{"NoneIsIdentity", 0, 8192, 2048, 16384, MtxFx22{4096, 0, 0, 4096}},
                    TransformCase{"ScaleRows", 0x01, 8192, 2048, 16384, MtxFx22{8192, 0, 0, 2048}},
                    TransformCase{"QuarterTurn", 0x02, 8192, 2048, 16384, MtxFx22{0, 4096, -4096, 0}},
                    TransformCase{"QuarterTurnTimesScale", 0x03, 8192, 2048, 16384, MtxFx22{0, 2048, -8192, 0}},
                    TransformCase{"EighthTurnRounded", 0x02, 4096, 4096, 8192, MtxFx22{2896, 2896, -2896, 2896}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmitterTest, PlainDrawIsIdentityOpaqueWhiteAtDepthZero) {
  Emitter emitter;
  emitter.Init("sparks.anb", 1);
  Burst(emitter, 1, 100);
  // All options are on, and alpha, depth and scale are set away from their plain values, so the
  // checks below fail if Draw lets one of them through.
  emitter.SetDrawOptions(0x07);
  emitter.SetAlpha(3);
  emitter.GetLogic().SetDepthRange(9, 9);
  emitter.GetLogic().m_scaleMin = emitter.GetLogic().m_scaleMax = Vec2Fx(8192, 8192);
  emitter.GetLogic().Update();
  m_queue->BeginFrame();
  emitter.Draw(Vec2Fx());
  ASSERT_EQ(m_queue->GetCount(), 1);
  const SpDrawItem& item = *m_queue->GetHead();
  EXPECT_EQ(item.depth, GeAnimFrame::ToQueueDepth(0));
  EXPECT_EQ(item.colourWord, (0xFFFFFFu << 8) | GeAnimFrame::ToQueueAlpha(31));
  EXPECT_EQ(item.transform.m00, 1.0f);
  m_queue->EndFrame();
  m_queue->BeginFrame();
  // With the same living particle that Draw just queued, DrawSub queues nothing.
  emitter.DrawSub(Vec2Fx());
  EXPECT_EQ(m_queue->GetCount(), 0);
  m_queue->EndFrame();
}

TEST_F(EmitterTest, EmptyBankIsFatalNamingIt) {
  WriteBank("empty.anb", Tools::Bank{});
  Emitter emitter;
  // The death statement runs in a child process, so the emitter here stays without a bank.
  EXPECT_DEATH(emitter.Init("empty.anb", 4), TestSupport::Literal("emitter bank \"empty.anb\" has 0 frames (1 to 255)"));
}

TEST_F(EmitterTest, BankOf256FramesIsFatalNamingIt) {
  // 256 is the first count past the upper limit of 255, as 0 is the first below the lower limit.
  WriteBank("many.anb", EngineTest::SmallBank(256));
  Emitter emitter;
  EXPECT_DEATH(emitter.Init("many.anb", 4), TestSupport::Literal("emitter bank \"many.anb\" has 256 frames (1 to 255)"));
}

}  // namespace
