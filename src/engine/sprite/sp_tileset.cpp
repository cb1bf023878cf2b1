/*
 * Packs a tileset's matrices into square texture pages and keeps a use count for each matrix. The
 * constructor sizes the pages and zeroes their images, while mapping and unmapping only change
 * counts and queue the matrices whose count leaves or reaches zero. SwapImages then works through
 * both queues: it composes the loaded matrices into the page images and builds new textures from
 * those images. A mapping call therefore has no effect on the pixels until SwapImages runs, and
 * that call expects the whole file to be mapped when it ends.
 */
#include "engine/sprite/sp_tileset.h"

#include <cmath>
#include <cstring>

#include "runtime/base/assert.h"
#include "runtime/base/lookup2.h"
#include "runtime/files/file_manager.h"
#include "runtime/render/texture_buffer.h"

namespace {

// The lines these checks have always reported.
constexpr int kLineMapAllOverflow = 183;
constexpr int kLineMapRange = 192;
constexpr int kLineMapOverflow = 196;
constexpr int kLineUnmapRange = 206;
constexpr int kLineUnmapOverflow = 210;
constexpr int kLineSwapIncomplete = 359;

// Copies the highest set bit of v - 1 into all lower bits, then adds one. 36 becomes 35, fills to
// 63 and gives 64; the first subtraction keeps an exact power such as 64 unchanged. Zero wraps
// around and comes back as 0.
std::uint32_t NextPowerOfTwo(std::uint32_t v) {
  v -= 1;
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  return v + 1;
}

// Where a matrix's quadrants sit inside its 16x16 cell.
constexpr int kQuadrantX[4] = {2, 8, 2, 8};
constexpr int kQuadrantY[4] = {2, 2, 8, 8};

}  // namespace

// For 76 matrices, 16 * sqrt(76) is about 139.5, which rounds up to 140 and then to 256. Such a
// page has 16 cells per row and room for 256.
std::uint32_t SpTileset::PageSizeFor(std::uint32_t matrices) {
  return NextPowerOfTwo(static_cast<std::uint32_t>(std::ceil(16.0 * std::sqrt(static_cast<double>(matrices)))));
}

// The local static is built on the first call, so the cache does not depend on the initialization
// order of other globals.
SpTileset::Cache& SpTileset::GetCache() {
  static Cache s_cache;
  return s_cache;
}

// The key is the address of the file's data, cut to 32 bits and hashed, so the data must be in
// place before the call. The match compares the file reference itself, because different files can
// share a hash.
SpTileset* SpTileset::Acquire(const FileRef& file) {
  const void* data = file.GetData();
  const std::uint32_t hash = Math::Lookup2Word(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(data)));
  return GetCache().Acquire(
      hash, [&file](const SpTileset& t) { return t.m_tilesetFileRef == file; }, [&file] { return new SpTileset(file); });
}

SpTileset* SpTileset::AcquireByName(const char* name) {
  const FileRef file = FileManager::MakeRef(name);
  return Acquire(file);
}

