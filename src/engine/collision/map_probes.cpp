/*
 * Pushes box edges and points out of solid map cells. One walk along an edge serves the resolving,
 * testing and measuring probes; it shifts its own copy of the edge coordinate, and the box moves
 * only once the walk has returned its total. The repeat forms run a probe until a pass finds
 * nothing, since a push can bring the edge or point onto further solid cells.
 */
#include "engine/collision/map_probes.h"

#include "engine/collision/cell_test.h"
#include "engine/collision/direction.h"
#include "runtime/base/assert.h"

namespace {

// Boxes are 16-bit and doubled: a far end from here on could wrap while sampling.
constexpr std::int64_t kEdgeRangeEnd = 32767;

std::int16_t Add16(std::int32_t a, std::int32_t b) { return static_cast<std::int16_t>(a + b); }

// Moves the box out of the map by total map pixels, against the travel direction.
void MoveBack(std::uint32_t direction, K2d::CollisionBox& box, std::int32_t total) {
  switch (direction) {
    case Direction::kLeft: box.x = Add16(box.x, total); break;
    case Direction::kRight: box.x = Add16(box.x, -total); break;
    case Direction::kUp: box.y = Add16(box.y, total); break;
    default: box.y = Add16(box.y, -total); break;
  }
}

std::int32_t EdgeCoordinate(std::uint32_t direction, const K2d::CollisionBox& box) {
  switch (direction) {
    case Direction::kLeft: return box.GetLeft();
    case Direction::kRight: return box.GetRight();
    case Direction::kUp: return box.GetTop();
    default: return box.GetBottom();
  }
}

// The walk shared by the resolving and the testing probe. Returns the summed depth
// (resolve) or 1 for the first hit (test); 0 when nothing hit or the edge is not probed.
std::int32_t WalkEdge(std::uint32_t direction, const K2d::CollisionBox& box, const MapProbe& probe, ProbeMode mode) {
  Assert(probe.step != 0, "MapProbe: a step of 0 map pixels would never advance along an edge");
  const bool vertical = direction <= Direction::kRight;  // left and right edges run top to bottom
  const std::int32_t nearEnd = vertical ? box.GetTop() : box.GetLeft();
  // With a step of 16, a far end of 32751 or more, or below 0, gives 0 without sampling.
  const std::int32_t farEnd = vertical ? box.GetBottom() : box.GetRight();
  // The far end taken unsigned: a negative one fails too.
  if (static_cast<std::int64_t>(static_cast<std::uint32_t>(farEnd)) >= kEdgeRangeEnd - std::int64_t{probe.step})
    return 0;

  // Left and up edges are pushed toward larger coordinates, right and down edges toward smaller
  // ones.
  const std::int32_t sign = (direction == Direction::kLeft || direction == Direction::kUp) ? 1 : -1;
  std::int32_t edge = EdgeCoordinate(direction, box);
  std::int32_t total = 0;
  std::int64_t along = nearEnd;
  // Dereferences the layer, so callers must have turned away a null one first.
  CellTest::Reader cells(*probe.layer, direction, probe);
  for (;;) {
    const auto x = static_cast<std::uint16_t>(vertical ? edge : along);
    const auto y = static_cast<std::uint16_t>(vertical ? along : edge);
    if (mode == ProbeMode::kTestOnly) {
      if (cells.Hits(x, y)) return 1;
    } else if (const std::uint32_t depth = cells.Depth(x, y)) {
      // Later samples test the edge as already pushed, so depths add up: a right edge at 100 that
      // meets depth 3, then depth 2 at 97, gives a total of 5.
      edge += sign * static_cast<std::int32_t>(depth);
      total += static_cast<std::int32_t>(depth);
    }
    if (along >= farEnd) break;
    along += probe.step;
    // Clamping makes the far end itself the last sample: an edge from 0 to 40 with step 16 is
    // tested at 0, 16, 32 and 40.
    if (along > farEnd) along = farEnd;
  }
  return total;
}

}  // namespace

std::int16_t BoxX(const K2d::CollisionBox& box) { return box.x; }
std::int16_t BoxTop(const K2d::CollisionBox& box) { return box.GetTop(); }
std::int16_t BoxBottom(const K2d::CollisionBox& box) { return box.GetBottom(); }

std::uint8_t ProbeEdge(std::uint32_t direction, K2d::CollisionBox& box, MapProbe probe, ProbeMode mode) {
  if (probe.layer == nullptr || direction > Direction::kDown) return 0;
  const std::int32_t result = WalkEdge(direction, box, probe, mode);
  if (result == 0) return 0;
  if (mode == ProbeMode::kResolve) MoveBack(direction, box, result);
  return DirectionMask(direction);
}

std::uint8_t ProbeEdgeRepeat(std::uint32_t direction, K2d::CollisionBox& box, MapProbe probe) {
  // A mask of 0 would equal ProbeEdge's answer for no hit and keep the loop below running forever,
  // hence the test for it.
  const std::uint8_t mask = DirectionMask(direction);
  bool moved = false;
  while (mask != 0 && ProbeEdge(direction, box, probe, ProbeMode::kResolve) == mask) moved = true;
  return moved ? mask : 0;
}

std::int32_t ProbeEdgeDepth(std::uint32_t direction, const K2d::CollisionBox& box, MapProbe probe) {
  if (probe.layer == nullptr || direction > Direction::kDown) return 0;
  return WalkEdge(direction, box, probe, ProbeMode::kResolve);
}

// Tests a single cell; the push moves the box but not x and y, so a caller probing again must work
// them out afresh.
std::uint8_t ProbePoint(std::uint16_t x, std::uint16_t y, std::uint32_t direction, K2d::CollisionBox& box,
                        MapProbe probe, ProbeMode mode) {
  const std::uint32_t depth = MapProbe::TestCell(x, y, direction, probe);
  if (depth == 0) return 0;
  if (mode == ProbeMode::kResolve) MoveBack(direction, box, static_cast<std::int32_t>(depth));
  return DirectionMask(direction);
}

std::uint8_t ProbePointRepeat(BoxCoordinate getX, BoxCoordinate getY, std::uint32_t direction, K2d::CollisionBox& box,
                              MapProbe probe) {
  bool hit = false;
  while (ProbePoint(static_cast<std::uint16_t>(getX(box)), static_cast<std::uint16_t>(getY(box)), direction, box, probe,
                    ProbeMode::kResolve) != 0) {
    hit = true;
  }
  return hit ? DirectionMask(direction) : 0;
}
