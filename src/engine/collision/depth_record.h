// How deep one side of a box lies in the map, for the resolutions that push the
// shallowest side out first.
#pragma once

#include <cstdint>

#include "engine/collision/map_probe.h"
#include "engine/k2d/collision_box.h"

struct DepthRecord {
  std::uint32_t direction = 0;
  std::int32_t adjustment = 0;  // depth - 1: how far the side lies inside beyond touching
  std::int32_t depth = 0;
  std::int32_t extent = 0;  // the box's width for left and right, its height for up and down
  std::int32_t limit = 0;

  // limit 0 means half the extent.
  DepthRecord(std::uint32_t direction, const K2d::CollisionBox& box, std::int32_t limit);

  // Probes the side moved out by one pixel, so a side that only touches reads depth 1.
  void Measure(K2d::CollisionBox& box, const MapProbe& probe);
  // Moves the side's edge offset inward by the adjustment.
  void ShrinkBox(K2d::CollisionBox& box) const;
  void RestoreEdge(K2d::CollisionBox& box, const K2d::CollisionBox& saved) const;
};

// Orders records[first..last] by adjustment with the exchange the resolutions have
// always used (not stable: equal adjustments may change places).
void OrderByAdjustment(DepthRecord* records, int first, int last);
