/*
 * Turns a grid of cells into shared 16x16 blocks and serialises the layer as little-endian 16-bit
 * words and raw bytes. SetLayerCells fills the block map and both block arrays of a LayerSource,
 * which WriteLayerFile then writes out in a fixed order behind a header of counts.
 * PackObjectRecord makes the 18-byte entries that the caller puts in the layer's object list.
 */
#include "tools/writers/layer_writer.h"

#include "runtime/base/assert.h"

#include <cstring>
#include <map>
#include <utility>

namespace Tools {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The name must be shorter than its field, so at least one zero byte follows it: a 64-byte field
// takes up to 63 characters.
void PutName(std::vector<std::uint8_t>& out, const std::string& name, std::size_t field) {
  Assert(name.size() < field, "layer name too long for its field: %s", name.c_str());
  const std::size_t at = out.size();
  out.resize(at + field, 0);
  std::memcpy(out.data() + at, name.data(), name.size());
}

}  // namespace

// Bytes not set here stay zero. Words go low byte first, and a negative position keeps its two's
// complement bits: x = -2 is stored as FE FF.
std::array<std::uint8_t, 18> PackObjectRecord(const ObjectRecord& o) {
  std::array<std::uint8_t, 18> r{};
  r[1] = o.byte1;
  r[2] = o.byte2;
  r[3] = o.byte3;
  r[6] = static_cast<std::uint8_t>(o.flags);
  r[7] = static_cast<std::uint8_t>(o.flags >> 8);
  r[12] = o.type;
  r[14] = static_cast<std::uint8_t>(o.x);
  r[15] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(o.x) >> 8);
  r[16] = static_cast<std::uint8_t>(o.y);
  r[17] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(o.y) >> 8);
  return r;
}

void SetLayerCells(LayerSource& layer, const std::vector<std::uint16_t>& cells, const std::vector<std::uint8_t>& types) {
  const std::size_t widthCells = std::size_t{layer.widthBlocks} * 16;
  const std::size_t heightCells = std::size_t{layer.heightBlocks} * 16;
  Assert(cells.size() == widthCells * heightCells && types.size() == cells.size());
  layer.blockMap.clear();
  layer.blockCells.clear();
  layer.blockTypes.clear();
  std::map<std::pair<std::array<std::uint16_t, 256>, std::array<std::uint8_t, 256>>, std::uint16_t> stored;
  for (std::size_t by = 0; by < layer.heightBlocks; ++by) {
    for (std::size_t bx = 0; bx < layer.widthBlocks; ++bx) {
      std::array<std::uint16_t, 256> c{};
      std::array<std::uint8_t, 256> t{};
      for (std::size_t r = 0; r < 16; ++r) {
        for (std::size_t k = 0; k < 16; ++k) {
          // With 4 blocks across (64 cells), block bx 2, by 1, row 3, column 4 reads cell (16 + 3)
          // * 64 + 32 + 4 = 1252.
          const std::size_t at = (by * 16 + r) * widthCells + bx * 16 + k;
          c[r * 16 + k] = cells[at];
          t[r * 16 + k] = types[at];
        }
      }
      // The key joins cells and types, so blocks that look alike but differ in types stay apart.
      // The new index takes effect only if the pair is new; otherwise emplace keeps the earlier
      // one.
      const auto [it, added] = stored.emplace(std::make_pair(c, t), static_cast<std::uint16_t>(layer.blockCells.size()));
      if (added) {
        // Keeps the count within 16 bits, so the highest index is 0xFFFE.
        Assert(layer.blockCells.size() < 0xFFFF);
        layer.blockCells.push_back(c);
        layer.blockTypes.push_back(t);
      }
      layer.blockMap.push_back(it->second);
    }
  }
}

std::vector<std::uint8_t> WriteLayerFile(const LayerSource& layer) {
  // The counts are cast to 16 bits below, and one count serves both block arrays.
  Assert(layer.blockCells.size() == layer.blockTypes.size() && layer.blockCells.size() <= 0xFFFF &&
         layer.objects.size() <= 0xFFFF && layer.plainZones.size() <= 0xFFFF && layer.extendedZones.size() <= 0xFFFF);
  // Eleven words and two name fields come first, so the block map starts at byte 22 + 64 + 32 =
  // 118.
  std::vector<std::uint8_t> out;
  Put16(out, 0);
  Put16(out, layer.widthBlocks);
  Put16(out, layer.heightBlocks);
  Put16(out, layer.alignX);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, layer.alignY);
  Put16(out, static_cast<std::uint16_t>(layer.blockCells.size()));
  Put16(out, static_cast<std::uint16_t>(layer.objects.size()));
  Put16(out, static_cast<std::uint16_t>(layer.plainZones.size()));
  Put16(out, static_cast<std::uint16_t>(layer.extendedZones.size()));
  PutName(out, layer.typesetName, 64);
  PutName(out, layer.tilesetName, 32);
  for (std::uint16_t entry : layer.blockMap) Put16(out, entry);
  for (const auto& object : layer.objects) out.insert(out.end(), object.begin(), object.end());
  for (const auto& zone : layer.plainZones)
    for (std::uint16_t v : zone) Put16(out, v);
  for (const auto& zone : layer.extendedZones)
    for (std::uint16_t v : zone) Put16(out, v);
  for (const auto& block : layer.blockCells)
    for (std::uint16_t v : block) Put16(out, v);
  for (const auto& block : layer.blockTypes) out.insert(out.end(), block.begin(), block.end());
  return out;
}

}  // namespace Tools
