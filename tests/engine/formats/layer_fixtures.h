// Small layer files for the reader's and the collision view's tests.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/writers/layer_writer.h"

namespace TestSupport {

// width x height blocks, each stored block numbered into its cells: cell (c, r) of
// block b holds b * 1000 + r * 16 + c and type (b * 16 + r + c) & 0xFF.
inline Tools::LayerSource NumberedLayer(std::uint16_t width, std::uint16_t height, std::uint16_t blocks) {
  Tools::LayerSource layer;
  layer.widthBlocks = width;
  layer.heightBlocks = height;
  layer.typesetName = "types.tyb";
  layer.tilesetName = "tiles.tsb";
  for (std::uint32_t i = 0; i < std::uint32_t{width} * height; ++i) layer.blockMap.push_back(static_cast<std::uint16_t>(i % blocks));
  for (std::uint16_t b = 0; b < blocks; ++b) {
    std::array<std::uint16_t, 256> cells{};
    std::array<std::uint8_t, 256> types{};
    for (int i = 0; i < 256; ++i) {
      cells[i] = static_cast<std::uint16_t>(b * 1000 + i);
      types[i] = static_cast<std::uint8_t>(b * 16 + i / 16 + i % 16);
    }
    layer.blockCells.push_back(cells);
    layer.blockTypes.push_back(types);
  }
  return layer;
}

}  // namespace TestSupport
