// The request every map probe carries: which collision layer, which cell records
// count as solid, how often an edge is sampled and whether the facing side must be solid.
#pragma once

#include <cstdint>

namespace Sp {
class CollisionLayer;
}

struct MapProbe {
  // Select modes: which records take part.
  static constexpr std::uint32_t kSelectAll = 0;
  static constexpr std::uint32_t kSelectClassBits = 1;  // (1 << class) & value
  static constexpr std::uint32_t kSelectClass = 2;      // class == value
  static constexpr std::uint32_t kSelectIdBits = 3;     // (1 << (id & 31)) & value
  static constexpr std::uint32_t kSelectId = 4;         // id == value
  static constexpr std::uint32_t kDefaultStep = 16;     // one sample per cell

  const Sp::CollisionLayer* layer = nullptr;  // null: no map, nothing ever hits
  std::uint32_t selectMode = kSelectAll;
  std::uint32_t selectValue = 0;
  // Game-flag conditions, each 0 for none.
  std::uint32_t anyOfFlags = 0;
  std::uint32_t allOfFlags = 0;
  std::uint32_t noneOfFlags = 0;
  std::uint32_t notAllOfFlags = 0;
  std::uint32_t step = kDefaultStep;  // map pixels between samples along an edge; never 0
  std::uint8_t checkSide = 1;         // the record must be solid on the side facing the mover

  void RequireAnyFlags(std::uint32_t flags);
  void ExcludeFlags(std::uint32_t flags);

  // The penetration depth of the cell under a map pixel for a mover travelling in
  // direction d; 0 when it does not hit.
  static std::uint32_t TestCell(std::uint16_t x, std::uint16_t y, std::uint32_t direction, const MapProbe& probe);
};
