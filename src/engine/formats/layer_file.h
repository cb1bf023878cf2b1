// The layer file (.lyb): a map of 256x256-pixel blocks of 16x16 cells, the cells'
// collision types, the object records and two sets of zones. Read in place; one
// check of the whole file before use, then every accessor is address arithmetic.
#pragma once

#include <cstddef>
#include <cstdint>

class FileRef;

class LayerFile {
 public:
  static constexpr std::size_t kHeaderSize = 118;
  static constexpr std::size_t kObjectRecordSize = 18;
  static constexpr std::size_t kPlainZoneSize = 8;
  static constexpr std::size_t kExtendedZoneSize = 16;
  static constexpr std::size_t kBlockCellBytes = 512;
  static constexpr std::size_t kBlockTypeBytes = 256;
  static constexpr std::size_t kTypesetNameOffset = 22;
  static constexpr std::size_t kTypesetNameSize = 64;
  static constexpr std::size_t kTilesetNameOffset = 86;
  static constexpr std::size_t kTilesetNameSize = 32;
  static constexpr int kBlockPixels = 256;

  // Checks sizes, names and every block-map entry against the bytes; a bad file is
  // fatal naming the file and the field. name is only used in the message.
  static LayerFile Check(const void* data, std::size_t size, const char* name);
  // The same over a loaded file reference.
  static LayerFile FromRef(const FileRef& file);
  // The check without the fatal stop: the first problem, or null when the file is good.
  static const char* FindProblem(const void* data, std::size_t size);

  LayerFile() = default;

  const std::uint8_t* GetData() const { return m_pData; }
  std::uint16_t GetWidthInBlocks() const { return Word(2); }
  std::uint16_t GetHeightInBlocks() const { return Word(4); }
  std::uint16_t GetAlignX() const { return Word(6); }
  std::uint16_t GetAlignY() const { return Word(12); }
  std::uint16_t GetBlockCount() const { return Word(14); }
  std::uint16_t GetObjectCount() const { return Word(16); }
  std::uint16_t GetPlainZoneCount() const { return Word(18); }
  std::uint16_t GetExtendedZoneCount() const { return Word(20); }
  const char* GetTypesetName() const { return reinterpret_cast<const char*>(m_pData + kTypesetNameOffset); }
  const char* GetTilesetName() const { return reinterpret_cast<const char*>(m_pData + kTilesetNameOffset); }

  const std::uint16_t* GetBlockMap() const { return reinterpret_cast<const std::uint16_t*>(m_pData + kHeaderSize); }
  const std::uint8_t* GetObjectRecords() const;
  const std::uint8_t* GetPlainZoneRecords() const;
  const std::uint8_t* GetExtendedZoneRecords() const;
  const std::uint16_t* GetBlocks() const;
  const std::uint8_t* GetCellTypes() const;

  // Map pixels inside the layer. Both are u16 sums, as stored collision indices are.
  std::uint16_t GetBlockAt(std::uint16_t x, std::uint16_t y) const {
    return GetBlockMap()[static_cast<std::uint16_t>((x >> 8) + (y >> 8) * GetWidthInBlocks())];
  }
  std::uint16_t GetCellIndex(std::uint16_t x, std::uint16_t y) const {
    return static_cast<std::uint16_t>(GetBlockAt(x, y) * 256 + (y & 0xF0) + ((x & 0xF0) >> 4));
  }

 private:
  explicit LayerFile(const std::uint8_t* data) : m_pData(data) {}
  std::uint16_t Word(std::size_t at) const {
    return static_cast<std::uint16_t>(m_pData[at] | (m_pData[at + 1] << 8));
  }

  const std::uint8_t* m_pData = nullptr;
};
