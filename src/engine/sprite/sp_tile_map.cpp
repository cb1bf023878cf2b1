/*
 * Keeps the layer cells near the screen in a buffer and draws them as textured quads, one vertex
 * list for each tileset page. Init reads the layer and sizes the buffers; Place turns a transform
 * and position into a cell rectangle and, if that or the mode changed, queues the map for an
 * update. ProcessPending refills the buffer and marks the vertices dirty, and Draw rebuilds them
 * when needed and submits them. The waiting maps form one list shared by all instances, so placing
 * or drawing one map can update another. Place must succeed before Draw shows anything.
 */
#include "engine/sprite/sp_tile_map.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/formats/layer_file.h"
#include "engine/sprite/sp_draw_manager.h"
#include "engine/sprite/sp_effect.h"
#include "engine/sprite/sp_tileset.h"
#include "runtime/base/assert.h"
#include "runtime/render/renderer.h"

namespace {

// The links run through the maps' own m_pPendingNext and m_pPendingPrev, so the list holds bare
// pointers and a map must leave it before it dies.
SpTileMap* s_pendingHead = nullptr;
SpTileMap* s_pendingTail = nullptr;
std::uint32_t s_pendingCount = 0;

enum Margin { kLeft, kBottom, kRight, kTop };

// The shift rounds down where a division would round towards zero: -1 gives -1, not 0.
std::int32_t FloorDiv16(std::int32_t v) { return v >> 4; }
// Widened so that adding 15 cannot overflow: 16 gives 1, 17 gives 2 and -1 gives 0.
std::int32_t CeilDiv16(std::int32_t v) { return static_cast<std::int32_t>((std::int64_t{v} + 15) >> 4); }
// Brings a negative remainder into 0..n-1, so -1 with n = 4 gives 3; n must be above zero.
std::int32_t Wrap(std::int32_t v, std::int32_t n) {
  const std::int32_t r = v % n;
  return r < 0 ? r + n : r;
}

void DrawQueued(SpTileMap& map, const Mtx22& transform, const Vec2& position, std::uint32_t flags, float depth,
                std::uint32_t colour, std::uint32_t alpha) {
  map.Place(transform, position, flags);
  map.Draw(depth, colour, flags, alpha, nullptr);
}

Sp::EffectDefault& DefaultEffect() {
  static Sp::EffectDefault effect;
  return effect;
}

}  // namespace

SpTileMap::SpTileMap() = default;

SpTileMap::SpTileMap(const FileRef& layerFile, std::uint32_t capacity, std::uint32_t maxTiles) {
  Init(layerFile, capacity, maxTiles);
}

SpTileMap::~SpTileMap() { Release(); }

std::uint32_t SpTileMap::CountPending() { return s_pendingCount; }

void SpTileMap::Init(const FileRef& layerFile, std::uint32_t capacity, std::uint32_t maxTiles) {
  Release();
  SpDrawManager::SetTileMapDraw(DrawQueued);
  m_layerFile = layerFile;
  const LayerFile file = LayerFile::FromRef(m_layerFile);
  m_pBlockMap = file.GetBlockMap();
  m_pBlocks = file.GetBlocks();
  m_widthBlocks = file.GetWidthInBlocks();
  m_heightBlocks = file.GetHeightInBlocks();
  m_pTileset = SpTileset::AcquireByName(file.GetTilesetName());
  // Checked once here, so no later update or vertex build can leave the pages.
  const std::uint32_t matrices = m_pTileset->GetMatrixCount();
  for (std::uint32_t i = 0; i < std::uint32_t{file.GetBlockCount()} * 256; ++i) {
    if (m_pBlocks[i] >= matrices)
      Debug::AssertFail("cell < matrixCount", __FILE__, __LINE__,
                        "SpTileMap: \"%s\" block %u cell %u names matrix %u of %u in \"%s\"", m_layerFile.GetFileName(),
                        i / 256, i % 256, static_cast<unsigned>(m_pBlocks[i]), matrices, m_pTileset->GetFileName());
  }
  m_capacity = capacity;
  m_maxTiles = maxTiles;
  std::fill(std::begin(m_margins), std::end(m_margins), 1u);
  m_current = CellRect();
  m_new = CellRect();
  m_currentMode = m_newMode = 0;
  m_currentBuffer.assign(capacity, 0);
  m_newBuffer.assign(capacity, 0);
  m_scratch.assign(capacity, 0);
  // One page may have to take every tile, so each has room for maxTiles quads of 6 vertices.
  for (std::uint32_t p = 0; p < m_pTileset->GetPageCount(); ++p)
    m_pageVertices.push_back(std::make_unique<VertexBuffer>(VertexBuffer::kPosTex, maxTiles * 6));
  m_pageVertexCounts.assign(m_pTileset->GetPageCount(), 0);
  m_verticesDirty = true;
  m_placed = false;
}

