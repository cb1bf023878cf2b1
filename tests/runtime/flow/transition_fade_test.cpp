/*
 * Checks the two kinds of screen fade, one counted in frames and one in seconds, first as plain
 * numbers and then as the quad they draw. Both turn a share of elapsed time into an alpha byte and
 * differ in what happens at the end. The drawing tests run the renderer on a fake device and read
 * back the recorded draws, so Renderer::Init must come before a fade is drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runtime/base/app_flags.h"
#include "runtime/flow/transition_fade.h"
#include "runtime/render/renderer.h"
#include "support/fake_graphics_device.h"

namespace FlowTest {
namespace {

constexpr int kFrames = 30;

// Elapsed stops at 30 however many updates follow, so alpha stays 0 instead of wrapping, and the
// fade remains active.
TEST(WiiTransitionFadeTest, FromBlackRunsFromOpaqueToTransparentAndStaysActive) {
  WiiTransitionFade fade;
  fade.StartFade(kFrames, kFadeFromBlack);
  EXPECT_EQ(fade.GetAlpha(), 255);
  fade.Update();
  EXPECT_EQ(fade.GetAlpha(), 255 - 8);  // 1/30 x 255 = 8.5
  for (int frame = 2; frame < kFrames; ++frame) {
    fade.Update();
    EXPECT_FALSE(fade.IsDone()) << "frame " << frame;
  }
  fade.Update();
  EXPECT_TRUE(fade.IsDone());
  EXPECT_EQ(fade.GetAlpha(), 0);
  fade.Update();
  fade.Update();
  EXPECT_TRUE(fade.IsActive());
  EXPECT_EQ(fade.GetElapsed(), static_cast<float>(kFrames));
  EXPECT_EQ(fade.GetAlpha(), 0);
}

// The fade is still active in the frame that reaches 255, so full black can be drawn once; the
// update after that turns it off.
TEST(WiiTransitionFadeTest, ToBlackIsDoneOpaqueAtItsLastFrameAndSwitchesOffAtTheNext) {
  WiiTransitionFade fade;
  fade.StartFade(kFrames, kFadeToBlack);
  EXPECT_EQ(fade.GetAlpha(), 0);
  fade.Update();
  EXPECT_EQ(fade.GetAlpha(), 8);
  for (int frame = 2; frame <= kFrames; ++frame) fade.Update();
  EXPECT_TRUE(fade.IsDone());
  EXPECT_EQ(fade.GetAlpha(), 255);
  EXPECT_TRUE(fade.IsActive());
  fade.Update();
  EXPECT_FALSE(fade.IsActive());
}

TEST(WiiTransitionFadeTest, StartingAgainWhileRunningStartsOverWithTheNewMode) {
  WiiTransitionFade fade;
  fade.StartFade(kFrames, kFadeToBlack);
  // Twelve steps bring alpha to 102, so a restart that kept the old progress would show in the
  // checks below.
  for (int frame = 0; frame < 12; ++frame) fade.Update();
  fade.StartFade(kFrames, kFadeFromBlack);
  EXPECT_EQ(fade.GetElapsed(), 0.0f);
  EXPECT_EQ(fade.GetMode(), kFadeFromBlack);
  EXPECT_EQ(fade.GetAlpha(), 255);
}

TEST(WiiTransitionFadeTest, AFreshFadeIsInactiveAndUpdatesDoNothing) {
  WiiTransitionFade fade;
  EXPECT_FALSE(fade.IsActive());
  fade.Update();
  EXPECT_EQ(fade.GetElapsed(), 0.0f);
}

struct MenuFadeCase {
  const char* name;
  float seconds;
  int updatesToDone;
};

class TransitionFadeDoneTest : public ::testing::TestWithParam<MenuFadeCase> {};

// Each update adds a sixtieth of a second, so 0.5 s takes 30 updates and 0.6 s takes 36. Checking
// one update before the end as well catches a rounding error in the float sum that would move the
// end by one frame.
TEST_P(TransitionFadeDoneTest, DoneAfterTheFramesItsSecondsCountInSinglePrecision) {
  TransitionFade fade(Color(0, 0, 0, 255), GetParam().seconds, kFadeToBlack);
  for (int i = 1; i < GetParam().updatesToDone; ++i) fade.Update();
  EXPECT_FALSE(fade.IsDone());
  fade.Update();
  EXPECT_TRUE(fade.IsDone());
}

INSTANTIATE_TEST_SUITE_P(Menus, TransitionFadeDoneTest,
                         ::testing::Values(MenuFadeCase{"HalfSecond", 0.5f, 30}, MenuFadeCase{"PageChange", 0.6f, 36}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TransitionFadeTest, AlphaFollowsElapsedSecondsAndHoldsTheEndColourAfterwards) {
  TransitionFade toColour(Color(0, 0, 0, 255), 0.5f, kFadeToBlack);
  TransitionFade fromColour(Color(0, 0, 0, 255), 0.5f, kFadeFromBlack);
  EXPECT_EQ(toColour.GetAlpha(), 0);
  EXPECT_EQ(fromColour.GetAlpha(), 255);
  for (int i = 0; i < 15; ++i) {
    toColour.Update();
    fromColour.Update();
  }
  // Half way the share is 0.5, giving 127 one way and 128 the other; the tolerance of 1 absorbs
  // rounding in the summed seconds.
  EXPECT_NEAR(toColour.GetAlpha(), 127, 1);
  EXPECT_NEAR(fromColour.GetAlpha(), 128, 1);
  // Well past the end the share would wrap the byte to nearly transparent.
  for (int i = 0; i < 20; ++i) {
    toColour.Update();
    fromColour.Update();
  }
  EXPECT_EQ(toColour.GetAlpha(), 255);
  EXPECT_EQ(fromColour.GetAlpha(), 0);
}

// The function does not clamp: a share of 2 scales to 510, and 510 - 256 leaves 254. Callers have
// to keep the share from passing 1.
TEST(FadeAlphaTest, KeepsOnlyTheLowByteOfTheScaledShare) {
  EXPECT_EQ(Game::FadeAlpha(0.0f, kFadeToBlack), 0);
  EXPECT_EQ(Game::FadeAlpha(1.0f, kFadeToBlack), 255);
  EXPECT_EQ(Game::FadeAlpha(1.0f, kFadeFromBlack), 0);
  EXPECT_EQ(Game::FadeAlpha(0.0f, kFadeFromBlack), 255);
  EXPECT_EQ(Game::FadeAlpha(2.0f, kFadeToBlack), 254);  // 510
}

// The quad as the device sees it.
class FadeDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The device maker must be set before Init, which uses it to create the device fetched below.
    Renderer::SetPlatform(&TestSupport::MakeFakeDevice, &TestSupport::WideDesktop);
    Renderer::Init();
    g_deviceReady = 1;
    m_device = TestSupport::NextFakeDevice();
  }
  void TearDown() override {
    Renderer::Shutdown();
    // Set back to 1 because one test clears this global, and fades draw nothing while it is 0.
    g_deviceReady = 1;
  }
  TestSupport::FakeGraphicsDevice* m_device = nullptr;
};

TEST_F(FadeDrawTest, DrawsOneBlackQuadOverTheWholeScreenBlendedByItsAlpha) {
  WiiTransitionFade fade;
  fade.StartFade(kFrames, kFadeFromBlack);
  fade.Update();
  fade.Draw();
  ASSERT_EQ(m_device->draws.size(), 1u);
  const TestSupport::DrawCall& draw = m_device->draws[0];
  EXPECT_EQ(draw.type, Platform::PrimitiveType::kTriangleList);
  EXPECT_EQ(draw.format, Platform::VertexFormat::kPos);
  EXPECT_EQ(draw.primitives, 2u);
  EXPECT_EQ(draw.texture, nullptr);
  ASSERT_EQ(draw.positions.size(), 6u);
  // The corners lie at 400 units while the projection below spans only -1 to 1, so the quad covers
  // the screen with a wide margin. Absolute values leave the order of the corners open.
  for (const Platform::VertexP& p : draw.positions) {
    EXPECT_EQ(std::abs(p.x), 400.0f);
    EXPECT_EQ(std::abs(p.y), 400.0f);
    EXPECT_EQ(p.z, 0.0f);
  }

  const Platform::RenderStates& st = draw.states;
  EXPECT_TRUE(st.lighting);
  // One update of a fade from black leaves alpha 247, and it reaches the device as the material's
  // diffuse alpha.
  EXPECT_FLOAT_EQ(st.material.diffuse[3], 247.0f / 255.0f);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(st.material.emissive[c], 0.0f);
    EXPECT_EQ(st.material.diffuse[c], 0.0f);
  }
  // Both stages pass the diffuse input straight through, so colour and alpha come from the
  // material and no texture is needed.
  EXPECT_EQ(st.color[0].op, Platform::TextureOp::kSelectArg1);
  EXPECT_EQ(st.color[0].arg1, Platform::TextureArg::kDiffuse);
  EXPECT_EQ(st.alpha[0].op, Platform::TextureOp::kSelectArg1);
  EXPECT_EQ(st.alpha[0].arg1, Platform::TextureArg::kDiffuse);
  EXPECT_EQ(st.colorWriteMask, 0x7);
  EXPECT_FALSE(st.depthEnable);
  EXPECT_FALSE(st.depthWrite);
  // Pixels with alpha 0 fail this test, so a fully transparent quad leaves the picture unchanged.
  EXPECT_EQ(st.alphaFunc, Platform::CompareFunc::kGreater);
  EXPECT_EQ(st.alphaRef, 0);
  EXPECT_TRUE(st.alphaBlend);
  EXPECT_EQ(st.srcBlend, Platform::BlendFactor::kSrcAlpha);
  EXPECT_EQ(st.destBlend, Platform::BlendFactor::kInvSrcAlpha);
  EXPECT_TRUE(st.cullNone);

  float projection[16];
  // The expected matrix comes from the renderer's own function, which is why exact comparison
  // works here.
  Renderer::OrthoOffCenterRH(-1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 1.0f, projection);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(st.projection[i], projection[i]) << i;
    EXPECT_EQ(st.world[i], identity[i]) << i;
  }
}

// Being active, not being visible, decides whether a fade draws: two updates past its end it still
// issues one draw with alpha 0.
TEST_F(FadeDrawTest, AFinishedFadeFromBlackKeepsDrawingATransparentQuad) {
  WiiTransitionFade fade;
  fade.StartFade(kFrames, kFadeFromBlack);
  for (int frame = 0; frame < kFrames + 2; ++frame) fade.Update();
  fade.Draw();
  ASSERT_EQ(m_device->draws.size(), 1u);
  EXPECT_EQ(m_device->draws[0].states.material.diffuse[3], 0.0f);
}

TEST_F(FadeDrawTest, InactiveFadesAndAnUnreadyDeviceDrawNothing) {
  WiiTransitionFade idle;
  idle.Draw();
  WiiTransitionFade finished;
  finished.StartFade(kFrames, kFadeToBlack);
  // The loop runs 31 updates: the 30th reaches black and the 31st switches the fade off.
  for (int frame = 0; frame <= kFrames; ++frame) finished.Update();
  finished.Draw();
  EXPECT_TRUE(m_device->draws.empty());

  g_deviceReady = 0;
  // This fade is active, and active fades draw even at alpha 0, so only the cleared g_deviceReady
  // can stop it.
  WiiTransitionFade running;
  running.StartFade(kFrames, kFadeToBlack);
  running.Draw();
  EXPECT_TRUE(m_device->draws.empty());
}

// The colour channels reach the material without being divided by 255: 40 would otherwise arrive
// as about 0.16 and fail the check for at least 1. Only alpha is scaled, so after one update it is
// 8 / 255.
TEST_F(FadeDrawTest, AColouredMenuFadeShowsAnyNonZeroChannelAtFullIntensity) {
  TransitionFade fade(Color(0, 40, 255, 255), 0.5f, kFadeToBlack);
  fade.Update();
  fade.Draw();
  ASSERT_EQ(m_device->draws.size(), 1u);
  const Platform::Material& m = m_device->draws[0].states.material;
  EXPECT_EQ(m.emissive[0], 0.0f);
  EXPECT_GE(m.emissive[1], 1.0f);
  EXPECT_GE(m.emissive[2], 1.0f);
  EXPECT_EQ(m.diffuse[3], static_cast<float>(Game::FadeAlpha(fade.GetElapsed() / 0.5f, kFadeToBlack)) / 255.0f);
}

}  // namespace
}  // namespace FlowTest
