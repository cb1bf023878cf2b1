/*
 * Checks a layer file and finds its sections, which lie back to back with no stored offsets:
 * header, block map, objects, plain zones, extended zones, block cells, cell types. Each section
 * getter starts from the one before it and adds that section's size, so all of them depend on the
 * header counts. FindProblem sums the same sizes, and a change of layout must be made in both
 * places. The LayerFile returned by Check only points at the bytes and does not own them.
 */
#include "engine/formats/layer_file.h"

#include <bit>
#include <cstring>

#include "runtime/base/assert.h"
#include "runtime/files/file_record.h"
#include "runtime/files/file_ref.h"

static_assert(std::endian::native == std::endian::little, "layer files are read in place");

namespace {

std::uint16_t ReadWord(const std::uint8_t* p, std::size_t at) {
  return static_cast<std::uint16_t>(p[at] | (p[at + 1] << 8));
}

bool Terminated(const std::uint8_t* field, std::size_t size) {
  return std::memchr(field, 0, size) != nullptr;
}

}  // namespace

const char* LayerFile::FindProblem(const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  if (p == nullptr || size < kHeaderSize) return "header (118 bytes) past the end";
  // The header and every section before the block cells have even sizes, so an even start keeps
  // the map and the cells aligned for their 16-bit pointers.
  if (reinterpret_cast<std::uintptr_t>(p) % 2 != 0) return "data not on a 2-byte boundary";
  if (!Terminated(p + kTypesetNameOffset, kTypesetNameSize)) return "typeset name (offset 22) not terminated";
  if (!Terminated(p + kTilesetNameOffset, kTilesetNameSize)) return "tileset name (offset 86) not terminated";
  // Only the tileset name is required; an empty typeset name passes.
  if (p[kTilesetNameOffset] == 0) return "tileset name (offset 86) empty";
  const std::uint64_t width = ReadWord(p, 2);
  const std::uint64_t height = ReadWord(p, 4);
  if (width == 0) return "width in blocks (offset 2) is 0";
  if (height == 0) return "height in blocks (offset 4) is 0";
  const std::uint64_t blocks = ReadWord(p, 14);
  // Summed in 64 bits because the map alone can exceed 32. A 2x1 map with 3 blocks and no objects
  // or zones ends at 118 + 4 + 3 * 768 = 2426. Bytes after the end are allowed.
  const std::uint64_t end = kHeaderSize + width * height * 2 + ReadWord(p, 16) * kObjectRecordSize +
                            ReadWord(p, 18) * kPlainZoneSize + ReadWord(p, 20) * kExtendedZoneSize +
                            blocks * (kBlockCellBytes + kBlockTypeBytes);
  if (end > size) return "sections past the end of the file";
  // Runs only once the map is known to lie inside the file. The map has at least one entry, so a
  // block count of 0 always fails here.
  for (std::uint64_t i = 0; i < width * height; ++i) {
    if (ReadWord(p, kHeaderSize + 2 * i) >= blocks) return "block map entry not below the block count";
  }
  return nullptr;
}

LayerFile LayerFile::Check(const void* data, std::size_t size, const char* name) {
  const char* problem = FindProblem(data, size);
  Assert(problem == nullptr, "LayerFile \"%s\": %s\n", name != nullptr ? name : "<null>",
         problem);
  return LayerFile(static_cast<const std::uint8_t*>(data));
}

LayerFile LayerFile::FromRef(const FileRef& file) {
  const void* data = file.GetData();
  return Check(data, FileManager::FileRecord::FromData(data)->fileSize, file.GetFileName());
}

const std::uint8_t* LayerFile::GetObjectRecords() const {
  // Widening the first factor matters: two 16-bit values multiply as int, which 65535 * 65535
  // would overflow.
  return reinterpret_cast<const std::uint8_t*>(GetBlockMap()) + std::size_t{GetWidthInBlocks()} * GetHeightInBlocks() * 2;
}

const std::uint8_t* LayerFile::GetPlainZoneRecords() const {
  return GetObjectRecords() + std::size_t{GetObjectCount()} * kObjectRecordSize;
}

const std::uint8_t* LayerFile::GetExtendedZoneRecords() const {
  return GetPlainZoneRecords() + std::size_t{GetPlainZoneCount()} * kPlainZoneSize;
}

const std::uint16_t* LayerFile::GetBlocks() const {
  return reinterpret_cast<const std::uint16_t*>(GetExtendedZoneRecords() +
                                                std::size_t{GetExtendedZoneCount()} * kExtendedZoneSize);
}

// One byte a cell, 256 a block, so the types of block 2 start at byte 512, matching GetCellIndex.
const std::uint8_t* LayerFile::GetCellTypes() const {
  return reinterpret_cast<const std::uint8_t*>(GetBlocks()) + std::size_t{GetBlockCount()} * kBlockCellBytes;
}
