/*
 * Pushes a box out of the level's map by running point and edge probes in a chosen order and
 * gathering the reported sides in one mask. The plain resolution probes the sides in a fixed
 * order, while the depth-based ones measure them first and push the shallow sides before the deep
 * ones. The landing test handles cells that stop a falling box. The entity and chip functions
 * double the box, run the landing test when there is a mask for it, then one full resolution, and
 * halve the box again.
 */
#include "engine/collision/map_collision.h"

#include "engine/collision/depth_record.h"
#include "engine/collision/direction.h"
#include "engine/collision/map_probes.h"

namespace {

// Caps a measured depth, so an edge is pulled in by at most 15 pixels in CollideBoxWithMapByDepth.
// The doubled variant passes 0 instead and gets half the box's extent.
constexpr std::int32_t kDepthLimit = 16;
constexpr std::uint32_t kSides[4] = {Direction::kLeft, Direction::kRight, Direction::kUp, Direction::kDown};

// The point probes through the box's middle, with B's cells left out.
std::uint8_t ProbeMiddle(K2d::CollisionBox& box, const MapProbe& probe) {
  std::uint8_t result = ProbePointRepeat(BoxX, BoxTop, Direction::kUp, box, probe);
  result |= ProbePointRepeat(BoxX, BoxBottom, Direction::kDown, box, probe);
  return result;
}

// Pushes out two opposite sides, the shallower first.
std::uint8_t PushPair(K2d::CollisionBox& box, const MapProbe& probe, const DepthRecord& first,
                      const DepthRecord& second) {
  // On equal adjustments the second record leads: left 3 and right 3 push right first. The other
  // side is then probed on the box as the first push left it.
  const bool firstLeads = first.adjustment < second.adjustment;
  const DepthRecord& a = firstLeads ? first : second;
  const DepthRecord& b = firstLeads ? second : first;
  std::uint8_t result = ProbeEdgeRepeat(a.direction, box, probe);
  result |= ProbeEdgeRepeat(b.direction, box, probe);
  return result;
}

}  // namespace

std::uint8_t CollideBoxWithMap(K2d::CollisionBox& box, const MapProbe& callerProbe, std::uint32_t maskA,
                               std::uint32_t maskB, bool movedSidesOnly) {
  if (callerProbe.layer == nullptr) return 0;
  MapProbe probe = callerProbe;
  if (maskB != 0) probe.ExcludeFlags(maskB);
  // Read before any probe, because a push changes the position these answers depend on. The array
  // is indexed by direction code, in the order left, right, up, down.
  const bool moved[4] = {box.MovedLeft(), box.MovedRight(), box.MovedUp(), box.MovedDown()};
  std::uint8_t result = ProbeMiddle(box, probe);
  // A's cells are excluded only now: the middle points above could still hit them, the edges below
  // can not. Moving this line up would make the box ignore those cells altogether.
  if (maskA != 0) probe.ExcludeFlags(maskA);
  for (const std::uint32_t side : kSides) {
    if (!movedSidesOnly || moved[side]) result |= ProbeEdgeRepeat(side, box, probe);
  }
  return result;
}

