// A layer file drawn through its tileset: the cells the screen shows are kept in a
// screen buffer that is refilled only when the visible cell rectangle changes, and
// each texture page is drawn as one list of quads. The draw queue places and draws
// queued maps at the end of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/base/vec2.h"
#include "runtime/files/file_ref.h"
#include "runtime/render/vertex_buffer.h"

class SpTileset;
namespace Sp {
class Effect;
}

class SpTileMap {
 public:
  static constexpr std::uint32_t kRepeatX = 0x40;
  static constexpr std::uint32_t kRepeatY = 0x80;
  static constexpr int kCellPixels = 16;
  static constexpr int kBlockCells = 16;

  struct CellRect {
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // cells; x2, y2 exclusive
    bool operator==(const CellRect&) const = default;
    std::int64_t Width() const { return std::int64_t{x2} - x1; }
    std::int64_t Height() const { return std::int64_t{y2} - y1; }
  };

  SpTileMap();
  SpTileMap(const FileRef& layerFile, std::uint32_t capacity, std::uint32_t maxTiles);
  ~SpTileMap();
  SpTileMap(const SpTileMap&) = delete;
  SpTileMap& operator=(const SpTileMap&) = delete;

  // A cell naming a matrix the tileset lacks is fatal, naming layer, block and cell.
  void Init(const FileRef& layerFile, std::uint32_t capacity, std::uint32_t maxTiles);
  void Release();

  // position: the screen point (centre origin, y up) of the layer's map origin.
  void Place(const Mtx22& transform, const Vec2& position, std::uint32_t mode);
  // colour 0xRRGGBB, alpha 0..255; flags are not used.
  void Draw(float depth, std::uint32_t colour, std::uint32_t flags, std::uint32_t alpha, Sp::Effect* effect);

  SpTileset* GetTileset() const { return m_pTileset; }
  const FileRef& GetLayerFileRef() const { return m_layerFile; }
  const CellRect& GetCurrentRect() const { return m_current; }
  std::uint32_t GetCurrentMode() const { return m_currentMode; }
  const CellRect& GetNewRect() const { return m_new; }
  // The current screen buffer, row-major from its lowest row.
  const std::uint16_t* GetScreenBuffer() const { return m_currentBuffer.data(); }
  std::uint16_t GetCell(std::int32_t x, std::int32_t y) const;
  bool IsPending() const { return m_pendingOn; }
  bool IsPlaced() const { return m_placed; }
  void MarkDirty() { m_verticesDirty = true; }
  std::uint32_t GetPageVertexCount(std::uint32_t page) const { return m_pageVertexCounts[page]; }
  const VertexBuffer& GetPageVertices(std::uint32_t page) const { return *m_pageVertices[page]; }

  // The cell rectangle a placement shows, trimmed to the capacity; false when the
  // transform is degenerate or the screen maps outside the cell range.
  static bool ComputeRect(const Mtx22& transform, const Vec2& position, const std::uint32_t (&margins)[4],
                          std::uint32_t capacity, CellRect& out);
  // Maps waiting for an update, for tests.
  static std::uint32_t CountPending();

 private:
  void UpdateScreenBuffer();
  void BuildVertices();
  void TakeOffPending();
  static void ProcessPending();
  void CollectOutside(const std::vector<std::uint16_t>& buffer, const CellRect& rect, const CellRect& other,
                      bool overlapValid);

  FileRef m_layerFile;
  const std::uint16_t* m_pBlockMap = nullptr;
  const std::uint16_t* m_pBlocks = nullptr;
  SpTileset* m_pTileset = nullptr;
  std::uint32_t m_capacity = 0;
  std::uint32_t m_maxTiles = 0;
  std::uint32_t m_margins[4] = {0, 0, 0, 0};  // left, bottom, right, top
  CellRect m_current;
  std::uint32_t m_currentMode = 0;
  std::vector<std::uint16_t> m_currentBuffer;
  CellRect m_new;
  std::uint32_t m_newMode = 0;
  std::vector<std::uint16_t> m_newBuffer;
  SpTileMap* m_pPendingNext = nullptr;
  SpTileMap* m_pPendingPrev = nullptr;
  bool m_pendingOn = false;
  Mtx22 m_transform{1.0f, 0.0f, 0.0f, 1.0f};
  Vec2 m_position{0.0f, 0.0f};
  bool m_placed = false;  // false after a placement that could show nothing
  std::vector<std::unique_ptr<VertexBuffer>> m_pageVertices;
  std::vector<std::uint32_t> m_pageVertexCounts;
  bool m_verticesDirty = false;
  std::vector<std::uint16_t> m_scratch;  // matrices entering or leaving, per update
  std::uint32_t m_scratchCount = 0;
  std::int32_t m_widthBlocks = 0;
  std::int32_t m_heightBlocks = 0;
};
