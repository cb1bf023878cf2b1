// The collision view of one layer file: the type byte of the cell under a map pixel.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/formats/layer_file.h"
#include "engine/formats/typeset_file.h"
#include "runtime/files/file_ref.h"

namespace Sp {

class CollisionLayer {
 public:
  // The stored cell index is 16 bits, so only this many blocks reach their types.
  static constexpr std::uint32_t kMaxCollisionBlocks = 256;

  CollisionLayer() = default;

  // The layer must name a typeset; that file is referenced for the layer's life.
  void Build(const FileRef& layerFile);
  void Build(const char* layerFileName);
  // The same over bytes the caller keeps alive (tests, fuzzing): no file references.
  void BuildFromBytes(const void* layerData, std::size_t layerSize, const char* layerName, const void* typesetData,
                      std::size_t typesetSize);

  // Map pixels; everything at or past an edge of the layer, or before a build, reads 0.
  std::uint8_t GetCellType(std::uint16_t x, std::uint16_t y) const {
    if (x >= m_widthPixels || y >= m_heightPixels) return 0;
    const std::uint16_t index = m_file.GetCellIndex(x, y);
    if (m_useTypeBytes) return m_pCellTypes[index];
    return static_cast<std::uint8_t>((m_pCellValues[index] & m_typeMask) >> (m_typeShift & 31));
  }

  // GetCellType's inputs, for readers that sample many cells of one layer in a row.
  struct CellView {
    const std::uint16_t* blockMap = nullptr;
    const std::uint8_t* cellTypes = nullptr;
    const std::uint16_t* cellValues = nullptr;
    std::uint32_t typeMask = 0;
    std::uint32_t typeShift = 0;
    std::uint32_t widthPixels = 0;  // 0 before a build: every read answers 0
    std::uint32_t heightPixels = 0;
    std::uint16_t widthBlocks = 0;
    bool useTypeBytes = true;

    // The same answer as GetCellType.
    std::uint8_t TypeAt(std::uint16_t x, std::uint16_t y) const {
      if (x >= widthPixels || y >= heightPixels) return 0;
      const std::uint16_t block = blockMap[static_cast<std::uint16_t>((x >> 8) + (y >> 8) * widthBlocks)];
      const auto index = static_cast<std::uint16_t>(block * 256 + (y & 0xF0) + ((x & 0xF0) >> 4));
      if (useTypeBytes) return cellTypes[index];
      return static_cast<std::uint8_t>((cellValues[index] & typeMask) >> (typeShift & 31));
    }
  };
  CellView GetCellView() const {
    CellView view;
    if (m_widthPixels == 0 || m_heightPixels == 0) return view;
    view.blockMap = m_file.GetBlockMap();
    view.cellTypes = m_pCellTypes;
    view.cellValues = m_pCellValues;
    view.typeMask = m_typeMask;
    view.typeShift = m_typeShift;
    view.widthPixels = m_widthPixels;
    view.heightPixels = m_heightPixels;
    view.widthBlocks = m_file.GetWidthInBlocks();
    view.useTypeBytes = m_useTypeBytes != 0;
    return view;
  }

  std::uint16_t GetWidthInBlocks() const { return static_cast<std::uint16_t>(m_widthPixels / LayerFile::kBlockPixels); }
  std::uint16_t GetHeightInBlocks() const { return static_cast<std::uint16_t>(m_heightPixels / LayerFile::kBlockPixels); }
  const char* GetLayerFileName() const { return m_pLayerName; }
  // The typeset record of a cell type; a type above the typeset's n has none.
  CellTypeRecord GetTypeRecord(std::uint32_t type) const {
    return m_pTypesetData != nullptr ? TypesetFile::GetRecord(m_pTypesetData, type) : CellTypeRecord();
  }
  const void* GetTypesetData() const { return m_pTypesetData; }
  std::size_t GetTypesetSize() const { return m_typesetSize; }

  const FileRef& GetLayerFileRef() const { return m_layerFile; }
  const FileRef& GetTypesetFileRef() const { return m_typesetFile; }
  const LayerFile& GetLayerFile() const { return m_file; }

 private:
  void Set(const LayerFile& file, const char* name, const void* typesetData, std::size_t typesetSize);

  FileRef m_layerFile;
  FileRef m_typesetFile;
  const std::uint16_t* m_pCellValues = nullptr;
  const std::uint8_t* m_pCellTypes = nullptr;
  std::uint8_t m_useTypeBytes = 1;
  std::uint32_t m_typeShift = 0;
  std::uint32_t m_typeMask = 0;
  LayerFile m_file;
  const char* m_pLayerName = "<null>";
  const void* m_pTypesetData = nullptr;
  std::size_t m_typesetSize = 0;
  std::uint32_t m_widthPixels = 0;  // 0 until built, so every read answers 0
  std::uint32_t m_heightPixels = 0;
};

}  // namespace Sp
