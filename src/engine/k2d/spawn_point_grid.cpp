/*
 * Maps a position to a cell in whole pixels: the 20.12 offset from the origin is shifted down to
 * pixels and divided by the node size, and cells are numbered row by row. Add and ActivateInRect
 * both rest on this mapping, so a stored point has to stay within its cell to be found reliably.
 * Both constructors end in Init, which fixes the number of cells; each node is a list that owns
 * its points.
 */
#include "engine/k2d/spawn_point_grid.h"

#include <algorithm>

#include "engine/k2d/rect.h"
#include "engine/k2d/spawn_point.h"
#include "runtime/base/assert.h"

namespace Qex {
namespace {

// The grid's checks report the place they have always been known by.
constexpr const char* kAssertSource = "K2d\\src\\QexSpawnPointGrid";

// Whole nodes over a length: the 20.12 quotient, a fraction adding one node; a
// negative quotient truncates toward zero.
std::int32_t NodesOver(std::int64_t length, std::uint32_t nodeSize) {
  // Any positive count stands in for a division by zero; the node-size check stops it.
  if (nodeSize == 0) return length > 0 ? 1 : 0;
  // For 100 pixels and a node size of 64 this is 409600 * 4096 / 262144 = 6400, or 1.5625 nodes;
  // the whole part is 1 and the fraction makes it 2.
  const std::int64_t quotient = (length << kFxShift) / (std::int64_t{nodeSize} * kFxOne);
  std::int64_t nodes = quotient / kFxOne;
  if (quotient > 0 && (quotient & (kFxOne - 1)) != 0) ++nodes;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(nodes, INT32_MIN, INT32_MAX));
}

// Widened to 64 bits, because two coordinates far apart can differ by more than a Fixed holds.
std::int64_t Delta(Fixed a, Fixed b) { return std::int64_t{a} - b; }

}  // namespace

SpawnPointGrid::SpawnPointGrid(std::uint32_t nodeSize, const K2d::Rect& worldRect) {
  Init(NodesOver(Delta(worldRect.x2, worldRect.x1), nodeSize), NodesOver(Delta(worldRect.y2, worldRect.y1), nodeSize),
       nodeSize, Vec2Fx(worldRect.x1, worldRect.y1));
}

SpawnPointGrid::SpawnPointGrid(std::int32_t gridSizeX, std::int32_t gridSizeY, std::uint32_t nodeSize,
                               const Vec2Fx& origin) {
  Init(gridSizeX, gridSizeY, nodeSize, origin);
}

void SpawnPointGrid::Init(std::int32_t gridSizeX, std::int32_t gridSizeY, std::uint32_t nodeSize,
                          const Vec2Fx& origin) {
  if (!(gridSizeX > 0)) Debug::AssertFail("vGridSize.x > 0", kAssertSource, 61);
  if (!(gridSizeY > 0)) Debug::AssertFail("vGridSize.y > 0", kAssertSource, 62);
  if (!(nodeSize > 0)) Debug::AssertFail("nodeSize > 0", kAssertSource, 63);
  // Two positive 32-bit sizes multiply to less than 2^62, so the product cannot wrap before it is
  // checked.
  const std::uint64_t count = std::uint64_t(gridSizeX) * std::uint64_t(gridSizeY);
  // A count that wrapped would index past the node array.
  Assert(count <= 0xFFFFFFFFu, "spawn grid of %d x %d nodes", gridSizeX, gridSizeY);
  m_gridSizeX = gridSizeX;
  m_gridSizeY = gridSizeY;
  m_nodeCount = static_cast<std::uint32_t>(count);
  m_nodeSize = nodeSize;
  m_origin = origin;
  // make_unique zeroes the array, and a null entry is how the other methods recognise a cell
  // without points.
  m_pNodes = std::make_unique<SpawnPointGridNode*[]>(m_nodeCount);
}

// The array holds raw pointers, so releasing it alone would leave the nodes and their points
// allocated.
SpawnPointGrid::~SpawnPointGrid() { SpawnPointGrid::DeleteAll(); }

std::uint32_t SpawnPointGrid::NodeIndexOf(const Vec2Fx& position) const {
  const std::int64_t dx = Delta(position.x, m_origin.x);
  const std::int64_t dy = Delta(position.y, m_origin.y);
  // Refused before the division, which truncates toward zero: pixel -1 over a node size of 64
  // would land in column 0.
  if (dx < 0 || dy < 0) return kNoNode;
  const std::int64_t px = dx >> kFxShift;
  const std::int64_t py = dy >> kFxShift;
  if (px >= std::int64_t{m_gridSizeX} * m_nodeSize || py >= std::int64_t{m_gridSizeY} * m_nodeSize) return kNoNode;
  // With 10 columns of 64 pixels, an offset of (130, 70) gives row 1 and column 2, so index 12.
  return static_cast<std::uint32_t>((py / m_nodeSize) * m_gridSizeX + px / m_nodeSize);
}

void SpawnPointGrid::Add(K2d::SpawnPoint* pPoint) {
  if (pPoint == nullptr) return;
  Vec2Fx position;
  pPoint->GetPosition(position);
  const std::uint32_t index = NodeIndexOf(position);
  if (index == kNoNode) {
    DropUnstoredSpawnPoint(pPoint, "lies outside the spawn grid");
    return;
  }
  // A reference to the array entry, so the node created below is stored in the grid.
  SpawnPointGridNode*& pNode = m_pNodes[index];
  if (pNode == nullptr) pNode = new SpawnPointGridNode;
  pNode->Add(pPoint);
}

void SpawnPointGrid::DeleteAll() {
  for (std::uint32_t i = 0; i < m_nodeCount; ++i) {
    // Deleting a node deletes its points through the list's destructor; the entry is then nulled
    // so the grid can be filled again.
    delete m_pNodes[i];
    m_pNodes[i] = nullptr;
  }
}

void SpawnPointGrid::ActivateInRect(const K2d::Rect& rect, SpawnController& controller) {
  std::int64_t ax = Delta(rect.x1, m_origin.x);
  std::int64_t ay = Delta(rect.y1, m_origin.y);
  const std::int64_t bx = Delta(rect.x2, m_origin.x);
  const std::int64_t by = Delta(rect.y2, m_origin.y);
  if (bx < 0 || by < 0) return;
  ax = std::max<std::int64_t>(ax, 0);
  ay = std::max<std::int64_t>(ay, 0);
  const std::int64_t extentX = std::int64_t{m_gridSizeX} * m_nodeSize;
  const std::int64_t extentY = std::int64_t{m_gridSizeY} * m_nodeSize;
  const std::int64_t fromX = ax >> kFxShift;
  const std::int64_t fromY = ay >> kFxShift;
  if (fromX >= extentX || fromY >= extentY) return;
  // The last pixel is inclusive and capped at the grid's own. With 10 columns of 64 pixels, a rect
  // from 100 to 700 is cut to 639 and visits columns 1 to 9.
  const std::int64_t toX = std::min(bx >> kFxShift, extentX - 1);
  const std::int64_t toY = std::min(by >> kFxShift, extentY - 1);
  for (std::int64_t row = fromY / m_nodeSize; row <= toY / m_nodeSize; ++row) {
    for (std::int64_t column = fromX / m_nodeSize; column <= toX / m_nodeSize; ++column) {
      // Cells are only a coarse filter: one at the border may stick out of the rect, so its list
      // still tests each point.
      if (SpawnPointGridNode* pNode = m_pNodes[row * m_gridSizeX + column]) pNode->ActivateInRect(rect, controller);
    }
  }
}

}  // namespace Qex
