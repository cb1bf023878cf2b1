// Writes tilesets (.tsb): 12x12-pixel matrices stored as four 6x6 quadrant blocks.
// A quadrant that equals a stored block, as it stands or mirrored, reuses it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Tools {

inline constexpr int kTileSide = 12;

struct TileImage {
  std::array<std::uint8_t, kTileSide * kTileSide * 4> rgba{};  // R, G, B, A per pixel, rows from the top
  void Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    std::uint8_t* p = &rgba[static_cast<std::size_t>((y * kTileSide + x) * 4)];
    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
  }
};

struct TilesetSource {
  std::uint16_t flags = 0;
  std::vector<TileImage> matrices;  // matrix 0 first: the empty tile, never drawn
};

std::vector<std::uint8_t> WriteTileset(const TilesetSource& source);

// The sample kinds of tile, drawn with their matrix number in the corner unless
// numbered is false. The kinds after Hill are the levels' looks: transparent where
// the thing they show has air around it (fence, spikes, bush, ...).
enum class TileKind {
  Sky, Ground, Grass, Brick, Stone, Wood, Water, Cloud, Leaves, Sand, Metal, Hill,
  Spikes, Hay, Fence, Roof, Window, Door, Cobble, Castle, Battlement, Star, Mat, Trunk,
  Bush, Flower, Plank, Chimney, Banner, Lamp, Column, Rope
};
bool ParseTileKind(std::string_view name, TileKind& kind);
TileImage DrawSampleTile(TileKind kind, int number, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                         bool numbered = true);

}  // namespace Tools
