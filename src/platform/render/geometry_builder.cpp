#include "platform/render/geometry_builder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {
namespace {

struct Diffuse {
  float r, g, b, a;
};

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

Diffuse FromArgb(std::uint32_t argb) {
  return {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
          ((argb >> 24) & 0xFF) / 255.0f};
}

// One combiner channel: does it take the texture, does it take the diffuse colour, and its scale.
struct Channel {
  bool texture = false;
  bool diffuse = true;
  float scale = 1.0f;
};

Channel ResolveChannel(const StageOps& ops, bool textureBound) {
  auto takes = [&](TextureArg arg, Channel& c) {
    if (arg == TextureArg::kTexture) {
      c.texture = textureBound;  // an empty stage reads as white
    } else {
      c.diffuse = true;  // stage 0: current is the diffuse colour
    }
  };
  Channel c;
  switch (ops.op) {
    case TextureOp::kDisable:
      break;
    case TextureOp::kSelectArg1:
      c.diffuse = false;
      takes(ops.arg1, c);
      break;
    case TextureOp::kSelectArg2:
      c.diffuse = false;
      takes(ops.arg2, c);
      break;
    case TextureOp::kModulate2x:
      c.scale = 2.0f;
      [[fallthrough]];
    case TextureOp::kModulate:
      c.diffuse = false;
      takes(ops.arg1, c);
      takes(ops.arg2, c);
      break;
  }
  return c;
}

void Multiply(const float (&a)[16], const float (&b)[16], float (&out)[16]) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += a[r * 4 + k] * b[k * 4 + c];
      out[r * 4 + c] = s;
    }
}

ScreenVertex Lerp(const ScreenVertex& a, const ScreenVertex& b, float t) {
  auto l = [t](float p, float q) { return p + (q - p) * t; };
  return {l(a.x, b.x), l(a.y, b.y), l(a.r, b.r), l(a.g, b.g), l(a.b, b.b), l(a.a, b.a), l(a.u, b.u), l(a.v, b.v)};
}

using Polygon = std::vector<ScreenVertex>;

// i mod n for i below 2n, without a division in the per-vertex loops.
std::size_t Wrap(std::size_t i, std::size_t n) { return i < n ? i : i - n; }

float Coord(const ScreenVertex& v, int axis) { return axis == 0 ? v.u : v.v; }
float& Coord(ScreenVertex& v, int axis) { return axis == 0 ? v.u : v.v; }

// Cuts poly at coord = line: the part below goes to below, the rest to above.
void Cut(const Polygon& poly, int axis, float line, Polygon& below, Polygon& above) {
  below.clear();
  above.clear();
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const ScreenVertex& a = poly[i];
    const ScreenVertex& b = poly[Wrap(i + 1, n)];
    const float ca = Coord(a, axis) - line;
    const float cb = Coord(b, axis) - line;
    if (ca <= 0.0f) below.push_back(a);
    if (ca >= 0.0f) above.push_back(a);
    if ((ca < 0.0f && cb > 0.0f) || (ca > 0.0f && cb < 0.0f)) {
      ScreenVertex m = Lerp(a, b, ca / (ca - cb));
      Coord(m, axis) = line;
      below.push_back(m);
      above.push_back(m);
    }
  }
  if (below.size() < 3) below.clear();
  if (above.size() < 3) above.clear();
}

// Maps a piece lying within [cell, cell + 1] on an axis into 0..1.
void Remap(Polygon& poly, int axis, float cell, TextureAddress mode) {
  for (ScreenVertex& v : poly) {
    float& c = Coord(v, axis);
    if (mode == TextureAddress::kClamp) {
      c = Clamp01(c);
      continue;
    }
    float local = Clamp01(c - cell);
    if (mode == TextureAddress::kMirror && (static_cast<long long>(cell) & 1) != 0) local = 1.0f - local;
    c = local;
  }
}

