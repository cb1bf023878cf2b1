// Turns one fixed-function draw (vertices in one of the four layouts, the current
// transforms, material and stage-0 combiner) into screen-space triangles that a
// plain textured-triangle rasteriser can draw: colours baked into the vertices,
// strips, fans, lines and points made into triangle lists, and texture coordinates
// split so each piece stays inside 0..1.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/render/graphics_device.h"

namespace Platform {

struct ScreenVertex {
  float x, y;        // logical screen pixels, y down
  float r, g, b, a;  // 0..1
  float u, v;
};

struct BuiltGeometry {
  std::vector<ScreenVertex> triangles;  // three per triangle
  std::vector<std::uint32_t> pieces;    // vertex count of each split piece, in order
  bool useTexture = false;
};

// How stage 0 mixes the texture with the diffuse colour, as far as a rasteriser that
// multiplies texture by vertex colour can follow it.
struct StageMix {
  bool colorUsesTexture = false;
  bool alphaUsesTexture = false;
  float colorScale = 1.0f;  // 2 for modulate-2x
  float alphaScale = 1.0f;
  bool colorFromDiffuse = true;
  bool alphaFromDiffuse = true;
};
StageMix ResolveStageMix(const StageOps& color, const StageOps& alpha, bool textureBound);

// Most pieces one triangle is split into per axis; past that the coordinates are clamped.
inline constexpr int kMaxRepeatsPerAxis = 64;

// True when the built draw cannot change a pixel: blending source alpha over inverse
// source alpha with every vertex's alpha 0 (untextured, or a texture whose alpha the
// vertex alpha scales) leaves colour and alpha as they were.
bool LeavesPixelsUnchanged(const RenderStates& states, const BuiltGeometry& geometry);

void BuildGeometry(const RenderStates& states, bool textureBound, PrimitiveType type, VertexFormat format,
                   const void* vertices, std::uint32_t primitiveCount, int screenWidth, int screenHeight,
                   BuiltGeometry& out);

// Splits triangles (three vertices each) so every piece's texture coordinates lie in
// 0..1 under the given address modes; appends the pieces' triangles to out and their
// vertex counts to pieces. Two triangles that make one evenly mapped quad are split
// as that quad, so a rectangle's pieces stay rectangles.
void SplitTextureCoordinates(const ScreenVertex* triangles, std::size_t vertexCount, TextureAddress addressU,
                             TextureAddress addressV, std::vector<ScreenVertex>& out,
                             std::vector<std::uint32_t>* pieces = nullptr);

}  // namespace Platform
