// Small generated collision maps: one character per 16-pixel cell, over the game's
// standard cell types unless a test brings its own typeset.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/collision/collision_map.h"
#include "tools/writers/layer_writer.h"
#include "tools/writers/typeset_writer.h"

namespace CollisionTest {

// '.' 0 empty, '#' 1 solid, '=' 2 one-way, '/' 3 and '\\' 4 steep slopes, '!' 9 hazard;
// a digit stands for its own type.
inline std::uint8_t CellType(char c) {
  switch (c) {
    case '#': return 1;
    case '=': return 2;
    case '/': return 3;
    case '\\': return 4;
    case '!': return 9;
    default: return (c >= '0' && c <= '9') ? static_cast<std::uint8_t>(c - '0') : 0;
  }
}

// The bytes of a map and its typeset, kept alive beside the map built over them.
struct TestMap {
  std::vector<std::uint8_t> layer;
  std::vector<std::uint8_t> typeset;
  CollisionMap map;

  TestMap(std::uint16_t widthBlocks, std::uint16_t heightBlocks, const std::vector<std::string>& rows,
          const std::vector<Tools::CellTypeSource>& types = Tools::StandardTypes()) {
    Tools::LayerSource source;
    source.widthBlocks = widthBlocks;
    source.heightBlocks = heightBlocks;
    source.typesetName = "types.tyb";
    source.tilesetName = "tiles.tsb";
    const std::size_t columns = std::size_t{widthBlocks} * 16;
    const std::size_t cellRows = std::size_t{heightBlocks} * 16;
    std::vector<std::uint16_t> cells(columns * cellRows, 0);
    std::vector<std::uint8_t> cellTypes(columns * cellRows, 0);
    for (std::size_t r = 0; r < rows.size() && r < cellRows; ++r) {
      for (std::size_t c = 0; c < rows[r].size() && c < columns; ++c) cellTypes[r * columns + c] = CellType(rows[r][c]);
    }
    Tools::SetLayerCells(source, cells, cellTypes);
    layer = Tools::WriteLayerFile(source);
    typeset = Tools::WriteTypeset(types);
    map.BuildFromBytes(layer.data(), layer.size(), "test.lyb", typeset.data(), typeset.size());
  }

  // The game's entity request: ground cells (class 2) only.
  MapProbe Probe() const { return map.MakeProbe(MapProbe::kSelectClassBits, 4); }
};

}  // namespace CollisionTest