SpTileset::SpTileset(const FileRef& file) : m_tilesetFileRef(file), m_file(TilesetFile::FromRef(file)) {
  m_flags = static_cast<std::uint8_t>(m_file.GetFlags() & 1);

  const std::uint32_t count = m_file.GetMatrixCount();
  m_matrixRefCounts.assign(count, 0);
  // Rounds up: 1100 matrices need 2 pages, the first holding 1024 and the last the remaining 76. A
  // count of zero gives no pages, and the loop below does not run.
  m_pageCount = count / kMatricesPerPage + (count % kMatricesPerPage != 0 ? 1 : 0);
  for (std::uint32_t p = 0; p < m_pageCount; ++p) {
    const std::uint32_t onPage = p + 1 < m_pageCount ? kMatricesPerPage : count - kMatricesPerPage * (m_pageCount - 1);
    const std::uint32_t size = p + 1 < m_pageCount ? kFullPageSize : PageSizeFor(onPage);
    m_pageSizes.push_back(static_cast<std::uint16_t>(size));
    // The share of the page edge that one 16-pixel cell covers, 0.03125 on a 512 page. The adjust
    // value is a sixteenth of that, exactly one texel.
    const float uvLength = 16.0f / static_cast<float>(size);
    m_pageUvLengths.push_back(uvLength);
    m_pageUvAdjusts.push_back(uvLength / 16.0f);
    // The trailing parentheses zero the pixels, so cells that have not been composed hold 0 rather
    // than garbage.
    m_pageImages.emplace_back(new std::uint32_t[std::size_t{size} * size]());
    auto texture = std::make_unique<TextureBuffer>(m_pageImages.back().get(), static_cast<std::uint16_t>(size),
                                                   static_cast<std::uint16_t>(size));
    texture->SetFilter(1, 1);
    m_pageTextures.push_back(std::move(texture));
  }
  // One entry per matrix is reserved up front; the map and unmap calls write by index and do not
  // grow the lists.
  m_loadList.assign(count, 0);
  m_unloadList.assign(count, 0);
}

// Defined here because the header only forward-declares TextureBuffer, and destroying the
// unique_ptr members needs the complete type.
SpTileset::~SpTileset() = default;

void SpTileset::MapAll() {
  const std::uint32_t count = m_file.GetMatrixCount();
  for (std::uint32_t m = 0; m < count; ++m) {
    // Only the step from 0 to 1 queues a load; a matrix already in use just gains another count.
    if (m_matrixRefCounts[m]++ == 0) {
      // Checked before the append, so the list is never written past its end.
      if (m_numMatricesToLoad >= count)
        Debug::AssertFail("m_numMatricesToLoad <= m_tilesetFileRef->matrixCount", __FILE__, kLineMapAllOverflow);
      m_loadList[m_numMatricesToLoad++] = static_cast<std::uint16_t>(m);
    }
  }
}

// A matrix listed several times is counted each time but queued once, so the list can hold one
// entry per map cell. Each count taken here is given back by one entry in UnmapMatrices.
void SpTileset::MapMatrices(const std::uint16_t* list, std::uint32_t count) {
  const std::uint32_t matrices = m_file.GetMatrixCount();
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint16_t m = list[i];
    if (m >= matrices)
      Debug::AssertFail("matrix < m_tilesetFileRef->matrixCount", __FILE__, kLineMapRange,
                        "SpTileset:(ERROR) Trying to map a matrix that is out of range, %s.", GetFileName());
    if (m_matrixRefCounts[m]++ == 0) {
      if (m_numMatricesToLoad >= matrices)
        Debug::AssertFail("m_numMatricesToLoad <= m_tilesetFileRef->matrixCount", __FILE__, kLineMapOverflow);
      m_loadList[m_numMatricesToLoad++] = m;
    }
  }
}

void SpTileset::UnmapMatrices(const std::uint16_t* list, std::uint32_t count) {
  const std::uint32_t matrices = m_file.GetMatrixCount();
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint16_t m = list[i];
    if (m >= matrices)
      Debug::AssertFail("matrix < m_tilesetFileRef->matrixCount", __FILE__, kLineUnmapRange,
                        "SpTileset:(ERROR) Trying to unmap a matrix that is out of range, %s.", GetFileName());
    // The matrix must hold a count from an earlier map call. Reaching 0 only queues it; its pixels
    // stay in the page.
    if (--m_matrixRefCounts[m] == 0) {
      if (m_numMatricesToUnload >= matrices)
        Debug::AssertFail("m_numMatricesToUnload <= m_tilesetFileRef->matrixCount", __FILE__, kLineUnmapOverflow);
      m_unloadList[m_numMatricesToUnload++] = m;
    }
  }
}