void SpTileMap::Release() {
  TakeOffPending();
  // A map deleted between its queueing and the end of the frame must not be drawn.
  SpDrawManager::RemoveTileMapIfQueued(this);
  if (m_pTileset != nullptr) m_pTileset->Release();
  m_pTileset = nullptr;
  m_layerFile = FileRef();
  m_pBlockMap = m_pBlocks = nullptr;
  m_currentBuffer.clear();
  m_newBuffer.clear();
  m_scratch.clear();
  m_pageVertices.clear();
  m_pageVertexCounts.clear();
  m_current = m_new = CellRect();
  m_placed = false;
}

// Does nothing for a map that is not waiting. Each side mends either the neighbour's link or the
// list's end, so removing a lone map leaves both ends null.
void SpTileMap::TakeOffPending() {
  if (!m_pendingOn) return;
  (m_pPendingPrev ? m_pPendingPrev->m_pPendingNext : s_pendingHead) = m_pPendingNext;
  (m_pPendingNext ? m_pPendingNext->m_pPendingPrev : s_pendingTail) = m_pPendingPrev;
  m_pPendingNext = m_pPendingPrev = nullptr;
  m_pendingOn = false;
  --s_pendingCount;
}

// Inverts the placement, maps the four screen corners back into layer pixels and takes the cells
// around them, widened by the margins. For the identity at (0, 0) on a 640 by 480 screen with
// margins of 1, x from -320 to 320 gives cells -21 to 21, and y gives -16 to 16.
bool SpTileMap::ComputeRect(const Mtx22& t, const Vec2& position, const std::uint32_t (&margins)[4],
                            std::uint32_t capacity, CellRect& out) {
  const double det = double{t.m00} * t.m11 - double{t.m01} * t.m10;
  if (det == 0.0 || !std::isfinite(det)) return false;
  const double i00 = t.m11 / det, i01 = -t.m01 / det, i10 = -t.m10 / det, i11 = t.m00 / det;
  const double hw = GetLogicalScreenWidth() >> 1;
  const double hh = GetLogicalScreenHeight() >> 1;
  const double corners[4][2] = {{-hw, hh}, {hw, hh}, {hw, -hh}, {-hw, -hh}};
  double minX = std::numeric_limits<double>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
  for (const auto& c : corners) {
    const double vx = c[0] - position.x, vy = c[1] - position.y;
    const double x = vx * i00 + vy * i10, y = vx * i01 + vy * i11;
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  // A NaN corner leaves the bounds unset, so they must be finite and in order.
  if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return false;
  const double x1 = std::floor(minX / 16) - margins[kLeft], y1 = std::floor(minY / 16) - margins[kBottom];
  const double x2 = std::ceil(maxX / 16) + margins[kRight], y2 = std::ceil(maxY / 16) + margins[kTop];
  // Cells must stay 32-bit, and so must their pixel positions in the vertex build.
  constexpr double kLimit = 1 << 26;
  if (!(x1 >= -kLimit && y1 >= -kLimit && x2 <= kLimit && y2 <= kLimit)) return false;
  out = CellRect{static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y1), static_cast<std::int32_t>(x2),
                 static_cast<std::int32_t>(y2)};
  const std::uint64_t width = static_cast<std::uint64_t>(out.Width());
  const std::uint64_t height = static_cast<std::uint64_t>(out.Height());
  // With 42 columns, 32 rows and a capacity of 1200, 28 rows fit, so 2 go from each end; an odd
  // row goes from the top. A capacity below one row leaves an empty rectangle.
  if (width * height > capacity) {
    // Only rows are cut, evenly from both ends.
    const std::uint64_t excess = height - capacity / width;
    out.y1 += static_cast<std::int32_t>(excess / 2);
    out.y2 -= static_cast<std::int32_t>(excess / 2 + (excess & 1));
  }
  return true;
}