std::uint8_t CollideBoxWithMapByDepth(K2d::CollisionBox& box, const MapProbe& callerProbe, std::uint32_t maskA,
                                      std::uint32_t maskB) {
  if (callerProbe.layer == nullptr) return 0;
  MapProbe probe = callerProbe;
  if (maskB != 0) probe.ExcludeFlags(maskB);
  std::uint8_t result = ProbeMiddle(box, probe);
  if (maskA != 0) probe.ExcludeFlags(maskA);

  DepthRecord records[4] = {{Direction::kLeft, box, kDepthLimit},
                            {Direction::kRight, box, kDepthLimit},
                            {Direction::kUp, box, kDepthLimit},
                            {Direction::kDown, box, kDepthLimit}};
  // Measured after the middle probes, which may already have moved the box, and with both masks
  // excluded, as for the edge probes that follow.
  for (DepthRecord& record : records) record.Measure(box, probe);

  // Each side alone with the others pulled in past their overlap: a side that is only
  // inside because of a neighbouring wall does not push.
  const K2d::CollisionBox saved = box;
  for (const DepthRecord& record : records) record.ShrinkBox(box);
  std::uint8_t pushed = 0;
  for (const DepthRecord& record : records) {
    // Only this side's offset returns to full size for its probe and is pulled in again
    // afterwards. The box's position is left alone, so pushes add up from side to side.
    record.RestoreEdge(box, saved);
    pushed |= ProbeEdgeRepeat(record.direction, box, probe);
    record.ShrinkBox(box);
  }
  result |= pushed;
  for (DepthRecord& record : records) record.RestoreEdge(box, saved);
  // A probe that answers 0 has not moved the box, so with nothing pushed the box is
  // the one just measured; with no side inside beyond touching, it was also the box
  // every side was probed on, and each remaining probe would repeat one that found nothing.
  if (pushed != 0) {
    // The pushes moved the box, so the old depths no longer fit it.
    for (DepthRecord& record : records) record.Measure(box, probe);
  } else if (records[0].adjustment == 0 && records[1].adjustment == 0 && records[2].adjustment == 0 &&
             records[3].adjustment == 0) {
    return result;
  }

  // These names stand for places in the array, which match the directions only until
  // OrderByAdjustment runs, so both pair pushes must come before it.
  const DepthRecord& left = records[Direction::kLeft];
  const DepthRecord& right = records[Direction::kRight];
  const DepthRecord& up = records[Direction::kUp];
  const DepthRecord& down = records[Direction::kDown];
  // Contact above and below at once means the box is squeezed vertically, so the horizontal pair
  // is settled first; the next line does the reverse. A depth of 1, a mere touch, is enough.
  if (up.depth != 0 && down.depth != 0) result |= PushPair(box, probe, left, right);
  if (left.depth != 0 && right.depth != 0) result |= PushPair(box, probe, up, down);

  OrderByAdjustment(records, 0, 3);
  // The last pass probes the sides again at full size, shallowest first, and adds any contact
  // still found to the result.
  for (const DepthRecord& record : records) result |= ProbeEdgeRepeat(record.direction, box, probe);
  return result;
}

std::uint8_t CollideBoxLandingWithMap(K2d::CollisionBox& box, const MapProbe& callerProbe, std::uint32_t platformMask,
                                      std::uint32_t slopeMask, std::int32_t tolerance) {
  // A box that did not move down can not land, so one rising through a platform is left alone.
  if (!box.MovedDown() || callerProbe.layer == nullptr) return 0;
  std::uint8_t result = 0;
  if (slopeMask != 0) {
    MapProbe probe = callerProbe;
    // Slopes are tested at the single point under the box's x, together with platforms. A landing
    // needs a hit now and none at the previous position, so a box already inside is not lifted.
    probe.RequireAnyFlags(platformMask | slopeMask);
    const K2d::CollisionBox before = box.AtPrevious();
    const bool hitsNow = MapProbe::TestCell(static_cast<std::uint16_t>(box.x), static_cast<std::uint16_t>(box.GetBottom()),
                                            Direction::kDown, probe) != 0;
    const bool hitBefore = MapProbe::TestCell(static_cast<std::uint16_t>(before.x),
                                              static_cast<std::uint16_t>(before.GetBottom()), Direction::kDown,
                                              probe) != 0;
    if (hitsNow && !hitBefore) {
      // The lift is tried on a copy, so a refused landing leaves the box where it was. With
      // previousY 100 and a lifted y of 97, a tolerance of 4 accepts (100 <= 101) and a tolerance
      // of 2 refuses (100 > 99).
      K2d::CollisionBox lifted = box;
      ProbePointRepeat(BoxX, BoxBottom, Direction::kDown, lifted, probe);
      // Both sign-extended and compared unsigned, as the game always has.
      if (static_cast<std::uint32_t>(std::int32_t{lifted.previousY}) <=
          static_cast<std::uint32_t>(std::int32_t{lifted.y} + tolerance)) {
        box.y = lifted.y;
        result |= kMaskDown;
      }
    }
  }
  // Starts again from the caller's probe, since the one above also accepted slopes. Here the whole
  // bottom edge is tested against platforms without slope flags, on the box as the slope test left
  // it.
  MapProbe probe = callerProbe;
  probe.RequireAnyFlags(platformMask);
  if (slopeMask != 0) probe.ExcludeFlags(slopeMask);
  K2d::CollisionBox now = box;
  K2d::CollisionBox before = box.AtPrevious();
  if (ProbeEdge(Direction::kDown, now, probe, ProbeMode::kTestOnly) != 0 &&
      ProbeEdge(Direction::kDown, before, probe, ProbeMode::kTestOnly) == 0) {
    K2d::CollisionBox lifted = box;
    ProbeEdgeRepeat(Direction::kDown, lifted, probe);
    // No tolerance applies here: a box that was at 100 and would be lifted to 98 is refused,
    // because it was already below that height.
    if (lifted.previousY <= lifted.y) {
      box.y = lifted.y;
      result |= kMaskDown;
    }
  }
  return result;
}

