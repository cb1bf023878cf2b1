// The composite map resolutions the game runs on a box in map pixels, and the
// sequences every entity and the stone chips run per tick on a box in world pixels.
// Masks A and B name game flags whose cells take no part (B not even in the point
// probes); results are OR-ed direction masks (8: standing on something).
#pragma once

#include <cstdint>

#include "engine/collision/map_probe.h"
#include "engine/k2d/collision_box.h"

// Point probes up and down through the box's middle, then every side (or only the
// sides the box moved toward).
std::uint8_t CollideBoxWithMap(K2d::CollisionBox& box, const MapProbe& probe, std::uint32_t maskA, std::uint32_t maskB,
                               bool movedSidesOnly);

// As above, but the sides are pushed out shallowest first, so a box wedged in a corner
// leaves along the short way.
std::uint8_t CollideBoxWithMapByDepth(K2d::CollisionBox& box, const MapProbe& probe, std::uint32_t maskA,
                                      std::uint32_t maskB);

// Landing on platform cells (game flags P) and slope cells (S): stops only a box that
// moved down onto them from above. 8 or 0.
std::uint8_t CollideBoxLandingWithMap(K2d::CollisionBox& box, const MapProbe& probe, std::uint32_t platformMask,
                                      std::uint32_t slopeMask, std::int32_t tolerance);

// The stand-alone form on a box in world pixels: doubles and halves it itself.
std::uint8_t CollideBoxWithMapDoubled(K2d::CollisionBox& box, const MapProbe& probe, std::uint32_t maskA,
                                      std::uint32_t maskB);

// An entity's map collision per tick, on its box in world pixels: landing with
// platform mask b (when b is set), then the depth resolution; entities pass 0, 2, 3.
std::uint8_t CollideEntityBoxWithMap(K2d::CollisionBox& box, const MapProbe& probe, std::uint32_t maskA,
                                     std::uint32_t maskB, std::int32_t tolerance);

// The stone chips' form: the all-sides resolution in place of the depth one; they pass 1, 2, 3.
std::uint8_t CollideChipBoxWithMap(K2d::CollisionBox& box, const MapProbe& probe, std::uint32_t maskA,
                                   std::uint32_t maskB, std::int32_t tolerance);