// A rectangle that cannot be computed clears m_placed, so Draw shows nothing until a later
// placement succeeds. Moves that keep the rectangle only store the new transform and position: on
// a 640 pixel wide screen at scale 1, going from x = 3 to x = 5 keeps cells -22 to 21.
void SpTileMap::Place(const Mtx22& transform, const Vec2& position, std::uint32_t mode) {
  if (m_layerFile.IsNull()) return;
  CellRect rect;
  m_placed = ComputeRect(transform, position, m_margins, m_capacity, rect);
  if (!m_placed) return;
  m_new = rect;
  m_newMode = mode;
  if (!(m_new == m_current) || m_newMode != m_currentMode) {
    if (!m_pendingOn) {
      m_pPendingPrev = s_pendingTail;
      m_pPendingNext = nullptr;
      (s_pendingTail ? s_pendingTail->m_pPendingNext : s_pendingHead) = this;
      s_pendingTail = this;
      m_pendingOn = true;
      ++s_pendingCount;
    }
    ProcessPending();
  } else {
    TakeOffPending();
  }
  m_transform = transform;
  m_position = position;
}

// Updates the head however little it moved, then those other waiting maps that have moved too far
// from their buffers. The rest stay queued and are drawn from their old cells until they reach the
// head.
void SpTileMap::ProcessPending() {
  if (s_pendingHead == nullptr) return;
  SpTileMap* head = s_pendingHead;
  head->TakeOffPending();
  head->UpdateScreenBuffer();
  head->m_verticesDirty = true;
  for (SpTileMap* map = s_pendingHead; map != nullptr;) {
    // Read first, as TakeOffPending nulls the link.
    SpTileMap* next = map->m_pPendingNext;
    const CellRect& n = map->m_new;
    const CellRect& c = map->m_current;
    const auto m = [map](int i) { return static_cast<std::int64_t>(map->m_margins[i]); };
    // Compares the new rectangle without its margins against the buffered one with a second margin
    // added. With margins of 1 and a buffered left edge of -21, a new edge of -23 waits (-22 < -22
    // fails) and -24 is updated now (-23 < -22).
    if (n.x1 + m(kLeft) < c.x1 - m(kLeft) || n.x2 - m(kRight) >= c.x2 + m(kRight) ||
        n.y1 + m(kBottom) < c.y1 - m(kBottom) || n.y2 - m(kTop) >= c.y2 + m(kTop)) {
      map->TakeOffPending();
      map->UpdateScreenBuffer();
      map->m_verticesDirty = true;
    }
    map = next;
  }
}

std::uint16_t SpTileMap::GetCell(std::int32_t x, std::int32_t y) const {
  if (x < m_current.x1 || x >= m_current.x2 || y < m_current.y1 || y >= m_current.y2) return 0;
  return m_currentBuffer[static_cast<std::size_t>((y - m_current.y1) * m_current.Width() + (x - m_current.x1))];
}

// Appends to the scratch list the cells of rect (held in buffer) that lie outside
// other: rows below and above the overlap whole, then the overlap rows' sides.
void SpTileMap::CollectOutside(const std::vector<std::uint16_t>& buffer, const CellRect& rect, const CellRect& other,
                               bool overlapValid) {
  const std::int32_t w = static_cast<std::int32_t>(rect.Width());
  std::uint32_t count = 0;
  auto take = [&](std::int32_t y, std::int32_t xa, std::int32_t xb) {
    for (std::int32_t x = xa; x < xb; ++x) m_scratch[count++] = buffer[static_cast<std::size_t>((y - rect.y1) * w + (x - rect.x1))];
  };
  const std::int32_t oy1 = std::max(rect.y1, other.y1), oy2 = std::min(rect.y2, other.y2);
  const std::int32_t ox1 = std::max(rect.x1, other.x1), ox2 = std::min(rect.x2, other.x2);
  // Without a usable overlap every cell of rect counts as outside. ComputeRect trims rectangles to
  // the capacity, so the scratch list, sized to it, cannot overrun.
  if (!overlapValid || oy1 >= oy2 || ox1 >= ox2) {
    for (std::int32_t y = rect.y1; y < rect.y2; ++y) take(y, rect.x1, rect.x2);
  } else {
    for (std::int32_t y = rect.y1; y < oy1; ++y) take(y, rect.x1, rect.x2);
    for (std::int32_t y = oy2; y < rect.y2; ++y) take(y, rect.x1, rect.x2);
    // For rect 0..4 and other 1..5 on both axes, row 0 was taken whole and rows 1 to 3 give column
    // 0, 7 cells in all.
    for (std::int32_t y = oy1; y < oy2; ++y) {
      take(y, rect.x1, ox1);
      take(y, ox2, rect.x2);
    }
  }
  m_scratchCount = count;
}

