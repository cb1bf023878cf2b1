// The fade quad through SDL's software renderer: what the player actually sees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/base/app_flags.h"
#include "runtime/flow/transition_fade.h"
#include "runtime/render/graphics_device.h"
#include "runtime/render/renderer.h"
#include "support/headless_renderer.h"

namespace {

constexpr int kWidth = 32;
constexpr int kHeight = 24;
// Allowed difference per colour channel, to absorb rounding in the blend.
constexpr int kTolerance = 3;
constexpr int kFrames = 30;

class FadePixelsTest : public ::testing::Test {
 protected:
  // The clear colour has three different channels, so a mix-up of red, green and blue would show.
  void SetUp() override {
    TestSupport::StartHeadlessRenderer<kWidth, kHeight>(&TestSupport::SmallDesktop, Color(200, 100, 40, 255));
    Renderer::BeginFrame();
  }
  void TearDown() override { Renderer::Shutdown(); }

  // Every pixel of the frame as 0xRRGGBB; the fade covers all of them alike.
  std::vector<std::uint32_t> Pixels() {
    std::vector<std::uint32_t> px(kWidth * kHeight);
    EXPECT_TRUE(Renderer::GetDevice()->ReadPixels(px.data(), kWidth, kHeight));
    // Drops the top byte, leaving the three colour channels to compare.
    for (auto& p : px) p &= 0xFFFFFF;
    return px;
  }
  void ExpectEverywhere(int r, int g, int b) {
    for (std::uint32_t p : Pixels()) {
      // Stops at the first wrong pixel instead of reporting up to 32 * 24 = 768 failures. This
      // leaves just the helper; the calling test goes on.
      ASSERT_NEAR(static_cast<int>(p >> 16), r, kTolerance);
      ASSERT_NEAR(static_cast<int>((p >> 8) & 0xFF), g, kTolerance);
      ASSERT_NEAR(static_cast<int>(p & 0xFF), b, kTolerance);
    }
  }
};

// Drawn before any Update, so this is the very first step of the fade.
TEST_F(FadePixelsTest, FromBlackStartsOpaque) {
  WiiTransitionFade fade;
  fade.StartFade(kFrames, kFadeFromBlack);
  fade.Draw();
  ExpectEverywhere(0, 0, 0);
}

TEST_F(FadePixelsTest, HalfwayToBlackHalvesTheScene) {
  WiiTransitionFade fade;
  fade.StartFade(kFrames, kFadeToBlack);
  // 15 of 30 steps leave about half of the scene: the expected channels work out as 100, 50 and
  // 20.
  for (int i = 0; i < kFrames / 2; ++i) fade.Update();
  fade.Draw();
  EXPECT_EQ(Renderer::GetDevice()->Counters().drawn, 1u);
  // alpha 127 of 255 black over the clear colour
  ExpectEverywhere(200 * 128 / 255, 100 * 128 / 255, 40 * 128 / 255);
}

TEST_F(FadePixelsTest, FinishedFadeFromBlackLeavesTheSceneAsItWas) {
  WiiTransitionFade fade;
  fade.StartFade(kFrames, kFadeFromBlack);
  for (int i = 0; i < kFrames; ++i) fade.Update();
  // The counters add up over draws, so the test compares against this snapshot.
  const Platform::GraphicsDevice::DrawCounters before = Renderer::GetDevice()->Counters();
  fade.Draw();
  fade.Draw();
  ExpectEverywhere(200, 100, 40);
  // The finished fade keeps drawing its transparent quad; the device leaves it out.
  EXPECT_EQ(Renderer::GetDevice()->Counters().skipped - before.skipped, 2u);
  EXPECT_EQ(Renderer::GetDevice()->Counters().drawn, before.drawn);
}

// The constant sets the direction and the constructor's colour sets the end, here white. Thirty
// updates are enough to finish a fade of length 0.5f.
TEST_F(FadePixelsTest, ColouredMenuFadeEndsInItsColour) {
  TransitionFade fade(Color(255, 255, 255, 255), 0.5f, kFadeToBlack);
  for (int i = 0; i < 30; ++i) fade.Update();
  fade.Draw();
  ExpectEverywhere(255, 255, 255);
}

}  // namespace
