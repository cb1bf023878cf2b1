#include "tools/writers/tileset_writer.h"

#include <cstring>
#include <map>

#include "runtime/base/assert.h"

namespace Tools {

namespace {

constexpr int kQuad = 6;
constexpr std::size_t kBlockUnit = 256;
using Block = std::array<std::uint8_t, kQuad * kQuad * 4>;

// Pixel (c, r) of a stored block lands at this spot of its quadrant.
void Mirrored(int mode, int c, int r, int& x, int& y) {
  x = (mode & 1) ? kQuad - 1 - c : c;
  y = (mode & 2) ? kQuad - 1 - r : r;
}

Block StoredBlock(const TileImage& tile, int quadrant, int mode) {
  const int qx = (quadrant & 1) * kQuad;
  const int qy = (quadrant >> 1) * kQuad;
  Block b{};
  for (int r = 0; r < kQuad; ++r) {
    for (int c = 0; c < kQuad; ++c) {
      int x, y;
      Mirrored(mode, c, r, x, y);
      std::memcpy(&b[static_cast<std::size_t>((r * kQuad + c) * 4)],
                  &tile.rgba[static_cast<std::size_t>(((qy + y) * kTileSide + qx + x) * 4)], 4);
    }
  }
  return b;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> WriteTileset(const TilesetSource& source) {
  Assert(!source.matrices.empty() && source.matrices.size() <= 0xFFFF);
  std::vector<Block> blocks;
  std::map<Block, std::uint32_t> known;
  std::vector<std::uint32_t> words;
  for (const TileImage& tile : source.matrices) {
    for (int q = 0; q < 4; ++q) {
      std::uint32_t word = 0;
      bool found = false;
      for (int mode = 0; mode < 4 && !found; ++mode) {
        const auto it = known.find(StoredBlock(tile, q, mode));
        if (it != known.end()) word = it->second | (static_cast<std::uint32_t>(mode) << 26), found = true;
      }
      if (!found) {
        const Block b = StoredBlock(tile, q, 0);
        word = static_cast<std::uint32_t>(blocks.size());
        known.emplace(b, word);
        blocks.push_back(b);
      }
      words.push_back(word);
    }
  }
  std::vector<std::uint8_t> out;
  out.push_back(static_cast<std::uint8_t>(source.flags));
  out.push_back(static_cast<std::uint8_t>(source.flags >> 8));
  out.push_back(static_cast<std::uint8_t>(source.matrices.size()));
  out.push_back(static_cast<std::uint8_t>(source.matrices.size() >> 8));
  Put32(out, 0);
  for (std::uint32_t w : words) Put32(out, w);
  const std::size_t area = out.size();
  out.resize(area + blocks.size() * kBlockUnit, 0);
  for (std::size_t i = 0; i < blocks.size(); ++i) std::memcpy(&out[area + i * kBlockUnit], blocks[i].data(), blocks[i].size());
  // The last block needs only its own bytes.
  if (!blocks.empty()) out.resize(area + (blocks.size() - 1) * kBlockUnit + sizeof(Block));
  return out;
}

namespace {

// Digits 3 wide and 5 tall, bit 2 the leftmost pixel.
constexpr std::uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

struct KindName {
  const char* name;
  TileKind kind;
};
constexpr KindName kKinds[] = {
    {"sky", TileKind::Sky},     {"ground", TileKind::Ground}, {"grass", TileKind::Grass},
    {"brick", TileKind::Brick}, {"stone", TileKind::Stone},   {"wood", TileKind::Wood},
    {"water", TileKind::Water}, {"cloud", TileKind::Cloud},   {"leaves", TileKind::Leaves},
    {"sand", TileKind::Sand},   {"metal", TileKind::Metal},   {"hill", TileKind::Hill},
};

std::uint8_t Shade(int v, int delta) { return static_cast<std::uint8_t>(v + delta < 0 ? 0 : v + delta > 255 ? 255 : v + delta); }

}  // namespace

bool ParseTileKind(std::string_view name, TileKind& kind) {
  for (const KindName& k : kKinds) {
    if (name == k.name) {
      kind = k.kind;
      return true;
    }
  }
  return false;
}

TileImage DrawSampleTile(TileKind kind, int number, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  TileImage t;
  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide; ++x) {
      int d = 0;
      std::uint8_t a = 255;
      switch (kind) {
        case TileKind::Sky: d = y * 2; break;
        case TileKind::Ground: d = ((x * 7 + y * 5) % 11 == 0) ? -40 : 0; break;
        case TileKind::Grass: d = y < 4 ? 40 : ((x + y) % 5 == 0 ? -30 : -60); break;
        case TileKind::Brick: d = (y % 6 == 5 || (x + (y / 6) * 6) % 12 == 0) ? -70 : 0; break;
        case TileKind::Stone: d = (x == 0 || y == 0) ? 40 : (x == 11 || y == 11) ? -40 : 0; break;
        case TileKind::Wood: d = (x % 4 == 0) ? -45 : (y % 5 == 2 ? -15 : 0); break;
        case TileKind::Water: d = ((x + y * 3) % 8 < 2) ? 50 : 0; a = 200; break;
        case TileKind::Cloud: {
          const int dx = x * 2 - 11, dy = y * 2 - 11;
          if (dx * dx + dy * dy >= 110) {
            t.Set(x, y, 120, 170, 235);
            continue;
          }
          break;
        }
        case TileKind::Leaves: d = ((x * 3 + y * 7) % 5 < 2) ? -50 : 0; break;
        case TileKind::Sand: d = ((x * 5 + y * 3) % 7 == 0) ? 30 : 0; break;
        case TileKind::Metal: d = (x == y || x + y == 11) ? 60 : 0; break;
        case TileKind::Hill:
          // Sky above the slope, so a hill line needs nothing behind it.
          if (y < 11 - (x < 6 ? x : 11 - x) * 2) {
            t.Set(x, y, 150, 200, 240);
            continue;
          }
          break;
      }
      t.Set(x, y, Shade(r, d), Shade(g, d), Shade(b, d), a);
    }
  }
  // The number, two digits in the top-left corner, so a frame shows which matrix is where.
  const int digits[2] = {(number / 10) % 10, number % 10};
  for (int i = 0; i < 2; ++i) {
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 3; ++col) {
        if (kDigits[digits[i]][row] & (4 >> col)) t.Set(1 + i * 4 + col, 1 + row, 255, 255, 255, 255);
      }
    }
  }
  return t;
}

}  // namespace Tools