// Fills m_newBuffer block by block, tells the tileset which cells came and went, then makes the
// new buffer current. An empty rectangle skips the fill but not the rest, so the old cells are
// still unmapped.
void SpTileMap::UpdateScreenBuffer() {
  const CellRect& n = m_new;
  const std::int32_t w = static_cast<std::int32_t>(n.Width());
  if (n.Width() > 0 && n.Height() > 0) {
    const bool repeatX = (m_newMode & kRepeatX) != 0, repeatY = (m_newMode & kRepeatY) != 0;
    for (std::int32_t by = FloorDiv16(n.y1); by <= CeilDiv16(n.y2) - 1; ++by) {
      const std::int32_t ya = std::max(n.y1, by * kBlockCells), yb = std::min(n.y2, by * kBlockCells + kBlockCells);
      const bool insideY = by >= 0 && by < m_heightBlocks;
      // Blocks count upwards while the block map starts with its top row: with 4 rows, block 0
      // reads row 3, and block -1 wraps to 3 and reads row 0.
      const std::int32_t row = m_heightBlocks - 1 - Wrap(by, m_heightBlocks);
      for (std::int32_t bx = FloorDiv16(n.x1); bx <= CeilDiv16(n.x2) - 1; ++bx) {
        const std::int32_t xa = std::max(n.x1, bx * kBlockCells), xb = std::min(n.x2, bx * kBlockCells + kBlockCells);
        const bool insideX = bx >= 0 && bx < m_widthBlocks;
        const bool shown = (insideX || repeatX) && (insideY || repeatY);
        const std::uint16_t* cells =
            shown ? m_pBlocks + std::size_t{m_pBlockMap[static_cast<std::size_t>(row) * m_widthBlocks + Wrap(bx, m_widthBlocks)]} * 256
                  : nullptr;
        for (std::int32_t y = ya; y < yb; ++y) {
          std::uint16_t* out = &m_newBuffer[static_cast<std::size_t>((y - n.y1) * w + (xa - n.x1))];
          // Here r counts from the block's lowest row, but cells are stored from the top, so r = 0
          // reads entries 240 to 255.
          const std::int32_t r = y - by * kBlockCells;
          for (std::int32_t x = xa; x < xb; ++x) *out++ = cells ? cells[(15 - r) * 16 + (x - bx * kBlockCells)] : 0;
        }
      }
    }
  }
  // A mode change can change every cell, so only an unchanged mode keeps the overlap.
  const bool sameMode = m_newMode == m_currentMode;
  // Overlap cells hold the same values in both buffers, so only the differences go to the tileset.
  // Both passes need the old and new buffers as they are before the swap, and they share the
  // scratch list, so MapMatrices must have run before the second pass refills it.
  CollectOutside(m_newBuffer, m_new, m_current, sameMode);
  m_pTileset->MapMatrices(m_scratch.data(), m_scratchCount);
  CollectOutside(m_currentBuffer, m_current, m_new, sameMode);
  m_pTileset->UnmapMatrices(m_scratch.data(), m_scratchCount);
  m_pTileset->SwapImages();
  std::swap(m_currentBuffer, m_newBuffer);
  m_current = m_new;
  m_currentMode = m_newMode;
}

