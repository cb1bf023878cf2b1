// On SDL's software renderer two tiles whose shared edge lies a hair below a pixel
// must meet, however the draw that carries them begins: a lone triangle ahead of
// them in the same draw must not change how they are drawn.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/render/graphics_device.h"
#include "sprite_device.h"

namespace {

using namespace Platform;

constexpr int kSide = 64;
constexpr std::uint32_t kRed = 0xFFFF0000u;

std::unique_ptr<GraphicsDevice> MakeDevice() { return RenderTest::MakeSpriteDevice(kSide); }

// Screen pixels to clip space on the 64-pixel square.
float ClipX(float x) { return x / (kSide / 2.0f) - 1.0f; }
float ClipY(float y) { return 1.0f - y / (kSide / 2.0f); }

void AddRectangle(std::vector<VertexPCT>& out, float x0, float y0, float x1, float y1) {
  const VertexPCT a{ClipX(x0), ClipY(y0), 0, 0xFFFFFFFFu, 0, 0}, b{ClipX(x1), ClipY(y0), 0, 0xFFFFFFFFu, 1, 0},
      c{ClipX(x1), ClipY(y1), 0, 0xFFFFFFFFu, 1, 1}, d{ClipX(x0), ClipY(y1), 0, 0xFFFFFFFFu, 0, 1};
  out.insert(out.end(), {a, b, c, a, c, d});
}

void AddLoneTriangle(std::vector<VertexPCT>& out) {
  out.push_back({ClipX(2), ClipY(2), 0, 0xFFFFFFFFu, 0, 0});
  out.push_back({ClipX(6), ClipY(2), 0, 0xFFFFFFFFu, 1, 0});
  out.push_back({ClipX(2), ClipY(6), 0, 0xFFFFFFFFu, 0, 1});
}

// Two tiles side by side, the shared edge and the outer ones a float error off whole pixels.
void AddTiles(std::vector<VertexPCT>& out) {
  AddRectangle(out, 8.00002f, 16.00002f, 31.99998f, 47.99998f);
  AddRectangle(out, 31.99998f, 16.00002f, 56.00002f, 47.99998f);
}

void Draw(GraphicsDevice& device, const std::vector<VertexPCT>& vertices) {
  device.DrawPrimitiveUP(PrimitiveType::kTriangleList, VertexFormat::kPosColorTex, vertices.data(),
                         static_cast<std::uint32_t>(vertices.size() / 3));
}

std::vector<std::uint32_t> Frame(GraphicsDevice& device, bool oneDraw) {
  device.Clear(0xFF000000u);
  device.BeginScene();
  std::vector<VertexPCT> triangle, tiles;
  AddLoneTriangle(triangle);
  AddTiles(tiles);
  if (oneDraw) {
    triangle.insert(triangle.end(), tiles.begin(), tiles.end());
    Draw(device, triangle);
  } else {
    Draw(device, triangle);
    Draw(device, tiles);
  }
  device.EndScene();
  device.Present();
  std::vector<std::uint32_t> px(kSide * kSide);
  EXPECT_TRUE(device.ReadPixels(px.data(), kSide, kSide));
  return px;
}

TEST(RectangleSnap, TilesAfterALoneTriangleInOneDrawMeetAsInADrawOfTheirOwn) {
  auto device = MakeDevice();
  ASSERT_NE(device, nullptr);
  auto texture = device->CreateTexture(4, 4);
  const std::vector<std::uint32_t> texels(16, kRed);
  texture->UpdateRect(0, 0, 4, 4, texels.data(), 4);
  device->SetTexture(0, texture.get());

  // Every pixel of a row through both tiles is red, with no background between them.
  auto expectNoSeam = [](const std::vector<std::uint32_t>& px, const char* what) {
    for (int x = 8; x < 56; ++x)
      ASSERT_EQ(px[32 * kSide + x] & 0xFFFFFFu, kRed & 0xFFFFFFu) << what << ": background at x " << x;
  };
  const std::vector<std::uint32_t> apart = Frame(*device, false);
  expectNoSeam(apart, "tiles in a draw of their own");
  const std::vector<std::uint32_t> together = Frame(*device, true);
  expectNoSeam(together, "tiles after a lone triangle");
  EXPECT_EQ(together, apart);
}

}  // namespace
