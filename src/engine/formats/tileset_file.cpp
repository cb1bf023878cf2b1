/*
 * Checks a tileset and turns quadrant words into pixel addresses. The pixel blocks start right
 * after the matrix records, so their base moves with the matrix count, and FindProblem and
 * GetQuadrantPixels must compute it alike. Matrix 0 is exempt from the block check, so its pixels
 * must not be read on the strength of Check.
 */
#include "engine/formats/tileset_file.h"

#include "runtime/base/assert.h"
#include "runtime/files/file_record.h"
#include "runtime/files/file_ref.h"

namespace {

std::uint32_t ReadU32(const std::uint8_t* p, std::size_t at) {
  // Each byte is widened before shifting; as a plain int, a high byte of 0x80 or more would reach
  // the sign bit.
  return static_cast<std::uint32_t>(p[at]) | (static_cast<std::uint32_t>(p[at + 1]) << 8) |
         (static_cast<std::uint32_t>(p[at + 2]) << 16) | (static_cast<std::uint32_t>(p[at + 3]) << 24);
}

}  // namespace

const char* TilesetFile::FindProblem(const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  if (p == nullptr || size < kHeaderSize) return "header (8 bytes) past the end";
  const std::uint64_t count = static_cast<std::uint64_t>(p[2] | (p[3] << 8));
  if (count == 0) return "matrixCount (offset 2) is 0";
  const std::uint64_t blocksAt = kHeaderSize + count * kMatrixRecordSize;
  if (blocksAt > size) return "matrix records (offset 8) past the end of the file";
  // Matrix 0 is never drawn, so its words may point anywhere.
  for (std::uint64_t m = 1; m < count; ++m) {
    for (int q = 0; q < 4; ++q) {
      const std::uint64_t offset = ReadU32(p, kHeaderSize + m * kMatrixRecordSize + 4 * q) & kOffsetMask;
      // With 2 matrices the blocks start at 8 + 32 = 40, so offset 3 needs 40 + 768 + 144 = 952
      // bytes. Only the 144 pixel bytes count, so the last block need not fill its 256-byte step.
      if (blocksAt + offset * kBlockUnit + kBlockBytes > size) return "quadrant block past the end of the file";
    }
  }
  return nullptr;
}

TilesetFile TilesetFile::Check(const void* data, std::size_t size, const char* name) {
  const char* problem = FindProblem(data, size);
  Assert(problem == nullptr, "Tileset \"%s\": %s\n", name != nullptr ? name : "<null>",
         problem);
  return TilesetFile(static_cast<const std::uint8_t*>(data));
}

TilesetFile TilesetFile::FromRef(const FileRef& file) {
  const void* data = file.GetData();
  return Check(data, FileManager::FileRecord::FromData(data)->fileSize, file.GetFileName());
}

std::uint32_t TilesetFile::GetQuadrantWord(std::uint32_t matrix, int quadrant) const {
  return ReadU32(m_pData, kHeaderSize + std::size_t{matrix} * kMatrixRecordSize + 4 * static_cast<std::size_t>(quadrant));
}

const std::uint8_t* TilesetFile::GetQuadrantPixels(std::uint32_t matrix, int quadrant) const {
  const std::size_t blocksAt = kHeaderSize + std::size_t{GetMatrixCount()} * kMatrixRecordSize;
  return m_pData + blocksAt + std::size_t{GetQuadrantWord(matrix, quadrant) & kOffsetMask} * kBlockUnit;
}
