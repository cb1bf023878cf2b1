// Writes layer files (.lyb): a block map over stored 16x16-cell blocks with their
// cell types, object records and zones. LayerFromCells turns a whole grid of cells
// into blocks, storing each distinct block once.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Tools {

struct LayerSource {
  std::uint16_t widthBlocks = 1;
  std::uint16_t heightBlocks = 1;
  std::uint16_t alignX = 0;
  std::uint16_t alignY = 0;
  std::string typesetName;  // may be empty: the layer then has no collision
  std::string tilesetName;
  std::vector<std::uint16_t> blockMap;  // widthBlocks x heightBlocks, rows from the top
  std::vector<std::array<std::uint8_t, 18>> objects;
  std::vector<std::array<std::uint16_t, 4>> plainZones;     // x1, y1, x2, y2 in world pixels
  std::vector<std::array<std::uint16_t, 8>> extendedZones;  // the same, then p0..p3
  std::vector<std::array<std::uint16_t, 256>> blockCells;   // rows from the top
  std::vector<std::array<std::uint8_t, 256>> blockTypes;
};

// A scene object record: type at byte 12, position in world pixels at 14 and 16.
struct ObjectRecord {
  std::uint8_t type = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint8_t byte1 = 0;
  std::uint8_t byte2 = 0;
  std::uint8_t byte3 = 0;
  std::uint16_t flags = 0;
};
std::array<std::uint8_t, 18> PackObjectRecord(const ObjectRecord& object);

// Cells and types of the whole layer, row-major from the top, widthBlocks x 16 cells
// wide; identical blocks share one stored block.
void SetLayerCells(LayerSource& layer, const std::vector<std::uint16_t>& cells, const std::vector<std::uint8_t>& types);

std::vector<std::uint8_t> WriteLayerFile(const LayerSource& layer);

}  // namespace Tools
