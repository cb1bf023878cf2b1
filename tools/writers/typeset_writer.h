// Writes typeset files (.tyb): the cell-type records the collision layer reads.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Tools {

struct CellTypeSource {
  std::uint32_t id = 0;
  std::uint32_t flags = 0;  // class in bits 0..4, full cell, solid sides, game flags from bit 10
  // Per side (left, right, top, bottom) and row or column: where solid material begins.
  std::array<std::array<std::uint8_t, 16>, 4> profiles{};
};

// Record t at byte 4 + 72 t; n is one less than the number of types (at least one).
std::vector<std::uint8_t> WriteTypeset(const std::vector<CellTypeSource>& types);

// The game's ground types: 0 empty, 1 a solid full cell, 2 a one-way platform, 3 and 4
// steep slopes up and down, 5 to 8 the two halves of gentle slopes up and down, 9 a
// hazard with no solid side. Ground is class 2, which the game's probes select.
std::vector<CellTypeSource> StandardTypes();

}  // namespace Tools