// Builds two triangles for each non-empty cell, measured from the centre cell of m_current. Draw
// works out the same centre and adds it back through the world matrix, so the two formulas must
// stay alike. For columns -21 to 21 the centre is 0 and the leftmost quad starts at -336.
void SpTileMap::BuildVertices() {
  std::fill(m_pageVertexCounts.begin(), m_pageVertexCounts.end(), 0u);
  const CellRect& r = m_current;
  const std::int32_t cx = r.x1 + static_cast<std::int32_t>(r.Width() >> 1);
  const std::int32_t cy = r.y1 + static_cast<std::int32_t>(r.Height() >> 1);
  std::uint32_t tiles = 0;
  const std::uint16_t* cell = m_currentBuffer.data();
  for (std::int32_t y = r.y1; y < r.y2 && tiles < m_maxTiles; ++y) {
    for (std::int32_t x = r.x1; x < r.x2; ++x, ++cell) {
      const std::uint16_t value = *cell;
      if (value == 0) continue;
      // The outer loop ends on the same count, so it does not matter that cell falls out of step
      // here. Rows run upwards, so the tiles left out are the topmost.
      if (tiles == m_maxTiles) break;
      ++tiles;
      // The page sits above ten bits of slot, so 2053 is page 2, slot 5.
      const std::uint32_t page = value >> 10, slot = value & 1023;
      const std::uint32_t perRow = m_pTileset->GetPageSize(page) / SpTileset::kCellSide;
      const float len = m_pTileset->GetPageUvLength(page), adj = m_pTileset->GetPageUvAdjust(page);
      const float uL = static_cast<float>(slot % perRow) * len + 2 * adj;
      const float uR = static_cast<float>(slot % perRow) * len + len - 2 * adj;
      const float vT = static_cast<float>(slot / perRow) * len + 2 * adj;
      const float vB = static_cast<float>(slot / perRow) * len + len - 2 * adj;
      const float left = static_cast<float>(kCellPixels * (x - cx)), right = left + kCellPixels;
      const float bottom = static_cast<float>(kCellPixels * (y - cy)), top = bottom + kCellPixels;
      Platform::VertexPT* v = m_pageVertices[page]->Vertices<Platform::VertexPT>() + m_pageVertexCounts[page];
      v[0] = {left, top, 0.0f, uL, vT};
      v[1] = {right, top, 0.0f, uR, vT};
      v[2] = {right, bottom, 0.0f, uR, vB};
      v[3] = {left, top, 0.0f, uL, vT};
      v[4] = {right, bottom, 0.0f, uR, vB};
      v[5] = {left, bottom, 0.0f, uL, vB};
      m_pageVertexCounts[page] += 6;
    }
  }
  m_verticesDirty = false;
}

void SpTileMap::Draw(float depth, std::uint32_t colour, std::uint32_t /*flags*/, std::uint32_t alpha, Sp::Effect* effect) {
  if (alpha == 0 || m_layerFile.IsNull() || !m_placed) return;
  // Must come before the dirty test, since it may refill this map's buffer.
  ProcessPending();
  if (m_verticesDirty) BuildVertices();
  // Taken from m_current and not m_new, so a map still waiting for its update lands where its old
  // cells belong.
  const std::int32_t cx = m_current.x1 + static_cast<std::int32_t>(m_current.Width() >> 1);
  const std::int32_t cy = m_current.y1 + static_cast<std::int32_t>(m_current.Height() >> 1);
  Vec2 origin(static_cast<float>(kCellPixels * cx), static_cast<float>(kCellPixels * cy));
  Vec2 moved;
  origin.MulMtx22(m_transform, moved);
  Mtx43 world = Mtx43::FromMtx22(m_transform);
  world.m[9] = moved.x + m_position.x;
  world.m[10] = moved.y + m_position.y;
  world.m[11] = depth;
  Renderer::SetWorldTransform(world);
  Renderer::LoadMatrixStub(world);
  if (effect != nullptr) {
    effect->m_world = world;
    effect->Apply();
  } else {
    Sp::EffectDefault& own = DefaultEffect();
    own.m_world = world;
    own.m_colour = colour;
    // Clamped before the cast, which would turn 300 into 44.
    own.m_alpha = static_cast<std::uint8_t>(std::min<std::uint32_t>(alpha, 255));
    own.Apply();
  }
  for (std::uint32_t p = 0; p < m_pageVertices.size(); ++p) {
    m_pageVertices[p]->Commit();
    Renderer::SetTexture(0, m_pTileset->GetPageTexture(p));
    if (m_pageVertexCounts[p] != 0) Renderer::DrawVertices(*m_pageVertices[p], Platform::PrimitiveType::kTriangleList, m_pageVertexCounts[p]);
  }
}
