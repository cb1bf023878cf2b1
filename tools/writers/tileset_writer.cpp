/*
 * Builds tileset bytes from 12x12 images and also paints sample images. WriteTileset cuts each
 * matrix into quadrants, keeps one copy of blocks that match directly or mirrored, and writes a
 * header, four reference words per matrix and then the blocks. DrawSampleTile works out a
 * brightness change per pixel, in its own switch for kinds up to Hill and through LookShade for
 * later ones, then stamps the number on top. The two halves share only TileImage, so any image can
 * be written, drawn here or not.
 */
#include "tools/writers/tileset_writer.h"

#include <cstring>
#include <map>

#include "runtime/base/assert.h"

namespace Tools {

namespace {

constexpr int kQuad = 6;
// A block holds 6 * 6 * 4 = 144 bytes but starts on a 256-byte boundary within the block area,
// leaving 112 zero bytes before the next one.
constexpr std::size_t kBlockUnit = 256;
using Block = std::array<std::uint8_t, kQuad * kQuad * 4>;

// Pixel (c, r) of a stored block lands at this spot of its quadrant.
void Mirrored(int mode, int c, int r, int& x, int& y) {
  // Bit 0 of mode flips columns and bit 1 flips rows: in mode 1 column 0 maps to 5. Each flip
  // undoes itself, so one mapping serves both to look a block up and to show it.
  x = (mode & 1) ? kQuad - 1 - c : c;
  y = (mode & 2) ? kQuad - 1 - r : r;
}

// Reads a quadrant as the block that would have to be stored for it to appear under this mode.
// Quadrants run 0 top left, 1 top right, 2 bottom left, 3 bottom right, so 3 starts at pixel (6,
// 6).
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
  // The matrix count is written as two bytes, hence the upper limit.
  Assert(!source.matrices.empty() && source.matrices.size() <= 0xFFFF);
  std::vector<Block> blocks;
  // Keyed by the full pixel data, so two blocks count as equal only when all 144 bytes match.
  std::map<Block, std::uint32_t> known;
  std::vector<std::uint32_t> words;
  for (const TileImage& tile : source.matrices) {
    for (int q = 0; q < 4; ++q) {
      std::uint32_t word = 0;
      bool found = false;
      // Mode 0 is tried first, so a quadrant that matches in several ways gets the lowest mode.
      for (int mode = 0; mode < 4 && !found; ++mode) {
        const auto it = known.find(StoredBlock(tile, q, mode));
        // The mode sits in bits 26 and 27 above the block index: block 5 flipped both ways is
        // 0x0C000005. At most 4 * 65535 = 262140 blocks can exist, so an index never reaches those
        // bits.
        if (it != known.end()) word = it->second | (static_cast<std::uint32_t>(mode) << 26), found = true;
      }
      if (!found) {
        // New blocks are stored unflipped; a later mirror image then finds them through modes 1 to
        // 3.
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
  // Four zero bytes bring the header to 8, so the words start at offset 8 and the blocks at 8 + 16
  // * matrices.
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
    {"spikes", TileKind::Spikes}, {"hay", TileKind::Hay},     {"fence", TileKind::Fence},
    {"roof", TileKind::Roof},   {"window", TileKind::Window}, {"door", TileKind::Door},
    {"cobble", TileKind::Cobble}, {"castle", TileKind::Castle}, {"battlement", TileKind::Battlement},
    {"star", TileKind::Star},   {"mat", TileKind::Mat},       {"trunk", TileKind::Trunk},
    {"bush", TileKind::Bush},   {"flower", TileKind::Flower}, {"plank", TileKind::Plank},
    {"chimney", TileKind::Chimney}, {"banner", TileKind::Banner}, {"lamp", TileKind::Lamp},
    {"column", TileKind::Column}, {"rope", TileKind::Rope},
};

// Clamps instead of wrapping: 200 + 70 gives 255 and 30 - 40 gives 0.
std::uint8_t Shade(int v, int delta) { return static_cast<std::uint8_t>(v + delta < 0 ? 0 : v + delta > 255 ? 255 : v + delta); }

// Must stay outside the real shades, which run from -90 to 140 in LookShade.
constexpr int kClear = 1000;  // a pixel of air: fully transparent

int Abs(int v) { return v < 0 ? -v : v; }

// The shade of pixel (x, y) of the look kinds, or kClear; a pixel with its own
// colour sets own and answers 0.
int LookShade(TileKind kind, int number, int x, int y, std::array<int, 3>& own, bool& useOwn) {
  useOwn = false;
  // The returned 0 is only a filler: the caller looks at useOwn before it would apply a shade.
  auto colour = [&](int r, int g, int b) {
    own = {r, g, b};
    useOwn = true;
    return 0;
  };
  switch (kind) {
    case TileKind::Spikes: {
      // two spikes standing on a dark base row
      if (y == 11) return -60;
      // Doubled coordinates give each 6-pixel half a centre between two pixels: x 0..5 becomes -5,
      // -3, -1, 1, 3, 5. Row 1 therefore shows a tip two pixels wide, and from row 5 down the
      // spike fills its half.
      const int off = x < 6 ? x * 2 - 5 : x * 2 - 17;
      if (Abs(off) > y) return kClear;
      return off < 0 ? 50 : -10;
    }
    case TileKind::Hay: return ((x * 2 + y) % 5 == 0) ? -50 : ((x + y * 3) % 7 == 0 ? 35 : 0);
    case TileKind::Fence: {
      const bool post = (x >= 1 && x <= 2) || (x >= 8 && x <= 9);
      const bool rail = (y >= 3 && y <= 4) || (y >= 8 && y <= 9);
      // Cuts the outer top corner of both posts. Posts are tested before rails, so they run
      // unbroken across them.
      if (post && y == 0 && (x == 1 || x == 9)) return kClear;
      if (post) return (x == 2 || x == 9) ? -35 : 10;
      if (rail) return y == 3 || y == 8 ? 15 : -20;
      return kClear;
    }
    case TileKind::Roof:
      if (y % 4 == 3) return -60;
      // Joints move two columns per course: 0, 4, 8 in the first and 2, 6, 10 in the second.
      if ((x + (y / 4) * 2) % 4 == 0) return -30;
      return y % 4 == 0 ? 25 : 0;
    case TileKind::Window:
      if (x < 2 || x > 9 || y < 2 || y > 9) return y == 11 || x == 11 ? -30 : 0;
      if (x == 5 || x == 6 || y == 5 || y == 6) return -70;
      return ((x + y) % 7 == 0) ? 140 : 100;
    case TileKind::Door:
      if (y == 0 || x == 0 || x == 11) return -60;
      if (x == 9 && y == 6) return colour(230, 200, 80);
      return x % 3 == 0 ? -35 : 0;
    case TileKind::Cobble: {
      const int row = y / 4;
      // Courses are four rows high with mortar in the last; upright joints fall on columns 5 and
      // 11 in even courses, 2 and 8 in odd ones.
      if (y % 4 == 3 || (x + (row % 2) * 3) % 6 == 5) return -55;
      return y % 4 == 0 ? 25 : ((x * 5 + y * 3) % 11 == 0 ? -15 : 0);
    }
    case TileKind::Castle: {
      // The upper course has its joint at column 0 and the lower at column 6, which staggers the
      // blocks.
      const int shift = y < 6 ? 0 : 6;
      if (y == 5 || y == 11 || (x + shift) % 12 == 0) return -50;
      if (y == 0 || y == 6) return 20;
      return (x * 5 + y * 3) % 9 == 0 ? -15 : 0;
    }
    case TileKind::Battlement:
      // The gap is cut first; row 5 below it is then lit like the top edge, as it is the gap's
      // floor.
      if (x >= 4 && x <= 7 && y < 5) return kClear;
      if (y == 11 || x == 0 || x == 11) return -50;
      if (y == 0 || (y == 5 && x >= 4 && x <= 7)) return 25;
      return (x * 5 + y * 3) % 9 == 0 ? -15 : 0;
    case TileKind::Star: {
      // The number moves the star within columns 2..9 and rows 2..8, so its four arms also fit.
      // Number 3 puts it at (9, 4); even numbers get the arms.
      const int sx = 2 + (number * 5) % 8, sy = 2 + (number * 3) % 7;
      if (x == sx && y == sy) return colour(255, 255, 230);
      if ((Abs(x - sx) + Abs(y - sy)) == 1 && number % 2 == 0) return colour(200, 200, 170);
      return y;
    }
    case TileKind::Mat: return y == 0 ? 35 : ((y / 3) % 2 ? -25 : 0);
    case TileKind::Trunk:
      if (x < 3 || x > 8) return kClear;
      if (x == 3 || x == 8) return -40;
      return (x + y * 2) % 5 == 0 ? -25 : 0;
    case TileKind::Bush: {
      // Doubled coordinates again: a circle centred on (5.5, 6.5) with a radius of about 5.7
      // pixels.
      const int dx = x * 2 - 11, dy = y * 2 - 13;
      if (dx * dx + dy * dy > 130 || y < 1) return kClear;
      return ((x * 3 + y * 7) % 5 < 2) ? -45 : (dy < -4 ? 25 : 0);
    }
    case TileKind::Flower: {
      // The stem has to come before the petals: pixel (5, 6) scores 1 + 25 = 26, which the petal
      // test of 30 below would also accept.
      if ((x == 5 || x == 6) && y >= 6) return colour(60, 150, 60);
      if (y == 9 && (x == 7 || x == 8)) return colour(60, 150, 60);
      const int dx = x * 2 - 11, dy = y * 2 - 7;
      if (dx * dx + dy * dy <= 4) return colour(250, 220, 60);
      if (dx * dx + dy * dy <= 30) return 0;
      return kClear;
    }
    case TileKind::Plank:
      if (y % 4 == 3) return -50;
      // One joint per board, at columns 3, 8 and 1 from top to bottom.
      if (x == ((y / 4) * 5 + 3) % 12) return -35;
      return y == 0 ? 35 : 0;
    case TileKind::Chimney:
      if (y < 2) return -90;
      return (y % 6 == 5 || (x + (y / 6) * 6) % 12 == 0) ? -70 : 0;
    case TileKind::Banner:
      if (x < 2 || x > 9) return kClear;
      // Cuts a notch that widens downwards: columns 5 and 6 in row 8, 4 to 7 in row 9, and the
      // full cloth width by row 11.
      if (y >= 8 && Abs(x * 2 - 11) < (y - 7) * 2) return kClear;
      if (y == 0) return colour(200, 170, 60);
      return (x == 5 || x == 6) ? 60 : 0;
    case TileKind::Lamp:
      if (y < 4 && x >= 3 && x <= 8) return (y == 0 || x == 3 || x == 8) ? -60 : 40;
      if (y >= 4 && (x == 5 || x == 6)) return colour(60, 60, 70);
      if (y == 11 && x >= 3 && x <= 8) return colour(60, 60, 70);
      return kClear;
    case TileKind::Column:
      if (x == 0 || x == 11) return -55;
      return x % 3 == 0 ? -30 : (x % 3 == 1 ? 20 : 0);
    case TileKind::Rope:
      if (x < 5 || x > 6) return kClear;
      return (y + x) % 3 == 0 ? -45 : 15;
    default: return 0;
  }
}

}  // namespace

bool ParseTileKind(std::string_view name, TileKind& kind) {
  // The match is exact and case-sensitive; an unknown name leaves kind untouched.
  for (const KindName& k : kKinds) {
    if (name == k.name) {
      kind = k.kind;
      return true;
    }
  }
  return false;
}

TileImage DrawSampleTile(TileKind kind, int number, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                         bool numbered) {
  TileImage t;
  for (int y = 0; y < kTileSide; ++y) {
    for (int x = 0; x < kTileSide; ++x) {
      int d = 0;
      std::uint8_t a = 255;
      // Relies on the order of the enum: a kind declared after Hill is drawn by LookShade and
      // never reaches the switch below.
      if (kind > TileKind::Hill) {
        std::array<int, 3> own{};
        bool useOwn = false;
        d = LookShade(kind, number, x, y, own, useOwn);
        // Clear pixels are sorted out before Shade, which would turn 1000 into plain white.
        if (d == kClear) {
          t.Set(x, y, 0, 0, 0, 0);
        } else if (useOwn) {
          t.Set(x, y, Shade(own[0], 0), Shade(own[1], 0), Shade(own[2], 0));
        } else {
          t.Set(x, y, Shade(r, d), Shade(g, d), Shade(b, d));
        }
        continue;
      }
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
          // Outside the disc the pixel takes a fixed blue, not the caller's colour. The continue
          // moves on to the next x and so skips the shared Set after the switch, which would
          // overwrite it.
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
        default: break;
      }
      t.Set(x, y, Shade(r, d), Shade(g, d), Shade(b, d), a);
    }
  }
  if (!numbered) return t;
  // The number, two digits in the top-left corner, so a frame shows which matrix is where.
  const int digits[2] = {(number / 10) % 10, number % 10};
  for (int i = 0; i < 2; ++i) {
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 3; ++col) {
        // Shifting 4 right by the column tests bits 2, 1, 0 from left to right. The digits cover
        // columns 1..3 and 5..7 in rows 1..5, in opaque white even over clear pixels.
        if (kDigits[digits[i]][row] & (4 >> col)) t.Set(1 + i * 4 + col, 1 + row, 255, 255, 255, 255);
      }
    }
  }
  return t;
}

}  // namespace Tools
