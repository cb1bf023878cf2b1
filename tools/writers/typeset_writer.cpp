#include "tools/writers/typeset_writer.h"

#include <cstdio>
#include <cstdlib>

namespace Tools {

namespace {

constexpr std::uint32_t kGroundClass = 2;
constexpr std::uint32_t kFullCell = 0x20;
constexpr std::uint32_t kSolidLeft = 0x40;
constexpr std::uint32_t kSolidRight = 0x80;
constexpr std::uint32_t kSolidTop = 0x100;
constexpr std::uint32_t kSolidBottom = 0x200;
constexpr std::uint32_t kSolidAll = kSolidLeft | kSolidRight | kSolidTop | kSolidBottom;
constexpr std::uint32_t kOneWayFlag = 2u << 10;
constexpr int kLeft = 0, kRight = 1, kTop = 2;

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A floor surface whose height above the cell's bottom grows from `from` at column 0
// to `from + rise` at column 15, in 16ths of a cell; the side profiles follow it.
CellTypeSource Slope(std::uint32_t id, int surfaceAtLeft, int surfaceAtRight) {
  CellTypeSource type;
  type.id = id;
  // Stood on from above only: a profile starts solid at one distance and runs to the
  // far side, so a solid bottom would count the air above the surface as inside.
  type.flags = kGroundClass | kSolidTop;
  for (int x = 0; x < 16; ++x) {
    // Distance from the top at which the column turns solid.
    const int depth = surfaceAtLeft + (surfaceAtRight - surfaceAtLeft) * x / 15;
    type.profiles[kTop][x] = static_cast<std::uint8_t>(depth);
  }
  for (int y = 0; y < 16; ++y) {
    int fromLeft = 16, fromRight = 16;  // rows above the surface hold no solid
    for (int x = 0; x < 16; ++x) {
      if (y >= type.profiles[kTop][x]) {
        if (fromLeft == 16) fromLeft = x;
        fromRight = 15 - x;
      }
    }
    // A row without solid keeps 15, the deepest start a profile byte can say here.
    type.profiles[kLeft][y] = static_cast<std::uint8_t>(fromLeft == 16 ? 15 : fromLeft);
    type.profiles[kRight][y] = static_cast<std::uint8_t>(fromRight == 16 ? 15 : fromRight);
  }
  // The bottom profile stays 0: every column is solid down to the cell's bottom.
  return type;
}

}  // namespace

std::vector<std::uint8_t> WriteTypeset(const std::vector<CellTypeSource>& types) {
  if (types.empty()) {
    std::fprintf(stderr, "WriteTypeset: a typeset needs at least type 0\n");
    std::abort();
  }
  std::vector<std::uint8_t> out;
  out.reserve(4 + 72 * types.size());
  Put32(out, static_cast<std::uint32_t>(types.size() - 1));
  for (const CellTypeSource& type : types) {
    Put32(out, type.id);
    Put32(out, type.flags);
    for (const auto& side : type.profiles) out.insert(out.end(), side.begin(), side.end());
  }
  return out;
}

std::vector<CellTypeSource> StandardTypes() {
  std::vector<CellTypeSource> types(10);
  for (std::uint32_t t = 0; t < types.size(); ++t) types[t].id = t;

  // A full cell still takes its depth from its profile, so the profiles stay 0.
  types[1].flags = kGroundClass | kFullCell | kSolidAll;
  // Stood on from above only; the game's landing pass looks for game flag 2.
  types[2].flags = kGroundClass | kSolidTop | kOneWayFlag;

  // Surfaces as distances from the top: 15 is the bottom row, 0 the top row.
  types[3] = Slope(3, 15, 0);  // steep, up to the right
  types[4] = Slope(4, 0, 15);  // steep, down to the right
  types[5] = Slope(5, 15, 8);  // gentle up: lower cell, then upper
  types[6] = Slope(6, 7, 0);
  types[7] = Slope(7, 0, 7);  // gentle down: upper cell, then lower
  types[8] = Slope(8, 8, 15);

  // A hazard: the game reads its type number; it stops nothing.
  types[9].flags = 0;
  return types;
}

}  // namespace Tools
