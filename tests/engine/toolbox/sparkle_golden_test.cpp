// The pointer's sparkle trail on SDL's software renderer, the pointer moved
// along a fixed path with a seeded generator, against the PNGs beside this file
// (VELORA_REGENERATE_GOLDEN=1 writes them anew).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/sprite/sp_anim_frame.h"
#include "engine/toolbox/pointer_sparkle.h"
#include "runtime/base/random.h"
#include "runtime/files/files_fixture.h"
#include "runtime/render/renderer.h"
#include "support/golden_frame.h"
#include "support/headless_renderer.h"
#include "tools/writers/anim_bank_writer.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr Mtx22 kIdentity{1.0f, 0.0f, 0.0f, 1.0f};

class SparkleGolden : public TestSupport::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    Tools::FigureBank spec;
    spec.name = ToolBox::kPointerSparkleFile;
    spec.figure = Tools::Figure::kStar;
    spec.colour = 0xFFFFFF;  // the particles' colour tints it
    spec.width = 12;
    spec.height = 12;
    spec.originAtFeet = false;
    spec.frames = 4;
    const auto bytes = Tools::WriteAnimBank(Tools::DrawFigureBank(spec));
    Write(ToolBox::kPointerSparkleFile, std::string(bytes.begin(), bytes.end()));
    TestSupport::StartHeadlessRenderer<kWidth, kHeight>(&TestSupport::SmallDesktop, Color(24, 24, 48, 255));
  }
  void TearDown() override {
    SpAnim::ReleaseDrawnFrames();
    Renderer::Shutdown();
    DataFolderTest::TearDown();
  }

  // Pointer along a loop, one tick at a time, with the frame drawn at the end.
  void RunTo(ToolBox::ReticleEntityEmitter& sparkle, int& tick, int until) {
    for (; tick < until; ++tick) {
      const float t = tick / 60.0f;
      ToolBox::UpdatePointerSparkle(sparkle, Vec2(110.0f * std::sin(t * 2.0f), 70.0f * std::sin(t * 3.0f)));
      Renderer::PresentAndClear();
      SpAnim::ReleaseDrawnFrames();
      Renderer::BeginFrame();
      // Menu coordinates: the centred screen with y up, at half size.
      Renderer::SetOrthoProjection(-160.0f, 120.0f, 160.0f, -120.0f, 0.0f, 1.0f);
      sparkle.Draw(kIdentity, Vec2(0.0f, 0.0f));
      Renderer::EndFrame();
    }
  }

  void Expect(const char* name) {
    TestSupport::ExpectFrameMatchesGolden(*Renderer::GetDevice(), kWidth, kHeight,
                                          std::string(VELORA_TEST_SOURCE_DIR) + "/golden", name, {3, 0});
  }
};

TEST_F(SparkleGolden, TrailBehindAMovingPointer) {
  Math::SeedRandom(1234);
  auto sparkle = ToolBox::MakePointerSparkle();
  Drain();
  int tick = 0;
  RunTo(*sparkle, tick, 45);
  Expect("sparkle_trail_45");
  RunTo(*sparkle, tick, 120);
  Expect("sparkle_trail_120");
}

}  // namespace