// Draws one matrix into its cell of the page image, first the four quadrants and then the frame
// around them. The matrix number alone fixes the place: on a page 256 wide, slot 66 is column 2 of
// row 4, so its cell starts at (32, 64).
void SpTileset::ComposeMatrix(std::uint16_t matrix) {
  const std::uint32_t page = matrix / kMatricesPerPage;
  const std::uint32_t slot = matrix % kMatricesPerPage;
  const std::uint32_t size = m_pageSizes[page];
  const std::uint32_t perRow = size / kCellSide;
  std::uint32_t* image = m_pageImages[page].get();
  const std::uint32_t cellX = kCellSide * (slot % perRow);
  const std::uint32_t cellY = kCellSide * (slot / perRow);
  auto at = [&](int x, int y) -> std::uint32_t& { return image[(cellY + y) * size + cellX + x]; };

  for (int q = 0; q < 4; ++q) {
    const int mode = TilesetFile::MirrorOf(m_file.GetQuadrantWord(matrix, q));
    const std::uint8_t* block = m_file.GetQuadrantPixels(matrix, q);
    for (int r = 0; r < TilesetFile::kBlockSide; ++r) {
      for (int c = 0; c < TilesetFile::kBlockSide; ++c) {
        const std::uint8_t* p = block + (r * TilesetFile::kBlockSide + c) * 4;
        // Bit 0 of the mode mirrors left to right and bit 1 top to bottom, within the 6x6 block:
        // column 0 lands on 5, column 1 on 4.
        const int x = (mode & 1) ? 5 - c : c;
        const int y = (mode & 2) ? 5 - r : r;
        // Reorders the source bytes 0, 1, 2, 3 into a word with byte 3 on top, followed by 0, 1
        // and 2.
        at(kQuadrantX[q] + x, kQuadrantY[q] + y) = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) |
                                                     (std::uint32_t{p[1]} << 8) | p[2];
      }
    }
  }
  // The frame repeats the edge pixels, so linear filtering never reaches a neighbour.
  for (int k = 2; k <= 13; ++k) {
    at(k, 0) = at(k, 1) = at(k, 2);
    at(k, 14) = at(k, 15) = at(k, 13);
    at(0, k) = at(1, k) = at(2, k);
    at(14, k) = at(15, k) = at(13, k);
  }
  // The loop above leaves the four 2x2 corners untouched; each takes the nearest corner pixel of
  // the matrix.
  for (int dy = 0; dy < 2; ++dy) {
    for (int dx = 0; dx < 2; ++dx) {
      at(dx, dy) = at(2, 2);
      at(14 + dx, dy) = at(13, 2);
      at(dx, 14 + dy) = at(2, 13);
      at(14 + dx, 14 + dy) = at(13, 13);
    }
  }
}

void SpTileset::SwapImages() {
  // Unloads are subtracted before loads are added. The unsigned count may wrap in between, but the
  // later addition brings it back.
  m_numMappedMatrices -= m_numMatricesToUnload;
  m_numMatricesToUnload = 0;
  for (std::uint32_t i = 0; i < m_numMatricesToLoad; ++i) {
    // Matrix 0 is counted as mapped but not composed, so its cell keeps the zero pixels from the
    // constructor.
    if (m_loadList[i] != 0) ComposeMatrix(m_loadList[i]);
  }
  // Comes after composing, so that the new textures are built from finished images. One loaded
  // matrix is enough to rebuild the textures of all pages; with nothing loaded the old ones stay.
  if (m_numMatricesToLoad != 0) {
    for (std::uint32_t p = 0; p < m_pageCount; ++p) {
      m_pageTextures[p].reset();
      m_pageTextures[p] = std::make_unique<TextureBuffer>(m_pageImages[p].get(), m_pageSizes[p], m_pageSizes[p]);
    }
  }
  m_numMappedMatrices += m_numMatricesToLoad;
  m_numMatricesToLoad = 0;
  if (m_numMappedMatrices != m_file.GetMatrixCount())
    Debug::AssertFail("m_numMappedMatrices == GetTilesetFileRef()->matrixCount", __FILE__, kLineSwapIncomplete,
                      "SpTileset:(ERROR) SwapImages did not completely map the tileset, %s.", GetFileName());
}
