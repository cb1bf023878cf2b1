// A seeded burst of sparks on SDL's software renderer, against the PNG beside
// this file (VELORA_REGENERATE_GOLDEN=1 writes it anew).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/k2d/emitter.h"
#include "engine/k2d/emitter_banks.h"
#include "engine/sprite/sp_draw_manager.h"
#include "runtime/base/random.h"
#include "runtime/files/files_fixture.h"
#include "runtime/render/renderer.h"
#include "support/golden_frame.h"
#include "support/headless_renderer.h"
#include "tools/writers/anim_bank_writer.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

// Writes a four-frame spark bank into the data folder before any emitter asks for it, then starts
// a small software renderer and the queue that emitters draw through.
class EmitterGolden : public TestSupport::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    Tools::FigureBank spec;
    spec.name = EmitterBanks::kSpark;
    spec.figure = Tools::Figure::kSpark;
    spec.colour = 0xFFC040;
    spec.width = 12;
    spec.height = 12;
    spec.originAtFeet = false;
    spec.frames = 4;
    const auto bytes = Tools::WriteAnimBank(Tools::DrawFigureBank(spec));
    Write(EmitterBanks::kSpark, std::string(bytes.begin(), bytes.end()));
    TestSupport::StartHeadlessRenderer<kWidth, kHeight>(&TestSupport::SmallDesktop, Color(24, 24, 48, 255));
    m_queue = std::make_unique<SpDrawManager>();
  }
  // The emitter is local to the test body and already gone here. The queue and the drawn frames
  // are released next, while the renderer they depend on is still running.
  void TearDown() override {
    m_queue.reset();
    SpAnim::ReleaseDrawnFrames();
    Renderer::Shutdown();
    DataFolderTest::TearDown();
  }

  // The device shows world pixels (0, 0) to (80, 60), two device pixels each.
  void WorldProjection() {
    // Both corners go through the conversion that frame positions use, so the projection matches
    // the queue's centred, y-up coordinates.
    const Vec2 topLeft = GeAnimFrame::ToQueuePosition(Vec2Fx());
    const Vec2 bottomRight = GeAnimFrame::ToQueuePosition(Vec2Fx(IntToFx(80), IntToFx(60)));
    Renderer::SetOrthoProjection(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y, 0.0f, 1.0f);
  }

  std::unique_ptr<SpDrawManager> m_queue;
};

TEST_F(EmitterGolden, SeededBurstOfSparks) {
  // Every random range below draws from this generator, so the seed, the settings and the order of
  // the draws together decide the picture. Changing any of them calls for a new golden image.
  Math::SeedRandom(7);
  K2d::Emitter emitter;
  emitter.Init(EmitterBanks::kSpark, 8);
  K2d::EmitterLogic& logic = emitter.GetLogic();
  logic.SetEmissionMode(K2d::EmitterLogic::kParticleCount);
  logic.SetEmissionCount(8);
  // Eight particles per tick with a count of eight: the whole burst is born in the first update
  // and nothing follows.
  logic.SetRate(8 * kFxOne);
  // The shortest life of 30 outlasts the eight updates, so all eight sparks are still there to be
  // queued.
  logic.SetLifeRange(30, 40);
  logic.SetVelocityRange(Vec2Fx(-2 * kFxOne, -3 * kFxOne), Vec2Fx(2 * kFxOne, kFxOne));
  logic.SetAngleRange(0, 65535);
  logic.m_angularVelocityMin = -1500;
  logic.m_angularVelocityMax = 1500;
  // 4096 / 5 is 819, about a fifth of a pixel per tick added to the downward speed each update.
  logic.m_acceleration = Vec2Fx(0, kFxOne / 5);
  logic.m_position = Vec2Fx(IntToFx(40), IntToFx(30));
  logic.m_scaleMin = Vec2Fx(kFxOne / 2, kFxOne / 2);
  logic.m_scaleMax = Vec2Fx(kFxOne * 3 / 2, kFxOne * 3 / 2);
  // One random number sets both axes, so sparks vary from half to one and a half times their size
  // without being stretched.
  logic.m_uniformScale = 1;
  emitter.SetDrawOptions(K2d::Emitter::kApplyScale | K2d::Emitter::kApplyAngle);
  for (int t = 0; t < 8; ++t) logic.Update();

  Renderer::BeginFrame();
  // Has to be set before the queue's EndFrame, where the sprites are drawn.
  WorldProjection();
  m_queue->BeginFrame();
  emitter.DrawMain(Vec2Fx());
  EXPECT_EQ(m_queue->GetCount(), 8);
  m_queue->EndFrame();
  Renderer::EndFrame();
  TestSupport::ExpectFrameMatchesGolden(*Renderer::GetDevice(), kWidth, kHeight,
                                        std::string(VELORA_TEST_SOURCE_DIR) + "/golden", "spark_burst", {3, 0});
}

}  // namespace
