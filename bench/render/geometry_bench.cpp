// What a draw costs on the CPU before it reaches SDL: a plain sprite quad is the
// baseline; repeated textures and line strips pay for splitting and widening.
#include <benchmark/benchmark.h>

#include "platform/render/geometry_builder.h"

using namespace Platform;

namespace {

// Times BuildGeometry on a single four-vertex quad, with SpriteStates supplying unlit states whose
// projection maps 854x480 pixels to clip space: x = 427 gives 0 and y = 0 gives 1. The cases pass
// Build different texture repeats or primitive types and share the rest.
RenderStates SpriteStates() {
  RenderStates st;
  st.lighting = false;
  const float proj[16] = {2.0f / 854, 0, 0, 0, 0, -2.0f / 480, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
  for (int i = 0; i < 16; ++i) st.projection[i] = proj[i];
  st.color[0] = {TextureOp::kModulate, TextureArg::kTexture, TextureArg::kDiffuse};
  st.alpha[0] = st.color[0];
  return st;
}

void Build(benchmark::State& state, float repeat, PrimitiveType type, std::uint32_t primitives) {
  const RenderStates st = SpriteStates();
  // Top left, top right, bottom left, bottom right: the order a two-triangle strip needs. A repeat
  // of 4 fits 16 copies of the texture into the 64-pixel square.
  const VertexPCT quad[4] = {{100, 100, 0, 0xFFFFFFFF, 0, 0},
                             {164, 100, 0, 0xFFFFFFFF, repeat, 0},
                             {100, 164, 0, 0xFFFFFFFF, 0, repeat},
                             {164, 164, 0, 0xFFFFFFFF, repeat, repeat}};
  BuiltGeometry g;
  for (auto _ : state) {
    BuildGeometry(st, true, type, VertexFormat::kPosColorTex, quad, primitives, 854, 480, g);
    benchmark::DoNotOptimize(g.triangles.data());
  }
}

void BM_SpriteQuad(benchmark::State& s) { Build(s, 1.0f, PrimitiveType::kTriangleStrip, 2); }
void BM_RepeatedFourByFour(benchmark::State& s) { Build(s, 4.0f, PrimitiveType::kTriangleStrip, 2); }
// A strip of n lines reads n + 1 vertices, so 3 lines use all four of the quad.
void BM_LineStrip(benchmark::State& s) { Build(s, 1.0f, PrimitiveType::kLineStrip, 3); }

}  // namespace

BENCHMARK(BM_SpriteQuad)->Name("Geometry/Baseline");
BENCHMARK(BM_RepeatedFourByFour)->Name("Geometry/RepeatedFourByFour");
BENCHMARK(BM_LineStrip)->Name("Geometry/LineStrip");
