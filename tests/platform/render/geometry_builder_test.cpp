#include "platform/render/geometry_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Platform;

namespace {

float Area(const std::vector<ScreenVertex>& tris) {
  float sum = 0.0f;
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const ScreenVertex &a = tris[i], &b = tris[i + 1], &c = tris[i + 2];
    sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return sum;
}

ScreenVertex V(float x, float y, float u, float v) { return {x, y, 1, 1, 1, 1, u, v}; }

// A 48x48 rectangle as two triangles of a strip, texture coordinates from lo to hi.
std::vector<ScreenVertex> Rect(float lo, float hi) {
  return {V(0, 0, lo, lo), V(48, 0, hi, lo), V(0, 48, lo, hi), V(48, 0, hi, lo), V(0, 48, lo, hi), V(48, 48, hi, hi)};
}

struct SplitCase {
  const char* name;
  float lo, hi;
  TextureAddress mode;
  std::size_t pieces;
};

class SplitTexture : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTexture, PiecesStayInRangeAndCoverTheShape) {
  const SplitCase& c = GetParam();
  const auto rect = Rect(c.lo, c.hi);
  std::vector<ScreenVertex> out;
  std::vector<std::uint32_t> pieces;
  SplitTextureCoordinates(rect.data(), rect.size(), c.mode, c.mode, out, &pieces);
  EXPECT_EQ(pieces.size(), c.pieces);
  EXPECT_NEAR(Area(out), 48.0f * 48.0f, 0.01f);
  std::size_t total = 0;
  for (auto n : pieces) total += n;
  EXPECT_EQ(total, out.size());
  for (const ScreenVertex& v : out) {
    EXPECT_GE(v.u, 0.0f);
    EXPECT_LE(v.u, 1.0f);
    EXPECT_GE(v.v, 0.0f);
    EXPECT_LE(v.v, 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SplitTexture,
    ::testing::Values(SplitCase{"InsideNeedsNoSplit", 0.0f, 1.0f, TextureAddress::kWrap, 1},
                      SplitCase{"WrapThreeByThree", 0.0f, 3.0f, TextureAddress::kWrap, 9},
                      SplitCase{"WrapOffsetCells", 0.5f, 2.5f, TextureAddress::kWrap, 9},
                      SplitCase{"WrapNegative", -2.0f, 0.0f, TextureAddress::kWrap, 4},
                      SplitCase{"ClampEdges", -1.0f, 2.0f, TextureAddress::kClamp, 9},
                      SplitCase{"MirrorTwoByTwo", 0.0f, 2.0f, TextureAddress::kMirror, 4},
                      SplitCase{"HugeRepeatIsClamped", 0.0f, 1000.0f, TextureAddress::kWrap, 1},
                      // Floats this far out no longer step by one cell.
                      SplitCase{"FarOffCellsAreClamped", 1.0e8f, 1.0e8f + 16.0f, TextureAddress::kWrap, 1},
                      SplitCase{"FarOffNegativeCellsAreClamped", -1.0e8f - 16.0f, -1.0e8f, TextureAddress::kMirror, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplitTexture, WrapRestartsEachCellAndMirrorReflectsOddCells) {
  const auto rect = Rect(0.0f, 2.0f);
  for (TextureAddress mode : {TextureAddress::kWrap, TextureAddress::kMirror}) {
    std::vector<ScreenVertex> out;
    SplitTextureCoordinates(rect.data(), rect.size(), mode, mode, out);
    // The vertex at the left edge of the second column: u 0 when wrapping, 1 when mirrored.
    bool seen = false;
    for (const ScreenVertex& v : out) {
      if (v.x == 24.0f && v.y == 0.0f && (v.u == 0.0f || v.u == 1.0f)) {
        const bool rightColumnStart = (mode == TextureAddress::kWrap) ? v.u == 0.0f : v.u == 1.0f;
        seen = seen || rightColumnStart;
      }
    }
    EXPECT_TRUE(seen) << static_cast<int>(mode);
  }
}

TEST(SplitTexture, UnevenlyMappedTrianglesAreNotMergedButStillCovered) {
  // The second triangle maps its far corner to 5, not the 2 the first implies.
  std::vector<ScreenVertex> tris = {V(0, 0, 0, 0), V(48, 0, 2, 0), V(0, 48, 0, 2),
                                    V(48, 0, 2, 0), V(0, 48, 0, 2), V(48, 48, 5, 5)};
  std::vector<ScreenVertex> out;
  SplitTextureCoordinates(tris.data(), tris.size(), TextureAddress::kWrap, TextureAddress::kWrap, out);
  EXPECT_NEAR(Area(out), 48.0f * 48.0f, 0.05f);
}

TEST(SplitTexture, NonFiniteCoordinatesDropTheTriangle) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<ScreenVertex> tris = {V(0, 0, nan, 0), V(48, 0, 2, 0), V(0, 48, 0, 2)};
  std::vector<ScreenVertex> out;
  SplitTextureCoordinates(tris.data(), tris.size(), TextureAddress::kWrap, TextureAddress::kWrap, out);
  EXPECT_TRUE(out.empty());
}

struct MixCase {
  const char* name;
  StageOps color, alpha;
  bool textureBound;
  bool colorTex, alphaTex, colorDiffuse, alphaDiffuse;
  float colorScale;
};

class StageMixTable : public ::testing::TestWithParam<MixCase> {};

TEST_P(StageMixTable, Resolves) {
  const MixCase& c = GetParam();
  const StageMix m = ResolveStageMix(c.color, c.alpha, c.textureBound);
  EXPECT_EQ(m.colorUsesTexture, c.colorTex);
  EXPECT_EQ(m.alphaUsesTexture, c.alphaTex);
  EXPECT_EQ(m.colorFromDiffuse, c.colorDiffuse);
  EXPECT_EQ(m.alphaFromDiffuse, c.alphaDiffuse);
  EXPECT_EQ(m.colorScale, c.colorScale);
}

constexpr StageOps kModTexDiffuse{TextureOp::kModulate, TextureArg::kTexture, TextureArg::kDiffuse};
constexpr StageOps kSelDiffuse{TextureOp::kSelectArg1, TextureArg::kDiffuse, TextureArg::kCurrent};
constexpr StageOps kSelTexture{TextureOp::kSelectArg1, TextureArg::kTexture, TextureArg::kCurrent};
constexpr StageOps kMod2x{TextureOp::kModulate2x, TextureArg::kTexture, TextureArg::kCurrent};
constexpr StageOps kOff{TextureOp::kDisable, TextureArg::kTexture, TextureArg::kCurrent};

INSTANTIATE_TEST_SUITE_P(
    Ops, StageMixTable,
    ::testing::Values(MixCase{"SpriteModulate", kModTexDiffuse, kModTexDiffuse, true, true, true, true, true, 1.0f},
                      MixCase{"FadeSelectsDiffuse", kSelDiffuse, kSelDiffuse, true, false, false, true, true, 1.0f},
                      MixCase{"FontAlphaFromTexture", kModTexDiffuse, kSelTexture, true, true, true, true, false, 1.0f},
                      MixCase{"Modulate2x", kMod2x, kMod2x, true, true, true, true, true, 2.0f},
                      MixCase{"VideoAlphaOff", kModTexDiffuse, kOff, true, true, false, true, true, 1.0f},
                      MixCase{"NoTextureDrawsDiffuse", kModTexDiffuse, kModTexDiffuse, false, false, false, true, true,
                              1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Pixel space: x right, y down, 64x48.
RenderStates PixelStates() {
  RenderStates st;
  st.lighting = false;
  const float proj[16] = {2.0f / 64, 0, 0, 0, 0, -2.0f / 48, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
  for (int i = 0; i < 16; ++i) st.projection[i] = proj[i];
  st.color[0] = {TextureOp::kSelectArg1, TextureArg::kDiffuse, TextureArg::kCurrent};
  st.alpha[0] = st.color[0];
  return st;
}

struct AssemblyCase {
  const char* name;
  PrimitiveType type;
  std::uint32_t primitives;
  std::size_t triangles;
};
class Assembly : public ::testing::TestWithParam<AssemblyCase> {};

TEST_P(Assembly, MakesTriangleLists) {
  const VertexP verts[6] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}, {20, 0, 0}, {20, 10, 0}};
  BuiltGeometry g;
  BuildGeometry(PixelStates(), false, GetParam().type, VertexFormat::kPos, verts, GetParam().primitives, 64, 48, g);
  EXPECT_EQ(g.triangles.size(), GetParam().triangles * 3);
  EXPECT_FALSE(g.useTexture);
}

INSTANTIATE_TEST_SUITE_P(Types, Assembly,
                         ::testing::Values(AssemblyCase{"TriangleList", PrimitiveType::kTriangleList, 2, 2},
                                           AssemblyCase{"Strip", PrimitiveType::kTriangleStrip, 4, 4},
                                           AssemblyCase{"Fan", PrimitiveType::kTriangleFan, 3, 3},
                                           AssemblyCase{"LineListAsQuads", PrimitiveType::kLineList, 3, 6},
                                           AssemblyCase{"LineStripAsQuads", PrimitiveType::kLineStrip, 5, 10},
                                           AssemblyCase{"PointsAsQuads", PrimitiveType::kPointList, 6, 12},
                                           AssemblyCase{"NothingForZero", PrimitiveType::kTriangleList, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BuildGeometry, StripKeepsOneWinding) {
  const VertexP verts[4] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}};
  BuiltGeometry g;
  BuildGeometry(PixelStates(), false, PrimitiveType::kTriangleStrip, VertexFormat::kPos, verts, 2, 64, 48, g);
  ASSERT_EQ(g.triangles.size(), 6u);
  auto cross = [&](int t) {
    const ScreenVertex &a = g.triangles[t * 3], &b = g.triangles[t * 3 + 1], &c = g.triangles[t * 3 + 2];
    return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  };
  EXPECT_GT(cross(0) * cross(1), 0.0f);
}

TEST(BuildGeometry, TransformsAndBakesColours) {
  RenderStates st = PixelStates();
  st.world[12] = 4.0f;  // move right by 4
  const VertexPC verts[3] = {{0, 0, 0, 0x80FF0000}, {10, 0, 0, 0xFF00FF00}, {0, 10, 0, 0xFF0000FF}};
  BuiltGeometry g;
  BuildGeometry(st, false, PrimitiveType::kTriangleList, VertexFormat::kPosColor, verts, 1, 64, 48, g);
  ASSERT_EQ(g.triangles.size(), 3u);
  EXPECT_FLOAT_EQ(g.triangles[0].x, 4.0f);
  EXPECT_FLOAT_EQ(g.triangles[0].y, 0.0f);
  EXPECT_FLOAT_EQ(g.triangles[2].y, 10.0f);
  EXPECT_FLOAT_EQ(g.triangles[0].r, 1.0f);
  EXPECT_NEAR(g.triangles[0].a, 128 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(g.triangles[1].g, 1.0f);

  // Lighting on: the material's emissive colour and diffuse alpha replace the vertex colours.
  st.lighting = true;
  st.material.emissive[0] = 0.25f;
  st.material.emissive[1] = 3.0f;  // clamped
  st.material.diffuse[3] = 0.5f;
  BuildGeometry(st, false, PrimitiveType::kTriangleList, VertexFormat::kPosColor, verts, 1, 64, 48, g);
  for (const ScreenVertex& v : g.triangles) {
    EXPECT_FLOAT_EQ(v.r, 0.25f);
    EXPECT_FLOAT_EQ(v.g, 1.0f);
    EXPECT_FLOAT_EQ(v.b, 0.0f);
    EXPECT_FLOAT_EQ(v.a, 0.5f);
  }
}

TEST(BuildGeometry, LayoutWithoutColourIsWhite) {
  const VertexPT verts[3] = {{0, 0, 0, 0, 0}, {10, 0, 0, 1, 0}, {0, 10, 0, 0, 1}};
  RenderStates st = PixelStates();
  st.color[0] = {TextureOp::kModulate, TextureArg::kTexture, TextureArg::kDiffuse};
  st.alpha[0] = st.color[0];
  BuiltGeometry g;
  BuildGeometry(st, true, PrimitiveType::kTriangleList, VertexFormat::kPosTex, verts, 1, 64, 48, g);
  EXPECT_TRUE(g.useTexture);
  ASSERT_EQ(g.triangles.size(), 3u);
  EXPECT_FLOAT_EQ(g.triangles[1].u, 1.0f);
  EXPECT_FLOAT_EQ(g.triangles[1].r, 1.0f);
  EXPECT_FLOAT_EQ(g.triangles[1].a, 1.0f);
}

// The tile and sprite layout: corners 0 1 2 and 0 2 3 of a rectangle.
std::vector<ScreenVertex> TileQuad(float x, float y, float u0, float u1) {
  const ScreenVertex tl = V(x, y, u0, 0), tr = V(x + 16, y, u1, 0), br = V(x + 16, y + 16, u1, 1),
                     bl = V(x, y + 16, u0, 1);
  return {tl, tr, br, tl, br, bl};
}

TEST(SplitTexture, WholeAndSplitQuadsKeepTheirOrderAndPieces) {
  // A whole quad, one wrapping twice across, a whole one: each comes out where it went in.
  std::vector<ScreenVertex> tris;
  for (const auto& q : {TileQuad(0, 0, 0.25f, 0.5f), TileQuad(16, 0, 0.0f, 2.0f), TileQuad(32, 0, 0.5f, 0.75f)})
    tris.insert(tris.end(), q.begin(), q.end());
  std::vector<ScreenVertex> out = {V(-1, -1, 0, 0)};  // appended to, never overwritten
  std::vector<std::uint32_t> pieces;
  SplitTextureCoordinates(tris.data(), tris.size(), TextureAddress::kWrap, TextureAddress::kWrap, out, &pieces);
  ASSERT_EQ(pieces, (std::vector<std::uint32_t>{6, 6, 6, 6}));
  ASSERT_EQ(out.size(), 1u + 24u);
  EXPECT_EQ(out[0].x, -1.0f);
  // Fans start at the top-left corner: tl tr br, tl br bl.
  const float firstXs[6] = {0, 16, 16, 0, 16, 0};
  const float lastXs[6] = {32, 48, 48, 32, 48, 32};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(out[1 + i].x, firstXs[i]) << i;
    EXPECT_EQ(out[19 + i].x, lastXs[i]) << i;
  }
  EXPECT_EQ(out[1].u, 0.25f);
  EXPECT_EQ(out[20].u, 0.75f);
  EXPECT_NEAR(Area(std::vector<ScreenVertex>(out.begin() + 1, out.end())), 3 * 16.0f * 16.0f, 0.01f);
}

TEST(BuildGeometry, SmallDrawAfterABigOneGetsOnlyItsOwnVertices) {
  RenderStates st = PixelStates();
  st.color[0] = {TextureOp::kModulate, TextureArg::kTexture, TextureArg::kDiffuse};
  st.alpha[0] = st.color[0];
  std::vector<VertexPT> big;
  for (int i = 0; i < 40; ++i) big.push_back({static_cast<float>(i), 0, 0, 0.5f, 0.5f});
  BuiltGeometry g;
  BuildGeometry(st, true, PrimitiveType::kTriangleList, VertexFormat::kPosTex, big.data(), 13, 64, 48, g);
  EXPECT_EQ(g.triangles.size(), 39u);
  const VertexPT small[3] = {{0, 0, 0, 0, 0}, {10, 0, 0, 1, 0}, {0, 10, 0, 0, 1}};
  BuildGeometry(st, true, PrimitiveType::kTriangleList, VertexFormat::kPosTex, small, 1, 64, 48, g);
  ASSERT_EQ(g.triangles.size(), 3u);
  ASSERT_EQ(g.pieces, (std::vector<std::uint32_t>{3}));
  for (const ScreenVertex& v : g.triangles) EXPECT_TRUE(v.x == 0.0f || v.x == 10.0f);
}

TEST(BuildGeometry, VertexColoursFollowEveryChange) {
  // Runs of one colour, a change, and a return to the first colour.
  const std::uint32_t colours[6] = {0xFF102030, 0xFF102030, 0x80FFFFFF, 0x80FFFFFF, 0xFF102030, 0x00000000};
  VertexPC verts[6];
  for (int i = 0; i < 6; ++i) verts[i] = {static_cast<float>(i), static_cast<float>(i % 2), 0, colours[i]};
  BuiltGeometry g;
  BuildGeometry(PixelStates(), false, PrimitiveType::kTriangleList, VertexFormat::kPosColor, verts, 2, 64, 48, g);
  ASSERT_EQ(g.triangles.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(g.triangles[i].r, ((colours[i] >> 16) & 0xFF) / 255.0f) << i;
    EXPECT_EQ(g.triangles[i].b, (colours[i] & 0xFF) / 255.0f) << i;
    EXPECT_EQ(g.triangles[i].a, (colours[i] >> 24) / 255.0f) << i;
  }
}

struct DivideCase {
  const char* name;
  float w;  // the clip-space w every vertex gets
};
class PerspectiveDivide : public ::testing::TestWithParam<DivideCase> {};

TEST_P(PerspectiveDivide, ScalingClipSpaceLeavesTheScreenAlone) {
  // The pixel-space matrix times w: after the divide every point is where it was.
  // A w of 0 is read as 1.
  RenderStates st = PixelStates();
  for (float& m : st.projection) m *= GetParam().w == 0.0f ? 1.0f : GetParam().w;
  st.projection[15] = GetParam().w;
  st.projection[3] = st.projection[7] = st.projection[11] = 0.0f;
  const VertexP verts[3] = {{16, 0, 0}, {32, 0, 0}, {16, 16, 0}};
  BuiltGeometry g;
  BuildGeometry(st, false, PrimitiveType::kTriangleList, VertexFormat::kPos, verts, 1, 64, 48, g);
  ASSERT_EQ(g.triangles.size(), 3u);
  EXPECT_FLOAT_EQ(g.triangles[0].x, 16.0f);
  EXPECT_FLOAT_EQ(g.triangles[1].x, 32.0f);
  EXPECT_FLOAT_EQ(g.triangles[2].y, 16.0f);
}

INSTANTIATE_TEST_SUITE_P(W, PerspectiveDivide,
                         ::testing::Values(DivideCase{"One", 1.0f}, DivideCase{"Two", 2.0f}, DivideCase{"Half", 0.5f},
                                           DivideCase{"ZeroReadsAsOne", 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
