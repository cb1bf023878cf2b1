// Spawn points in square cells over the level, so a rectangle query visits only
// the cells under it. A cell's node is made when its first point arrives.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/k2d/spawn_point_container.h"
#include "engine/k2d/spawn_point_list.h"
#include "runtime/base/vec2fx.h"

namespace Qex {

class SpawnPointGrid : public SpawnPointContainer {
 public:
  static constexpr std::uint32_t kNoNode = 0xFFFFFFFF;

  // Cells of nodeSize pixels covering the world rect (a part cell counts whole).
  SpawnPointGrid(std::uint32_t nodeSize, const K2d::Rect& worldRect);
  SpawnPointGrid(std::int32_t gridSizeX, std::int32_t gridSizeY, std::uint32_t nodeSize, const Vec2Fx& origin);
  ~SpawnPointGrid() override;

  // A point outside the grid is not stored: it is deleted at once.
  void Add(K2d::SpawnPoint* pPoint) override;
  void DeleteAll() override;
  void ActivateInRect(const K2d::Rect& rect, SpawnController& controller) override;

  // The cell of a position, or kNoNode outside the grid.
  std::uint32_t NodeIndexOf(const Vec2Fx& position) const;
  // Null until the cell's first point.
  SpawnPointGridNode* GetNode(std::uint32_t index) const { return index < m_nodeCount ? m_pNodes[index] : nullptr; }
  std::int32_t GetGridSizeX() const { return m_gridSizeX; }
  std::int32_t GetGridSizeY() const { return m_gridSizeY; }
  std::uint32_t GetNodeCount() const { return m_nodeCount; }
  std::uint32_t GetNodeSize() const { return m_nodeSize; }
  const Vec2Fx& GetOrigin() const { return m_origin; }

 private:
  void Init(std::int32_t gridSizeX, std::int32_t gridSizeY, std::uint32_t nodeSize, const Vec2Fx& origin);

  std::unique_ptr<SpawnPointGridNode*[]> m_pNodes;
  std::int32_t m_gridSizeX = 0;
  std::int32_t m_gridSizeY = 0;
  std::uint32_t m_nodeCount = 0;
  std::uint32_t m_nodeSize = 0;
  Vec2Fx m_origin;
};

}  // namespace Qex
