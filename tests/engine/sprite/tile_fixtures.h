// Tilesets and layers for the tile tests, written into a data folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/writers/layer_writer.h"
#include "tools/writers/tileset_writer.h"

namespace TestSupport {

// Matrix m is one flat colour made from its number (matrix 0 stays clear).
inline Tools::TilesetSource FlatTileset(std::uint32_t matrices) {
  Tools::TilesetSource source;
  source.matrices.resize(matrices);
  for (std::uint32_t m = 1; m < matrices; ++m) {
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x)
        source.matrices[m].Set(x, y, static_cast<std::uint8_t>(m * 40), static_cast<std::uint8_t>(m * 90),
                               static_cast<std::uint8_t>(255 - m * 20));
  }
  return source;
}

inline std::string AsString(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace TestSupport
