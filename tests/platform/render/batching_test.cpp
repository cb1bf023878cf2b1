// Neighbouring draws that share texture and states go out as one geometry call on
// SDL's software renderer, drawing exactly what single draws draw.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "runtime/render/graphics_device.h"
#include "sprite_device.h"

namespace {

using namespace Platform;

constexpr int kSide = 64;
constexpr int kSprites = 20;

std::unique_ptr<GraphicsDevice> MakeDevice() { return RenderTest::MakeSpriteDevice(kSide); }

// Fills a 4x4 checkerboard: adding the row number i / 4 shifts each row by one texel, so texel 3
// and texel 4 both get b. Passing the same colour twice gives a plain texture.
std::unique_ptr<Texture> MakeTexture(GraphicsDevice& device, std::uint32_t a, std::uint32_t b) {
  auto texture = device.CreateTexture(4, 4);
  std::vector<std::uint32_t> texels(16);
  for (int i = 0; i < 16; ++i) texels[i] = ((i + i / 4) % 2 == 0) ? a : b;
  texture->UpdateRect(0, 0, 4, 4, texels.data(), 4);
  return texture;
}

// A sprite's quad in clip space: centre, half size, turned by angle, u and v spanning `repeat`.
void DrawQuad(GraphicsDevice& device, float cx, float cy, float half, float angle = 0.0f,
              std::uint32_t colour = 0xFFFFFFFFu, float repeat = 1.0f) {
  // The corners run clockwise from the top left as a fan of two triangles. With angle 0, c is half
  // and s is 0, so the first corner is (cx - half, cy + half).
  const float c = std::cos(angle) * half, s = std::sin(angle) * half;
  const VertexPCT quad[] = {{cx - c + s, cy + s + c, 0, colour, 0, 0},
                            {cx + c + s, cy - s + c, 0, colour, repeat, 0},
                            {cx + c - s, cy - s - c, 0, colour, repeat, repeat},
                            {cx - c - s, cy + s - c, 0, colour, 0, repeat}};
  device.DrawPrimitiveUP(PrimitiveType::kTriangleFan, VertexFormat::kPosColorTex, quad, 2);
}

std::vector<std::uint32_t> Pixels(GraphicsDevice& device) {
  std::vector<std::uint32_t> px(kSide * kSide);
  // Reading back also sends any draws still waiting, so callers need no Present first. EXPECT is
  // used because ASSERT cannot stand in a function that returns a value.
  EXPECT_TRUE(device.ReadPixels(px.data(), kSide, kSide));
  return px;
}

std::uint64_t CallsOfOneFrame(GraphicsDevice& device, void (*draw)(GraphicsDevice&, Texture*, Texture*),
                              Texture* a, Texture* b) {
  // The first Present closes off whatever was drawn before, and the second ends the frame under
  // test, so the counter covers the draws of this callback alone.
  device.Present();
  draw(device, a, b);
  device.Present();
  return device.Counters().lastFrameGeometryCalls;
}

struct CallCase {
  const char* name;
  // A plain function pointer, so the lambdas below cannot capture anything; they get by with
  // constants and their arguments.
  void (*draw)(GraphicsDevice&, Texture* a, Texture* b);
  std::uint64_t batched;
  std::uint64_t unbatched;
};

// The i-th of a row of small sprites.
void Row(GraphicsDevice& device, int i) { DrawQuad(device, -0.9f + 0.09f * static_cast<float>(i), 0.0f, 0.04f); }

class GeometryCalls : public ::testing::TestWithParam<CallCase> {};

// Both runs use the same device, batched first. A case that changes a render state must therefore
// put it back, or its second run would start from a different state.
TEST_P(GeometryCalls, PerFrame) {
  const CallCase& c = GetParam();
  auto device = MakeDevice();
  ASSERT_NE(device, nullptr);
  auto a = MakeTexture(*device, 0xFFFF0000u, 0xFF00FF00u);
  auto b = MakeTexture(*device, 0xFF0000FFu, 0xFFFFFF00u);
  // Batching has to be on without being asked for, as nothing has switched it on by now.
  EXPECT_TRUE(device->IsBatching());
  EXPECT_EQ(CallsOfOneFrame(*device, c.draw, a.get(), b.get()), c.batched);
  device->SetBatching(false);
  EXPECT_EQ(CallsOfOneFrame(*device, c.draw, a.get(), b.get()), c.unbatched);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, GeometryCalls,
    ::testing::Values(
        CallCase{"TwentySpritesOfOneTexture",
                 [](GraphicsDevice& d, Texture* a, Texture*) {
                   d.SetTexture(0, a);
                   for (int i = 0; i < kSprites; ++i) Row(d, i);
                 },
                 1, kSprites},
        CallCase{"AlternatingTextures",
                 [](GraphicsDevice& d, Texture* a, Texture* b) {
                   for (int i = 0; i < kSprites; ++i) {
                     // No two neighbouring draws share a texture, so nothing can be joined and the
                     // count stays at 20 either way.
                     d.SetTexture(0, i % 2 == 0 ? a : b);
                     Row(d, i);
                   }
                 },
                 kSprites, kSprites},
        CallCase{"BlendModeChangeSplits",
                 [](GraphicsDevice& d, Texture* a, Texture*) {
                   d.SetTexture(0, a);
                   for (int i = 0; i < kSprites; ++i) {
                     // The state changes once, before sprite 10, which leaves two runs of ten
                     // sprites and so two calls.
                     if (i == kSprites / 2) d.States().destBlend = BlendFactor::kOne;
                     Row(d, i);
                   }
                   d.States().destBlend = BlendFactor::kInvSrcAlpha;
                 },
                 2, kSprites},
        CallCase{"FilterChangeSplits",
                 [](GraphicsDevice& d, Texture* a, Texture*) {
                   d.SetTexture(0, a);
                   for (int i = 0; i < kSprites; ++i) {
                     // The filter is set before each sprite, but its value changes only at sprite
                     // 5. Setting a state to the value it already has must not split the batch, or
                     // there would be more than two calls.
                     d.States().sampler[0].magFilter = i < 5 ? TextureFilter::kPoint : TextureFilter::kLinear;
                     Row(d, i);
                   }
                   d.States().sampler[0].magFilter = TextureFilter::kPoint;
                 },
                 2, kSprites},
        CallCase{"UntexturedQuadsJoin",
                 [](GraphicsDevice& d, Texture*, Texture*) {
                   // Having no texture counts as shared state too, so plain coloured quads join
                   // like textured ones.
                   d.SetTexture(0, nullptr);
                   for (int i = 0; i < kSprites; ++i) Row(d, i);
                 },
                 1, kSprites},
        // The software renderer reads a list pairwise: a triangle left without its
        // pair would be read against the next draw's, so it ends the call.
        CallCase{"LoneTrianglesStandAlone",
                 [](GraphicsDevice& d, Texture* a, Texture*) {
                   d.SetTexture(0, a);
                   for (int i = 0; i < kSprites; ++i) {
                     const float x = -0.9f + 0.09f * static_cast<float>(i);
                     const VertexPCT tri[] = {{x, 0.1f, 0, 0xFFFFFFFFu, 0, 0},
                                              {x + 0.08f, 0.1f, 0, 0xFFFFFFFFu, 1, 0},
                                              {x, -0.1f, 0, 0xFFFFFFFFu, 0, 1}};
                     d.DrawPrimitiveUP(PrimitiveType::kTriangleList, VertexFormat::kPosColorTex, tri, 1);
                   }
                 },
                 kSprites, kSprites}),
    [](const auto& info) { return std::string(info.param.name); });

// A scene of everything the pairwise reading of the software renderer could take
// differently once draws are joined: rotated sprites, colours changing per sprite,
// single triangles, repeated textures, over a background.
void Scene(GraphicsDevice& device, Texture* a, Texture* b) {
  device.SetTexture(0, nullptr);
  const VertexPC tri[] = {{-1, 1, 0, 0xFF204080u}, {1, 1, 0, 0xFF208040u}, {-1, -1, 0, 0xFF802040u}};
  device.DrawPrimitiveUP(PrimitiveType::kTriangleList, VertexFormat::kPosColor, tri, 1);
  device.SetTexture(0, a);
  // The sprites are 0.16 wide but only 0.14 apart, so neighbours overlap and a changed drawing
  // order would show. The colour step stays within its channels: at i = 11 each is 0x15 * 11 =
  // 0xE7.
  for (int i = 0; i < 12; ++i)
    DrawQuad(device, -0.8f + 0.14f * static_cast<float>(i), 0.6f, 0.08f, 0.0f,
             0xFF000000u | (0x151515u * static_cast<std::uint32_t>(i)));
  for (int i = 0; i < 12; ++i) DrawQuad(device, -0.8f + 0.14f * static_cast<float>(i), 0.2f, 0.08f, 0.3f * i);
  // A single triangle followed by a quad with the same texture: if the two were joined carelessly,
  // the triangle would be paired with half of the quad.
  const VertexPCT lone[] = {{-0.9f, -0.1f, 0, 0xFFFFFFFFu, 0, 0},
                            {-0.5f, -0.1f, 0, 0xFFFFFFFFu, 1, 0},
                            {-0.9f, -0.5f, 0, 0xFFFFFFFFu, 0, 1}};
  device.DrawPrimitiveUP(PrimitiveType::kTriangleList, VertexFormat::kPosColorTex, lone, 1);
  DrawQuad(device, -0.3f, -0.3f, 0.08f);
  device.SetTexture(0, b);
  // The texture coordinates below run past 1, up to 2.5, so the texture has to repeat. The two
  // quads overlap and are translucent, which makes their order visible.
  device.States().sampler[0].addressU = device.States().sampler[0].addressV = TextureAddress::kWrap;
  DrawQuad(device, 0.4f, -0.5f, 0.3f, 0.0f, 0xC0FFFFFFu, 2.5f);
  DrawQuad(device, 0.4f, -0.5f, 0.2f, 0.4f, 0x80FFFFFFu, 1.5f);
  // Back to clamping, so that the wrap mode does not leak into later draws.
  device.States().sampler[0].addressU = device.States().sampler[0].addressV = TextureAddress::kClamp;
  device.SetTexture(0, nullptr);
  for (int i = 0; i < 6; ++i) DrawQuad(device, -0.8f + 0.3f * static_cast<float>(i), -0.85f, 0.1f, 0.2f * i, 0x80FFFFFFu);
}

// Draws the same scene on a fresh device without and then with batching. The pictures must be
// identical pixel for pixel, and the joined run must need fewer calls, which proves that something
// was really joined.
TEST(Batching, DrawsWhatSingleDrawsDraw) {
  std::vector<std::uint32_t> frames[2];
  std::uint64_t calls[2];
  for (int batched = 0; batched < 2; ++batched) {
    auto device = MakeDevice();
    ASSERT_NE(device, nullptr);
    device->SetBatching(batched == 1);
    auto a = MakeTexture(*device, 0xFFFF4000u, 0x8000FF80u);
    auto b = MakeTexture(*device, 0xFF4040FFu, 0xFFFFFF00u);
    device->Clear(0xFF101010u);
    // Taken after Clear and the texture set-up, so the difference covers the scene alone.
    const std::uint64_t before = device->Counters().geometryCalls;
    Scene(*device, a.get(), b.get());
    frames[batched] = Pixels(*device);
    // The count is read after the pixels, because reading back sends the last waiting batch;
    // earlier, that call would be missing from the batched run.
    calls[batched] = device->Counters().geometryCalls - before;
  }
  // Compared with == inside EXPECT_TRUE so that a failure prints the short message and not the
  // pixel values.
  EXPECT_TRUE(frames[0] == frames[1]) << "joined draws changed the picture";
  EXPECT_LT(calls[1], calls[0]);
}

// What must see the drawing, or changes what a waiting draw uses, sends it first.
struct FlushCase {
  const char* name;
  // Gets the owning pointer by reference, so that a case can destroy the texture and put another
  // in its place while the quad still waits.
  void (*after)(GraphicsDevice& device, std::unique_ptr<Texture>& page);
  // True when the red quad must still be seen at the centre, false when the blue clear that came
  // later must cover it.
  bool drawingShows;
};

class WaitingBatch : public ::testing::TestWithParam<FlushCase> {};

// Leaves one red quad waiting, runs the action of the case, then looks at the centre pixel. If the
// action took effect before the quad was sent, the colour would come out wrong.
TEST_P(WaitingBatch, GoesOutFirst) {
  const FlushCase& c = GetParam();
  auto device = MakeDevice();
  ASSERT_NE(device, nullptr);
  device->Clear(0xFF000000u);
  std::unique_ptr<Texture> page = MakeTexture(*device, 0xFFFF0000u, 0xFFFF0000u);
  device->SetTexture(0, page.get());
  DrawQuad(*device, 0, 0, 0.5f);
  c.after(*device, page);
  // The pixel at column 32 of row 32, index 32 * 64 + 32 = 2080, well inside the quad.
  const std::uint32_t centre = Pixels(*device)[kSide / 2 * kSide + kSide / 2];
  EXPECT_EQ(centre, c.drawingShows ? 0xFFFF0000u : 0xFF0000FFu);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, WaitingBatch,
    ::testing::Values(
        FlushCase{"ReadBack", [](GraphicsDevice&, std::unique_ptr<Texture>&) {}, true},
        FlushCase{"ClearAfterwards", [](GraphicsDevice& d, std::unique_ptr<Texture>&) { d.Clear(0xFF0000FFu); },
                  false},
        // The quad was drawn with the texels it had when it was drawn.
        FlushCase{"UploadIntoItsTexture",
                  [](GraphicsDevice&, std::unique_ptr<Texture>& page) {
                    // Blue at the centre would mean that the upload reached the texture before the
                    // waiting quad was drawn with it.
                    const std::vector<std::uint32_t> blue(16, 0xFF0000FFu);
                    page->UpdateRect(0, 0, 4, 4, blue.data(), 4);
                  },
                  true},
        FlushCase{"LockOfItsTexture",
                  [](GraphicsDevice&, std::unique_ptr<Texture>& page) {
                    int pitch = 0;
                    auto* texels = static_cast<std::uint32_t*>(page->Lock(pitch));
                    for (int i = 0; i < 16; ++i) texels[i] = 0xFF0000FFu;
                    page->Unlock();
                  },
                  true},
        // A tileset page rebuilt: the old texture goes while its quad waits, and the
        // new one may come back at the same address.
        FlushCase{"PageRebuiltWhileWaiting",
                  [](GraphicsDevice& d, std::unique_ptr<Texture>& page) {
                    // The order matters: the old texture is freed before the new one is made, so
                    // the address can be reused and a comparison by pointer alone could take the
                    // two for the same texture.
                    page.reset();
                    page = MakeTexture(d, 0xFF00FF00u, 0xFF00FF00u);
                    d.SetTexture(0, page.get());
                    // This quad covers 0.4 to 0.8 on both axes and so misses the centre, where the
                    // old page's red must remain.
                    DrawQuad(d, 0.6f, 0.6f, 0.2f);
                  },
                  true},
        FlushCase{"LogicalSizeChange",
                  [](GraphicsDevice& d, std::unique_ptr<Texture>&) {
                    // The size goes to another value and back, so the final clear works with the
                    // original size. The clear must land on top of the earlier quad, leaving the
                    // centre blue.
                    d.SetLogicalSize(kSide * 2, kSide);
                    d.SetLogicalSize(kSide, kSide);
                    d.Clear(0xFF0000FFu);
                  },
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// The new page's quad is drawn with the new page, never with the freed one.
TEST(Batching, RebuiltPageDrawsItsOwnTexels) {
  auto device = MakeDevice();
  ASSERT_NE(device, nullptr);
  device->Clear(0xFF000000u);
  auto page = MakeTexture(*device, 0xFFFF0000u, 0xFFFF0000u);
  device->SetTexture(0, page.get());
  DrawQuad(*device, -0.5f, 0, 0.2f);
  // The first quad is still waiting at this point, and both quads belong to the same frame.
  page.reset();
  page = MakeTexture(*device, 0xFF00FF00u, 0xFF00FF00u);
  device->SetTexture(0, page.get());
  DrawQuad(*device, 0.5f, 0, 0.2f);
  const std::vector<std::uint32_t> px = Pixels(*device);
  // Clip x of -0.5 and 0.5 fall on columns 16 and 48 of the 64, the centres of the two quads. The
  // left must keep the old red and the right must show the new green.
  EXPECT_EQ(px[kSide / 2 * kSide + kSide / 4], 0xFFFF0000u);
  EXPECT_EQ(px[kSide / 2 * kSide + kSide * 3 / 4], 0xFF00FF00u);
}

}  // namespace