// Splits along one axis into pieces that each lie in one repeat cell, remapped to 0..1.
void SplitAxis(const Polygon& poly, int axis, TextureAddress mode, std::vector<Polygon>& pieces) {
  float lo = Coord(poly[0], axis), hi = lo;
  for (const ScreenVertex& v : poly) {
    lo = std::min(lo, Coord(v, axis));
    hi = std::max(hi, Coord(v, axis));
  }
  if (!std::isfinite(lo) || !std::isfinite(hi)) return;
  if (lo >= 0.0f && hi <= 1.0f) {
    pieces.push_back(poly);
    return;
  }
  if (mode == TextureAddress::kClamp) {
    // The parts outside 0..1 take the edge texels.
    Polygon low, rest, mid, high;
    Cut(poly, axis, 0.0f, low, rest);
    if (!rest.empty()) Cut(rest, axis, 1.0f, mid, high);
    for (Polygon* p : {&low, &mid, &high}) {
      if (p->empty()) continue;
      Remap(*p, axis, 0.0f, mode);
      pieces.push_back(std::move(*p));
    }
    return;
  }
  const float firstCell = std::floor(lo);
  const float lastCell = std::ceil(hi) - 1.0f;
  // Past 2^24 a float no longer steps by one, so the cells could not be walked.
  constexpr float kLargestWholeStep = 16777216.0f;
  if (lastCell - firstCell + 1.0f > kMaxRepeatsPerAxis || firstCell < -kLargestWholeStep ||
      lastCell >= kLargestWholeStep) {
    Polygon p = poly;
    Remap(p, axis, 0.0f, TextureAddress::kClamp);
    pieces.push_back(std::move(p));
    return;
  }
  Polygon rest = poly, below, above;
  for (float cell = firstCell; cell <= lastCell && !rest.empty(); cell += 1.0f) {
    if (cell == lastCell) {
      below = rest;
      rest.clear();
    } else {
      Cut(rest, axis, cell + 1.0f, below, above);
      rest.swap(above);
    }
    if (below.empty()) continue;
    Remap(below, axis, cell, mode);
    pieces.push_back(below);
  }
}

float Cross(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
  return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
}

// Every turn made in the same direction, none straight.
bool IsConvexQuad(const ScreenVertex (&p)[4]) {
  const float c0 = Cross(p[0], p[1], p[2]), c1 = Cross(p[1], p[2], p[3]);
  const float c2 = Cross(p[2], p[3], p[0]), c3 = Cross(p[3], p[0], p[1]);
  if (c0 == 0.0f || c1 == 0.0f || c2 == 0.0f || c3 == 0.0f) return false;
  const bool turn = c0 > 0.0f;
  return (c1 > 0.0f) == turn && (c2 > 0.0f) == turn && (c3 > 0.0f) == turn;
}

// Two triangles sharing an edge whose texture coordinates and colours follow one
// affine map over the screen: the quad they make.
bool MergeQuad(const ScreenVertex* a, const ScreenVertex* b, ScreenVertex (&quad)[4]) {
  // The vertex of b not in a, and the edge they share.
  auto same = [](const ScreenVertex& p, const ScreenVertex& q) {
    return p.x == q.x && p.y == q.y && p.u == q.u && p.v == q.v && p.r == q.r && p.g == q.g && p.b == q.b &&
           p.a == q.a;
  };
  int shared[3] = {-1, -1, -1};
  int extra = -1, count = 0;
  for (int j = 0; j < 3; ++j) {
    int found = -1;
    for (int i = 0; i < 3; ++i)
      if (same(b[j], a[i])) found = i;
    if (found >= 0) {
      shared[found] = j;
      ++count;
    } else {
      extra = j;
    }
  }
  if (count != 2 || extra < 0) return false;
  int lone = 0;  // the vertex of a off the shared edge
  while (shared[lone] >= 0) ++lone;
  // The affine map of a, checked at b's extra vertex.
  const float x1 = a[1].x - a[0].x, y1 = a[1].y - a[0].y, x2 = a[2].x - a[0].x, y2 = a[2].y - a[0].y;
  const float det = x1 * y2 - x2 * y1;
  if (std::fabs(det) < 1e-6f) return false;
  const ScreenVertex& e = b[extra];
  const float ex = e.x - a[0].x, ey = e.y - a[0].y;
  const float s = (ex * y2 - x2 * ey) / det, t = (x1 * ey - ex * y1) / det;
  // The extra vertex must lie across the shared edge from the lone one.
  if (s + t <= 1.0f && lone == 0) return false;
  const float kTolerance = 1e-4f;
  auto check = [&](float v0, float v1, float v2, float ve) {
    return std::fabs(v0 + s * (v1 - v0) + t * (v2 - v0) - ve) <= kTolerance * (1.0f + std::fabs(ve));
  };
  if (!check(a[0].u, a[1].u, a[2].u, e.u) || !check(a[0].v, a[1].v, a[2].v, e.v) ||
      !check(a[0].r, a[1].r, a[2].r, e.r) || !check(a[0].g, a[1].g, a[2].g, e.g) ||
      !check(a[0].b, a[1].b, a[2].b, e.b) || !check(a[0].a, a[1].a, a[2].a, e.a))
    return false;
  // Walk a from its lone vertex and put the extra vertex between the shared pair.
  quad[0] = a[lone];
  quad[1] = a[Wrap(lone + 1, 3)];
  quad[2] = e;
  quad[3] = a[Wrap(lone + 2, 3)];
  return IsConvexQuad(quad);
}

