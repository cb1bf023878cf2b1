// A loaded tileset: its 12x12 matrices composed into square texture pages, with a
// count per matrix of the cells that need it. Tilesets are shared through a small
// cache keyed by their file; the last Release deletes one.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/formats/tileset_file.h"
#include "runtime/base/counted_cache.h"
#include "runtime/files/file_ref.h"

class TextureBuffer;

class SpTileset : public CountedCache<SpTileset, 16>::Entry {
 public:
  using Cache = CountedCache<SpTileset, 16>;
  static constexpr std::uint32_t kMatricesPerPage = 1024;
  static constexpr std::uint32_t kFullPageSize = 512;
  static constexpr int kCellSide = 16;  // a matrix's 12 pixels and a 2-pixel frame

  // The file must be loaded; a bad file is fatal naming it.
  static SpTileset* Acquire(const FileRef& file);
  static SpTileset* AcquireByName(const char* name);

  void MapAll();
  void MapMatrices(const std::uint16_t* list, std::uint32_t count);
  void UnmapMatrices(const std::uint16_t* list, std::uint32_t count);
  // Composes the matrices mapped since the last call into the pages.
  void SwapImages();

  std::uint32_t GetPageCount() const { return m_pageCount; }
  std::uint16_t GetPageSize(std::uint32_t page) const { return m_pageSizes[page]; }
  float GetPageUvLength(std::uint32_t page) const { return m_pageUvLengths[page]; }
  float GetPageUvAdjust(std::uint32_t page) const { return m_pageUvAdjusts[page]; }
  const std::uint32_t* GetPageImage(std::uint32_t page) const { return m_pageImages[page].get(); }
  const TextureBuffer* GetPageTexture(std::uint32_t page) const { return m_pageTextures[page].get(); }
  std::uint16_t GetMatrixCount() const { return m_file.GetMatrixCount(); }
  std::uint32_t GetMatrixRefCount(std::uint16_t matrix) const { return m_matrixRefCounts[matrix]; }
  std::uint32_t GetNumMappedMatrices() const { return m_numMappedMatrices; }
  std::uint8_t GetFlags() const { return m_flags; }
  const FileRef& GetTilesetFileRef() const { return m_tilesetFileRef; }
  const char* GetFileName() const { return m_tilesetFileRef.GetFileName(); }

  // The edge of a page holding n matrices: the next power of two at or above ceil(16 sqrt n).
  static std::uint32_t PageSizeFor(std::uint32_t matrices);
  // The game's one cache of tilesets.
  static Cache& GetCache();
  // Tilesets alive, for tests.
  static std::uint32_t CountLoaded() { return GetCache().LiveCount(); }

 private:
  friend Cache;

  explicit SpTileset(const FileRef& file);
  ~SpTileset();

  void ComposeMatrix(std::uint16_t matrix);

  FileRef m_tilesetFileRef;
  TilesetFile m_file;
  std::uint8_t m_flags;
  // Wider than the file's 16 bits, so many maps sharing one matrix never wrap to 0.
  std::vector<std::uint32_t> m_matrixRefCounts;
  std::vector<std::uint16_t> m_pageSizes;
  std::vector<float> m_pageUvLengths;
  std::vector<float> m_pageUvAdjusts;
  std::vector<std::unique_ptr<std::uint32_t[]>> m_pageImages;
  std::vector<std::unique_ptr<TextureBuffer>> m_pageTextures;
  std::uint32_t m_pageCount;
  std::uint32_t m_numMappedMatrices = 0;
  std::uint32_t m_numMatricesToLoad = 0;
  std::uint32_t m_numMatricesToUnload = 0;
  std::vector<std::uint16_t> m_loadList;
  std::vector<std::uint16_t> m_unloadList;
};
