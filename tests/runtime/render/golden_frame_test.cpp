// Frames drawn through the renderer on SDL's software renderer, compared with the
// PNG images beside this file. VELORA_REGENERATE_GOLDEN=1 writes them anew; on a
// mismatch the actual frame is written next to the expected one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "runtime/render/graphics_device.h"
#include "runtime/base/app_flags.h"
#include "support/golden_frame.h"
#include "runtime/render/renderer.h"
#include "runtime/render/texture_buffer.h"
#include "runtime/render/vertex_buffer.h"
#include "support/headless_renderer.h"

namespace {

using Platform::BlendFactor;
using Platform::PrimitiveType;
using Platform::TextureArg;
using Platform::TextureOp;

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kChannelTolerance = 3;

// Pixel space: (0,0) top left, y down, as the menus set it up.
void PixelProjection() { Renderer::SetOrthoProjection(0, 0, kWidth, kHeight, 0, 1); }

// With no world transform, vertex positions are pixel coordinates under PixelProjection.
void IdentityWorld() {
  Mtx43 m;
  m.SetIdentity();
  Renderer::SetWorldTransform(m);
}

// Makes a checkerboard of two by two squares, each size / 2 texels wide, with a in the top left.
// For size 8, texel (5, 2) gives 1 + 0, which is odd, so b; texel (5, 6) gives 1 + 1, so a. A size
// below 2 would divide by zero.
std::vector<std::uint32_t> Checker(int size, std::uint32_t a, std::uint32_t b) {
  std::vector<std::uint32_t> px(size * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) px[y * size + x] = ((x / (size / 2) + y / (size / 2)) & 1) ? b : a;
  return px;
}

// Fills four vertices in strip order: top left, top right, bottom left, bottom right. The buffer
// must use the position, colour and texture layout and hold at least four vertices.
void Quad(VertexBuffer& vb, float x0, float y0, float x1, float y1, std::uint32_t color, float u1, float v1) {
  auto* v = vb.Vertices<Platform::VertexPCT>();
  v[0] = {x0, y0, 0, color, 0, 0};
  v[1] = {x1, y0, 0, color, u1, 0};
  v[2] = {x0, y1, 0, color, 0, v1};
  v[3] = {x1, y1, 0, color, u1, v1};
}

void TexturedModulatedQuad() {
  const auto px = Checker(8, 0xFFFFFFFF, 0xFF00FF00);
  TextureBuffer tex(px.data(), 8, 8);
  // Selector 0 is point sampling for both filters, so the squares keep hard edges and a pixel
  // inside one has its exact colour.
  tex.SetFilter(0, 0);
  tex.Bind(0);
  RenderState::SetLighting(false);
  RenderState::SetStageColor(0, TextureOp::kModulate, TextureArg::kTexture, TextureArg::kDiffuse);
  RenderState::SetStageAlpha(0, TextureOp::kModulate, TextureArg::kTexture, TextureArg::kDiffuse);
  VertexBuffer vb(VertexBuffer::kPosColorTex, 4);
  // Eight texels over 32 pixels make each checker square 16 pixels wide: pixel 12 falls in the
  // white one and pixel 30 in the green one beside it.
  Quad(vb, 8, 8, 40, 40, 0xFFFF8080, 1, 1);  // white squares come out pink, green ones dark green
  Renderer::DrawVertexBuffer(vb, PrimitiveType::kTriangleStrip);
}

void BlendOverBackground() {
  RenderState::SetLighting(false);
  // Selecting the first argument takes the vertex or material colour alone; the second argument is
  // ignored.
  RenderState::SetStageColor(0, TextureOp::kSelectArg1, TextureArg::kDiffuse, TextureArg::kCurrent);
  RenderState::SetStageAlpha(0, TextureOp::kSelectArg1, TextureArg::kDiffuse, TextureArg::kCurrent);
  Renderer::SetTexture(0, nullptr);
  VertexBuffer bg(VertexBuffer::kPosColor, 3);
  auto* v = bg.Vertices<Platform::VertexPC>();
  // One triangle covers only the upper left half of the frame, so the red square drawn later lies
  // partly over the gradient and partly over the clear colour.
  v[0] = {0, 0, 0, 0xFF0000FF};
  v[1] = {64, 0, 0, 0xFF0000FF};
  v[2] = {0, 48, 0, 0xFF00FFFF};
  RenderState::SetAlphaBlend(false, BlendFactor::kOne, BlendFactor::kZero);
  Renderer::DrawVertexBuffer(bg, PrimitiveType::kTriangleList);
  // A half-transparent red square over it, its colour from the material with lighting on.
  RenderState::SetAlphaBlend(true, BlendFactor::kSrcAlpha, BlendFactor::kInvSrcAlpha);
  // The square's vertices carry a position only, so lighting has to supply the colour through the
  // material.
  RenderState::SetLighting(true);
  Platform::Material mat;
  // All four material terms get the same red at half alpha, so the picture does not single out one
  // of them.
  for (float* c : {mat.diffuse, mat.ambient, mat.specular, mat.emissive}) {
    c[0] = 1.0f;
    c[1] = c[2] = 0.0f;
    c[3] = 0.5f;
  }
  RenderState::SetMaterial(mat);
  VertexBuffer fg(VertexBuffer::kPos, 4);
  auto* p = fg.Vertices<Platform::VertexP>();
  // A fan needs the corners in order around the edge, unlike the strip order used by Quad.
  p[0] = {16, 8, 0};
  p[1] = {56, 8, 0};
  p[2] = {56, 40, 0};
  p[3] = {16, 40, 0};
  Renderer::DrawVertexBuffer(fg, PrimitiveType::kTriangleFan);
}

void LineStripAndPoints() {
  RenderState::SetLighting(false);
  RenderState::SetStageColor(0, TextureOp::kSelectArg1, TextureArg::kDiffuse, TextureArg::kCurrent);
  RenderState::SetStageAlpha(0, TextureOp::kSelectArg1, TextureArg::kDiffuse, TextureArg::kCurrent);
  Renderer::SetTexture(0, nullptr);
  VertexBuffer vb(VertexBuffer::kPosColor, 5);
  auto* v = vb.Vertices<Platform::VertexPC>();
  // Coordinates ending in .5 lie on pixel centres, which avoids ties in choosing the pixels of a
  // line.
  v[0] = {4.5f, 4.5f, 0, 0xFFFFFF00};
  v[1] = {59.5f, 4.5f, 0, 0xFFFFFF00};
  v[2] = {59.5f, 43.5f, 0, 0xFF00FFFF};
  v[3] = {4.5f, 43.5f, 0, 0xFF00FFFF};
  v[4] = {32.5f, 24.5f, 0, 0xFFFFFFFF};
  Renderer::DrawVertexBuffer(vb, PrimitiveType::kLineStrip);
  // A count of 2 draws just the first two vertices as points, although the buffer holds five.
  Renderer::DrawVertices(vb, PrimitiveType::kPointList, 2);
}

void RepeatedTexture() {
  // Coordinates up to 3 repeat a two-colour texture three times each way.
  const auto px = Checker(4, 0xFFFF0000, 0xFF0000FF);
  TextureBuffer tex(px.data(), 4, 4);
  tex.SetFilter(0, 0);
  tex.Bind(0);
  RenderState::SetLighting(false);
  RenderState::SetStageColor(0, TextureOp::kSelectArg1, TextureArg::kTexture, TextureArg::kCurrent);
  RenderState::SetStageAlpha(0, TextureOp::kSelectArg1, TextureArg::kTexture, TextureArg::kCurrent);
  VertexBuffer vb(VertexBuffer::kPosColorTex, 4);
  // The quad is 48 pixels wide, so each of the three repeats takes 16 pixels and each texel 4.
  Quad(vb, 8, 0, 56, 48, 0xFFFFFFFF, 3, 3);
  Renderer::DrawVertexBuffer(vb, PrimitiveType::kTriangleStrip);
}

struct GoldenCase {
  const char* name;
  void (*draw)();
};

class GoldenFrame : public ::testing::TestWithParam<GoldenCase> {
 protected:
  // Each test gets a freshly started renderer. The clear colour 40 is 0x28 in hexadecimal, which
  // the pixel checks expect as 0x282828 wherever nothing was drawn.
  void SetUp() override {
    TestSupport::StartHeadlessRenderer<kWidth, kHeight>(&TestSupport::SmallDesktop, Color(40, 40, 40, 255));
  }
  void TearDown() override { Renderer::Shutdown(); }
};

// The frame is read after EndFrame and before any present. The case name picks the stored image
// and also names the test, so it may hold only letters, digits and underscores.
TEST_P(GoldenFrame, MatchesStoredImage) {
  ASSERT_NE(Renderer::GetDevice(), nullptr);
  Renderer::BeginFrame();
  PixelProjection();
  IdentityWorld();
  GetParam().draw();
  Renderer::EndFrame();

  TestSupport::ExpectFrameMatchesGolden(*Renderer::GetDevice(), kWidth, kHeight,
                                        std::string(VELORA_TEST_SOURCE_DIR) + "/golden", GetParam().name,
                                        {kChannelTolerance, 0});
}

INSTANTIATE_TEST_SUITE_P(Frames, GoldenFrame,
                         ::testing::Values(GoldenCase{"textured_modulated_quad", &TexturedModulatedQuad},
                                           GoldenCase{"blend_over_background", &BlendOverBackground},
                                           GoldenCase{"line_strip_and_points", &LineStripAndPoints},
                                           GoldenCase{"repeated_texture", &RepeatedTexture}),
                         [](const auto& info) { return std::string(info.param.name); });

// Spot checks that do not depend on the stored images.
class HeadlessPixels : public GoldenFrame {};

// Reads back the whole frame for one pixel and masks off the top byte, so comparisons cover red,
// green and blue but not alpha.
std::uint32_t PixelAt(int x, int y) {
  std::vector<std::uint32_t> px(kWidth * kHeight);
  EXPECT_TRUE(Renderer::GetDevice()->ReadPixels(px.data(), kWidth, kHeight));
  return px[y * kWidth + x] & 0xFFFFFF;
}

// Tests on this fixture use TEST_F and must not call GetParam, which has a value only in
// parameterised tests.
TEST_F(HeadlessPixels, ModulationAndBlendingGiveExpectedColours) {
  Renderer::BeginFrame();
  PixelProjection();
  IdentityWorld();
  TexturedModulatedQuad();
  EXPECT_EQ(PixelAt(12, 12), 0xFF8080u) << "white texel times pink";
  // Modulation multiplies channel by channel: green is 0xFF times 0x80 over 0xFF, giving 0x80,
  // while red and blue are zero in the texel.
  EXPECT_EQ(PixelAt(30, 12), 0x008000u) << "green texel times pink";
  EXPECT_EQ(PixelAt(2, 2), 0x282828u) << "clear colour outside";
}

TEST_F(HeadlessPixels, HalfAlphaRedOverBlue) {
  Renderer::BeginFrame();
  PixelProjection();
  IdentityWorld();
  BlendOverBackground();
  // This pixel is inside both the red square and the background triangle. The background's green
  // there is about 255 * 10 / 48 = 53, and half of it, about 27, stays below the limit of 40; red
  // and blue each end near half of 255.
  const std::uint32_t p = PixelAt(20, 10);
  EXPECT_NEAR(int(p >> 16), 128, 2);
  EXPECT_LT((p >> 8) & 0xFF, 40u) << "only the background gradient's green, halved";
  EXPECT_NEAR(int(p & 0xFF), 127, 2);
}

TEST_F(HeadlessPixels, ColourWritesOffDrawsNothing) {
  Renderer::BeginFrame();
  PixelProjection();
  IdentityWorld();
  // BlendOverBackground sets blending but not the write mask, so this setting holds through both
  // of its draws.
  RenderState::SetColorWrite(false, false);
  BlendOverBackground();
  EXPECT_EQ(PixelAt(20, 10), 0x282828u);
}

TEST_F(HeadlessPixels, NothingDrawnWhileNotReady) {
  g_deviceReady = 0;
  PixelProjection();
  IdentityWorld();
  BlendOverBackground();
  // Restored before the pixel is read; the draws above must have been dropped at the time, not put
  // off until the device is ready.
  g_deviceReady = 1;
  EXPECT_EQ(PixelAt(20, 10), 0x282828u);
}

}  // namespace
