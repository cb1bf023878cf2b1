/*
 * Measures how far one side of a box has sunk into the map, and can pull that side in by that
 * amount and put it back. The functions edit the box's edge offsets, not its position, so a push
 * made in between survives RestoreEdge. Sorting the records then gives the order in which to push.
 */
#include "engine/collision/depth_record.h"

#include <utility>

#include "engine/collision/direction.h"
#include "engine/collision/map_probes.h"

namespace {

// Returns a reference so that callers can change the edge in place. Any code other than left,
// right or up selects the bottom.
std::int16_t& EdgeOffset(std::uint32_t direction, K2d::CollisionBox& box) {
  switch (direction) {
    case Direction::kLeft: return box.left;
    case Direction::kRight: return box.right;
    case Direction::kUp: return box.top;
    default: return box.bottom;
  }
}

std::int16_t EdgeOffset(std::uint32_t direction, const K2d::CollisionBox& box) {
  K2d::CollisionBox copy = box;
  return EdgeOffset(direction, copy);
}

// Outward is -1 for left and top, +1 for right and bottom.
std::int32_t Outward(std::uint32_t direction) {
  return (direction == Direction::kLeft || direction == Direction::kUp) ? -1 : 1;
}

}  // namespace

DepthRecord::DepthRecord(std::uint32_t d, const K2d::CollisionBox& box, std::int32_t givenLimit) : direction(d) {
  extent = d <= Direction::kRight ? box.GetWidth() : box.GetHeight();
  limit = givenLimit != 0 ? givenLimit : extent / 2;
}

// The edge is moved out for the probe and then put back. With a limit of 16, a probed depth of 5
// gives adjustment 4, a depth of 20 is cut to 16 and gives 15, and a mere touch gives depth 1 and
// adjustment 0.
void DepthRecord::Measure(K2d::CollisionBox& box, const MapProbe& probe) {
  std::int16_t& offset = EdgeOffset(direction, box);
  const std::int16_t kept = offset;
  offset = static_cast<std::int16_t>(offset + Outward(direction));
  std::int32_t measured = static_cast<std::uint16_t>(ProbeEdgeDepth(direction, box, probe));
  offset = kept;
  if (measured > limit) measured = limit;
  depth = measured;
  adjustment = depth != 0 ? depth - 1 : 0;
}

void DepthRecord::ShrinkBox(K2d::CollisionBox& box) const {
  std::int16_t& offset = EdgeOffset(direction, box);
  // Subtracting the outward sign moves inward on either side: with adjustment 3, a right offset of
  // 8 becomes 5 and a left offset of -8 becomes -5.
  offset = static_cast<std::int16_t>(offset - Outward(direction) * adjustment);
}

void DepthRecord::RestoreEdge(K2d::CollisionBox& box, const K2d::CollisionBox& saved) const {
  EdgeOffset(direction, box) = EdgeOffset(direction, saved);
}

// Pass i leaves the smallest remaining adjustment at place i. Whole records are swapped, so
// afterwards a record's index no longer tells its direction.
void OrderByAdjustment(DepthRecord* records, int first, int last) {
  for (int i = first; i <= last; ++i) {
    for (int j = i; j <= last; ++j) {
      if (records[j].adjustment < records[i].adjustment) std::swap(records[i], records[j]);
    }
  }
}
