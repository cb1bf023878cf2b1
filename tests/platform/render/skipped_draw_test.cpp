// Draws that cannot change a pixel are left out, on SDL's software renderer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/sdl_graphics_device.h"

namespace {

using namespace Platform;

constexpr int kSide = 16;

enum class Kind { kUntextured, kModulatedTexture, kTextureAlphaAlone };

struct SkipCase {
  const char* name;
  Kind kind;
  bool blend;
  BlendFactor src, dest;
  std::uint8_t alpha;        // the vertices' alpha
  std::uint8_t cornerAlpha;  // the first vertex's
  bool skipped;
};

class SkippedDraw : public ::testing::TestWithParam<SkipCase> {
 protected:
  void SetUp() override {
    std::string error;
    m_device = CreateHeadlessGraphicsDevice(kSide, kSide, error);
    ASSERT_NE(m_device, nullptr) << error;
    RenderStates& st = m_device->States();
    st.lighting = false;
    st.cullNone = true;
    // A scene of two colours, so a change anywhere shows.
    m_device->Clear(0xFF2050A0u);
    st.alphaBlend = false;
    const std::uint32_t green = 0xFF30C040u;
    const VertexPC half[] = {{-1, 1, 0, green}, {0, 1, 0, green}, {0, -1, 0, green}, {-1, -1, 0, green}};
    m_device->DrawPrimitiveUP(PrimitiveType::kTriangleFan, VertexFormat::kPosColor, half, 2);
    m_texture = m_device->CreateTexture(4, 4);
    ASSERT_NE(m_texture, nullptr);
    const std::vector<std::uint32_t> texels(16, 0xC0FF8000u);
    m_texture->UpdateRect(0, 0, 4, 4, texels.data(), 4);
  }

  std::vector<std::uint32_t> Pixels() {
    std::vector<std::uint32_t> px(kSide * kSide);
    EXPECT_TRUE(m_device->ReadPixels(px.data(), kSide, kSide));
    return px;
  }

  std::unique_ptr<GraphicsDevice> m_device;
  std::unique_ptr<Texture> m_texture;
};

TEST_P(SkippedDraw, LeavesThePictureAsItWasAndIsCounted) {
  const SkipCase& c = GetParam();
  RenderStates& st = m_device->States();
  st.alphaBlend = c.blend;
  st.srcBlend = c.src;
  st.destBlend = c.dest;
  st.color[0] = {TextureOp::kModulate, TextureArg::kTexture, TextureArg::kDiffuse};
  st.alpha[0] = c.kind == Kind::kTextureAlphaAlone ? StageOps{TextureOp::kSelectArg1, TextureArg::kTexture, TextureArg::kDiffuse}
                                                   : StageOps{TextureOp::kModulate, TextureArg::kTexture, TextureArg::kDiffuse};
  m_device->SetTexture(0, c.kind == Kind::kUntextured ? nullptr : m_texture.get());
  const std::vector<std::uint32_t> before = Pixels();
  const GraphicsDevice::DrawCounters counted = m_device->Counters();

  auto argb = [](std::uint8_t a) { return std::uint32_t{a} << 24; };
  // The whole screen, black at the given alpha: what a fade draws.
  const VertexPCT quad[] = {{-1, 1, 0, argb(c.cornerAlpha), 0, 0},
                            {1, 1, 0, argb(c.alpha), 1, 0},
                            {1, -1, 0, argb(c.alpha), 1, 1},
                            {-1, -1, 0, argb(c.alpha), 0, 1}};
  m_device->DrawPrimitiveUP(PrimitiveType::kTriangleFan, VertexFormat::kPosColorTex, quad, 2);

  const GraphicsDevice::DrawCounters now = m_device->Counters();
  EXPECT_EQ(now.skipped - counted.skipped, c.skipped ? 1u : 0u);
  EXPECT_EQ(now.drawn - counted.drawn, c.skipped ? 0u : 1u);
  const std::vector<std::uint32_t> after = Pixels();
  if (c.skipped) {
    EXPECT_EQ(after, before);
  } else {
    EXPECT_NE(after, before) << "a draw that was kept changes the picture";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Draws, SkippedDraw,
    ::testing::Values(
        SkipCase{"TransparentFadeQuad", Kind::kUntextured, true, BlendFactor::kSrcAlpha, BlendFactor::kInvSrcAlpha,
                 0, 0, true},
        SkipCase{"TextureTimesTransparentVertices", Kind::kModulatedTexture, true, BlendFactor::kSrcAlpha,
                 BlendFactor::kInvSrcAlpha, 0, 0, true},
        SkipCase{"TextureAlphaStandsAlone", Kind::kTextureAlphaAlone, true, BlendFactor::kSrcAlpha,
                 BlendFactor::kInvSrcAlpha, 0, 0, false},
        SkipCase{"OneCornerSeen", Kind::kUntextured, true, BlendFactor::kSrcAlpha, BlendFactor::kInvSrcAlpha, 0,
                 255, false},
        SkipCase{"FaintQuad", Kind::kUntextured, true, BlendFactor::kSrcAlpha, BlendFactor::kInvSrcAlpha, 64, 64,
                 false},
        SkipCase{"BlendingOff", Kind::kModulatedTexture, false, BlendFactor::kSrcAlpha, BlendFactor::kInvSrcAlpha, 0, 0,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