// Fans out from the top-left corner: rasterisers that spot rectangles expect that order.
// Writes the fan's triangles at o (room for 3 * (n - 2) vertices); answers how many.
std::size_t EmitFan(const ScreenVertex* poly, std::size_t n, ScreenVertex* o) {
  if (n < 3) return 0;
  std::size_t first = 0;
  for (std::size_t i = 1; i < n; ++i)
    if (poly[i].y < poly[first].y || (poly[i].y == poly[first].y && poly[i].x < poly[first].x)) first = i;
  for (std::size_t i = 1; i + 1 < n; ++i) {
    *o++ = poly[first];
    *o++ = poly[Wrap(first + i, n)];
    *o++ = poly[Wrap(first + i + 1, n)];
  }
  return 3 * (n - 2);
}

std::size_t FanSize(std::size_t n) { return n < 3 ? 0 : 3 * (n - 2); }

bool InsideUnitSquare(const ScreenVertex* poly, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (!(poly[i].u >= 0.0f && poly[i].u <= 1.0f && poly[i].v >= 0.0f && poly[i].v <= 1.0f)) return false;
  return true;
}

// A one-pixel-wide quad along the segment, as two triangles.
void EmitLine(const ScreenVertex& a, const ScreenVertex& b, std::vector<ScreenVertex>& out) {
  float dx = b.x - a.x, dy = b.y - a.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (len <= 0.0f) {
    dx = 1.0f;
    dy = 0.0f;
  } else {
    dx /= len;
    dy /= len;
  }
  const float nx = -dy * 0.5f, ny = dx * 0.5f;
  // Half a pixel past each end so the end points are covered.
  const float ex = dx * 0.5f, ey = dy * 0.5f;
  ScreenVertex q[4] = {a, b, b, a};
  q[0].x += nx - ex, q[0].y += ny - ey;
  q[1].x += nx + ex, q[1].y += ny + ey;
  q[2].x += -nx + ex, q[2].y += -ny + ey;
  q[3].x += -nx - ex, q[3].y += -ny - ey;
  out.insert(out.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
}

void EmitPoint(const ScreenVertex& p, std::vector<ScreenVertex>& out) {
  ScreenVertex q[4] = {p, p, p, p};
  q[0].x -= 0.5f, q[0].y -= 0.5f;
  q[1].x += 0.5f, q[1].y -= 0.5f;
  q[2].x += 0.5f, q[2].y += 0.5f;
  q[3].x -= 0.5f, q[3].y += 0.5f;
  out.insert(out.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
}

}  // namespace

StageMix ResolveStageMix(const StageOps& color, const StageOps& alpha, bool textureBound) {
  const Channel c = ResolveChannel(color, textureBound);
  const Channel a = ResolveChannel(alpha, textureBound);
  StageMix mix;
  mix.colorUsesTexture = c.texture;
  mix.alphaUsesTexture = a.texture;
  mix.colorScale = c.scale;
  mix.alphaScale = a.scale;
  mix.colorFromDiffuse = c.diffuse;
  mix.alphaFromDiffuse = a.diffuse;
  return mix;
}

bool LeavesPixelsUnchanged(const RenderStates& states, const BuiltGeometry& geometry) {
  if (!states.alphaBlend || states.srcBlend != BlendFactor::kSrcAlpha || states.destBlend != BlendFactor::kInvSrcAlpha)
    return false;
  // The built alpha already holds the stage's mix: 0 here means 0 after the
  // texture is multiplied in, and a texture whose alpha stands alone keeps 1.
  for (const ScreenVertex& v : geometry.triangles)
    if (v.a != 0.0f) return false;
  return true;
}

void SplitTextureCoordinates(const ScreenVertex* triangles, std::size_t vertexCount, TextureAddress addressU,
                             TextureAddress addressV, std::vector<ScreenVertex>& out,
                             std::vector<std::uint32_t>* pieces) {
  std::vector<Polygon> byU, byV;
  Polygon poly;
  // Pieces that stay whole never outgrow the input: the output is sized once for
  // them, grown only by real splits, and cut to what was written at the end.
  std::size_t written = out.size();
  out.resize(written + vertexCount);
  auto room = [&out, &written](std::size_t n) {
    if (out.size() < written + n) out.resize(std::max(written + n, 2 * out.size()));
    return out.data() + written;
  };
  ScreenVertex quad[4];
  for (std::size_t t = 0; t + 2 < vertexCount; t += 3) {
    const ScreenVertex* shape = &triangles[t];
    std::size_t corners = 3;
    if (t + 5 < vertexCount && MergeQuad(&triangles[t], &triangles[t + 3], quad)) {
      shape = quad;
      corners = 4;
      t += 3;
    }
    if (InsideUnitSquare(shape, corners)) {
      // Most draws: nothing to split.
      const std::size_t n = EmitFan(shape, corners, room(FanSize(corners)));
      written += n;
      if (pieces != nullptr) pieces->push_back(static_cast<std::uint32_t>(n));
      continue;
    }
    poly.assign(shape, shape + corners);
    byU.clear();
    SplitAxis(poly, 0, addressU, byU);
    for (const Polygon& p : byU) {
      byV.clear();
      SplitAxis(p, 1, addressV, byV);
      for (const Polygon& q : byV) {
        const std::size_t n = EmitFan(q.data(), q.size(), room(FanSize(q.size())));
        written += n;
        if (pieces != nullptr && n > 0) pieces->push_back(static_cast<std::uint32_t>(n));
      }
    }
  }
  out.resize(written);
}

void BuildGeometry(const RenderStates& states, bool textureBound, PrimitiveType type, VertexFormat format,
                   const void* vertices, std::uint32_t primitiveCount, int screenWidth, int screenHeight,
                   BuiltGeometry& out) {
  out.triangles.clear();
  out.pieces.clear();
  out.useTexture = false;
  const std::uint32_t count = VerticesForPrimitives(type, primitiveCount);
  const std::uint32_t stride = VertexStride(format);
  if (count == 0 || stride == 0 || vertices == nullptr) return;

  const StageMix mix = ResolveStageMix(states.color[0], states.alpha[0], textureBound);
  const bool hasColor = format == VertexFormat::kPosColorTex || format == VertexFormat::kPosColor;
  const bool hasUv = format == VertexFormat::kPosColorTex || format == VertexFormat::kPosTex;
  out.useTexture = textureBound && (mix.colorUsesTexture || mix.alphaUsesTexture);

  // With lighting on and no lights the material's emissive colour and diffuse alpha
  // are what reach the combiner.
  const Material& mat = states.material;
  const Diffuse lit{Clamp01(mat.emissive[0]), Clamp01(mat.emissive[1]), Clamp01(mat.emissive[2]),
                    Clamp01(mat.diffuse[3])};

  float wvp[16];
  Multiply(states.world, states.projection, wvp);

  // Scratch kept between draws: the device draws from one thread. It only grows, so a
  // big draw after a small one is not cleared first.
  static thread_local std::vector<ScreenVertex> verts, tris;
  if (verts.size() < count) verts.resize(count);
  ScreenVertex* vs = verts.data();

  auto shade = [&mix](const Diffuse& d, ScreenVertex& s) {
    s.r = Clamp01((mix.colorFromDiffuse ? d.r : 1.0f) * mix.colorScale);
    s.g = Clamp01((mix.colorFromDiffuse ? d.g : 1.0f) * mix.colorScale);
    s.b = Clamp01((mix.colorFromDiffuse ? d.b : 1.0f) * mix.colorScale);
    s.a = Clamp01((mix.alphaFromDiffuse ? d.a : 1.0f) * mix.alphaScale);
  };
  // Without vertex colours (or with lighting replacing them) the whole draw has one
  // colour; otherwise it is worked out again only where it changes.
  const bool colourPerVertex = hasColor && !states.lighting;
  ScreenVertex shaded{};
  shade(states.lighting ? lit : Diffuse{1.0f, 1.0f, 1.0f, 1.0f}, shaded);
  std::uint32_t shadedArgb = 0;
  bool haveShadedArgb = false;

  const auto* bytes = static_cast<const std::uint8_t*>(vertices);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* p = bytes + std::size_t{i} * stride;
    float pos[3];
    std::memcpy(pos, p, sizeof(pos));
    ScreenVertex& s = vs[i];
    if (colourPerVertex) {
      std::uint32_t argb;
      std::memcpy(&argb, p + 12, 4);
      if (!haveShadedArgb || argb != shadedArgb) {
        shade(FromArgb(argb), shaded);
        shadedArgb = argb;
        haveShadedArgb = true;
      }
    }
    s.r = shaded.r;
    s.g = shaded.g;
    s.b = shaded.b;
    s.a = shaded.a;
    if (hasUv) {
      std::memcpy(&s.u, p + (hasColor ? 16 : 12), sizeof(float));
      std::memcpy(&s.v, p + (hasColor ? 20 : 16), sizeof(float));
    } else {
      s.u = 0.0f;
      s.v = 0.0f;
    }

    // Row vector times the row-major matrix; depth is not needed.
    const float cx = pos[0] * wvp[0] + pos[1] * wvp[4] + pos[2] * wvp[8] + wvp[12];
    const float cy = pos[0] * wvp[1] + pos[1] * wvp[5] + pos[2] * wvp[9] + wvp[13];
    const float cw = pos[0] * wvp[3] + pos[1] * wvp[7] + pos[2] * wvp[11] + wvp[15];
    const float w = cw != 0.0f ? cw : 1.0f;
    // Dividing by one changes nothing, so orthographic draws skip it.
    s.x = ((w == 1.0f ? cx : cx / w) + 1.0f) * 0.5f * screenWidth;
    s.y = (1.0f - (w == 1.0f ? cy : cy / w)) * 0.5f * screenHeight;
  }

  tris.clear();
  // A triangle list is used as built, without a copy.
  const bool asBuilt = type == PrimitiveType::kTriangleList;
  switch (type) {
    case PrimitiveType::kTriangleList:
      break;
    case PrimitiveType::kTriangleStrip:
      for (std::uint32_t i = 0; i < primitiveCount; ++i) {
        // Every other triangle swaps two corners to keep one winding.
        if (i & 1)
          tris.insert(tris.end(), {vs[i + 1], vs[i], vs[i + 2]});
        else
          tris.insert(tris.end(), {vs[i], vs[i + 1], vs[i + 2]});
      }
      break;
    case PrimitiveType::kTriangleFan:
      for (std::uint32_t i = 0; i < primitiveCount; ++i) tris.insert(tris.end(), {vs[0], vs[i + 1], vs[i + 2]});
      break;
    case PrimitiveType::kLineList:
      for (std::uint32_t i = 0; i < primitiveCount; ++i) EmitLine(vs[2 * i], vs[2 * i + 1], tris);
      break;
    case PrimitiveType::kLineStrip:
      for (std::uint32_t i = 0; i < primitiveCount; ++i) EmitLine(vs[i], vs[i + 1], tris);
      break;
    case PrimitiveType::kPointList:
      for (std::uint32_t i = 0; i < primitiveCount; ++i) EmitPoint(vs[i], tris);
      break;
  }

  const ScreenVertex* built = asBuilt ? vs : tris.data();
  const std::size_t builtCount = asBuilt ? count : tris.size();
  if (!out.useTexture) {
    out.triangles.assign(built, built + builtCount);
    return;
  }
  const SamplerState& sampler = states.sampler[0];
  SplitTextureCoordinates(built, builtCount, sampler.addressU, sampler.addressV, out.triangles, &out.pieces);
}

}  // namespace Platform