std::uint8_t CollideBoxWithMapDoubled(K2d::CollisionBox& box, const MapProbe& callerProbe, std::uint32_t maskA,
                                      std::uint32_t maskB) {
  if (callerProbe.layer == nullptr) return 0;
  // Doubling comes after the null check, so an early return can not leave the box doubled, and
  // before the records, whose limits are taken from the doubled size.
  box.Double();
  MapProbe probe = callerProbe;
  probe.ExcludeFlags(maskB);
  probe.ExcludeFlags(maskA);
  DepthRecord records[4] = {
      {Direction::kLeft, box, 0}, {Direction::kRight, box, 0}, {Direction::kUp, box, 0}, {Direction::kDown, box, 0}};
  for (DepthRecord& record : records) record.Measure(box, probe);
  std::uint8_t result = 0;
  for (int i = 0; i <= 3; ++i) {
    // The records from i on are sorted again in each round because the last push changed their
    // depths. Adjustments of 0, 0, 2 and 5 skip to the 2, push it and measure the 5 again; if that
    // now reads 0, the loop ends. Sides that merely touch are not probed and so do not appear in
    // the result.
    OrderByAdjustment(records, i, 3);
    while (i <= 3 && records[i].adjustment == 0) ++i;
    if (i > 3) break;
    result |= ProbeEdgeRepeat(records[i].direction, box, probe);
    for (int j = i + 1; j <= 3; ++j) records[j].Measure(box, probe);
  }
  box.Halve();
  return result;
}

std::uint8_t CollideEntityBoxWithMap(K2d::CollisionBox& box, const MapProbe& probe, std::uint32_t maskA,
                                     std::uint32_t maskB, std::int32_t tolerance) {
  box.Double();
  std::uint8_t result = 0;
  // Mask B is the landing test's platform mask and mask A its slope mask. The full resolution
  // after it excludes B, so platforms stop a falling box but do not push from the sides or from
  // below. Without a B mask the landing test is skipped.
  if (maskB != 0) result |= CollideBoxLandingWithMap(box, probe, maskB, maskA, tolerance);
  result |= CollideBoxWithMapByDepth(box, probe, maskA, maskB);
  box.Halve();
  return result;
}

std::uint8_t CollideChipBoxWithMap(K2d::CollisionBox& box, const MapProbe& probe, std::uint32_t maskA,
                                   std::uint32_t maskB, std::int32_t tolerance) {
  box.Double();
  std::uint8_t result = 0;
  if (maskB != 0) result |= CollideBoxLandingWithMap(box, probe, maskB, maskA, tolerance);
  // Unlike the entity version, this probes the four sides in fixed order, including those the box
  // did not move towards.
  result |= CollideBoxWithMap(box, probe, maskA, maskB, false);
  box.Halve();
  return result;
}
