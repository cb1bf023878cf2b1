/*
 * Prints layers and tilesets as text once the format's own FindProblem has passed the bytes. Both
 * inspectors build one string, which becomes the error when the check fails and the report when it
 * succeeds. Layer objects and zones are read as raw bytes at fixed offsets, while tileset
 * quadrants are summed up as counts. Long layer lists are cut short, but the totals in the
 * headings and the highest matrix cover the whole file.
 */
#include <algorithm>
#include <cstdio>

#include "engine/formats/layer_file.h"
#include "engine/formats/tileset_file.h"
#include "tools/inspect/inspect.h"

namespace Tools::Inspect {

namespace {

// One call is cut at 255 characters, so long rows are built from many small calls.
template <typename... Args>
void Append(std::string& out, const char* format, Args... args) {
  char line[256];
  std::snprintf(line, sizeof line, format, args...);
  out += line;
}

// Joins two bytes, low byte first: 0x34 0x12 gives 0x1234. Going byte by byte, it needs no
// alignment in the records.
unsigned Word(const std::uint8_t* p) { return static_cast<unsigned>(p[0] | (p[1] << 8)); }

// Limit for map rows, map columns, objects and both zone lists; later ones are left out without a
// note.
constexpr std::uint32_t kMaxListed = 64;

}  // namespace

Result InspectLayer(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  std::string out;
  if (const char* problem = LayerFile::FindProblem(bytes.data(), bytes.size())) {
    Append(out, "LayerFile \"%s\": %s", name.c_str(), problem);
    return Result{false, {}, out};
  }
  const LayerFile f = LayerFile::Check(bytes.data(), bytes.size(), name.c_str());
  Append(out, "%s: layer, %u x %u blocks (%u x %u map pixels), %zu bytes\n", name.c_str(), f.GetWidthInBlocks(),
         f.GetHeightInBlocks(), f.GetWidthInBlocks() * 256u, f.GetHeightInBlocks() * 256u, bytes.size());
  Append(out, "tileset \"%s\", typeset \"%s\"%s\n", f.GetTilesetName(), f.GetTypesetName(),
         f.GetBlockCount() > 256 && f.GetTypesetName()[0] ? " (more than 256 blocks: no collision)" : "");
  Append(out, "alignment %u, %u; %u stored blocks; %u objects; %u zones; %u extended zones\n", f.GetAlignX(),
         f.GetAlignY(), f.GetBlockCount(), f.GetObjectCount(), f.GetPlainZoneCount(), f.GetExtendedZoneCount());
  out += "block map (rows from the top):\n";
  for (std::uint32_t y = 0; y < f.GetHeightInBlocks() && y < kMaxListed; ++y) {
    out += ' ';
    // The map is stored row by row, so block x 3, y 2 of a map 10 wide is entry 23.
    for (std::uint32_t x = 0; x < f.GetWidthInBlocks() && x < kMaxListed; ++x)
      Append(out, " %u", static_cast<unsigned>(f.GetBlockMap()[y * f.GetWidthInBlocks() + x]));
    out += '\n';
  }
  for (std::uint32_t i = 0; i < f.GetObjectCount() && i < kMaxListed; ++i) {
    const std::uint8_t* o = f.GetObjectRecords() + i * LayerFile::kObjectRecordSize;
    // The position words are signed: 0xFFF0 prints as -16, where Word alone would give 65520.
    Append(out, "object %u: type %u at %d, %d bytes %u %u %u flags 0x%x\n", i, o[12],
           static_cast<std::int16_t>(Word(o + 14)), static_cast<std::int16_t>(Word(o + 16)), o[1], o[2], o[3],
           Word(o + 6));
  }
  for (std::uint32_t i = 0; i < f.GetPlainZoneCount() && i < kMaxListed; ++i) {
    const std::uint8_t* z = f.GetPlainZoneRecords() + i * LayerFile::kPlainZoneSize;
    Append(out, "zone %u: %u, %u to %u, %u\n", i, Word(z), Word(z + 2), Word(z + 4), Word(z + 6));
  }
  for (std::uint32_t i = 0; i < f.GetExtendedZoneCount() && i < kMaxListed; ++i) {
    const std::uint8_t* z = f.GetExtendedZoneRecords() + i * LayerFile::kExtendedZoneSize;
    Append(out, "extended zone %u: %u, %u to %u, %u parameters %u %u %u %u\n", i, Word(z), Word(z + 2), Word(z + 4),
           Word(z + 6), Word(z + 8), Word(z + 10), Word(z + 12), Word(z + 14));
  }
  unsigned highest = 0;
  // Scans the 256 cells of every stored block, unlike the shortened lists above; with no blocks
  // the answer stays 0.
  for (std::size_t i = 0; i < std::size_t{f.GetBlockCount()} * 256; ++i) highest = std::max<unsigned>(highest, f.GetBlocks()[i]);
  Append(out, "highest matrix named by a cell: %u\n", highest);
  return Result{true, out, {}};
}

Result InspectTileset(const std::vector<std::uint8_t>& bytes, const std::string& name) {
  std::string out;
  if (const char* problem = TilesetFile::FindProblem(bytes.data(), bytes.size())) {
    Append(out, "Tileset \"%s\": %s", name.c_str(), problem);
    return Result{false, {}, out};
  }
  const TilesetFile f = TilesetFile::Check(bytes.data(), bytes.size(), name.c_str());
  const unsigned count = f.GetMatrixCount();
  Append(out, "%s: tileset, %u matrices (matrix 0 the empty tile), flags 0x%x, %zu bytes\n", name.c_str(), count,
         f.GetFlags(), bytes.size());
  unsigned mirrored[4] = {};
  // Starts at 1 to leave out the empty tile, so for 3 matrices the four counters add up to 8.
  for (unsigned m = 1; m < count; ++m)
    for (int q = 0; q < 4; ++q) ++mirrored[TilesetFile::MirrorOf(f.GetQuadrantWord(m, q))];
  Append(out, "quadrants as stored %u, mirrored left-right %u, top-bottom %u, both %u\n", mirrored[0], mirrored[1],
         mirrored[2], mirrored[3]);
  // Rounds up: 1024 matrices need one page, 1025 need two.
  const unsigned pages = count / 1024 + (count % 1024 != 0);
  Append(out, "%u texture page%s of up to 1024 matrices\n", pages, pages == 1 ? "" : "s");
  return Result{true, out, {}};
}

}  // namespace Tools::Inspect
