// The tileset file (.tsb): matrix records of four quadrant words, then 6x6-pixel
// blocks of R, G, B, A bytes at 256-byte steps. Read in place after one check.
#pragma once

#include <cstddef>
#include <cstdint>

class FileRef;

class TilesetFile {
 public:
  static constexpr std::size_t kHeaderSize = 8;
  static constexpr std::size_t kMatrixRecordSize = 16;
  static constexpr std::size_t kBlockUnit = 256;
  static constexpr int kBlockSide = 6;
  static constexpr std::size_t kBlockBytes = kBlockSide * kBlockSide * 4;
  static constexpr int kMatrixSide = 12;
  static constexpr std::uint32_t kOffsetMask = 0x00FFFFFF;
  static constexpr int kMirrorShift = 26;

  // Quadrant order in a record.
  enum Quadrant { kTopLeft, kTopRight, kBottomLeft, kBottomRight };
  // 1 mirrors left-right, 2 top-bottom, 3 both.
  static int MirrorOf(std::uint32_t word) { return (word >> kMirrorShift) & 3; }

  // A bad file is fatal naming the file and the field.
  static TilesetFile Check(const void* data, std::size_t size, const char* name);
  static TilesetFile FromRef(const FileRef& file);
  static const char* FindProblem(const void* data, std::size_t size);

  TilesetFile() = default;

  const std::uint8_t* GetData() const { return m_pData; }
  std::uint16_t GetFlags() const { return Word(0); }
  std::uint16_t GetMatrixCount() const { return Word(2); }
  std::uint32_t GetQuadrantWord(std::uint32_t matrix, int quadrant) const;
  // The 144 bytes of a quadrant's block (checked to lie inside for every matrix but 0).
  const std::uint8_t* GetQuadrantPixels(std::uint32_t matrix, int quadrant) const;

 private:
  explicit TilesetFile(const std::uint8_t* data) : m_pData(data) {}
  std::uint16_t Word(std::size_t at) const {
    return static_cast<std::uint16_t>(m_pData[at] | (m_pData[at + 1] << 8));
  }

  const std::uint8_t* m_pData = nullptr;
};
