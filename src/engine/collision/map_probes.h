// Edge and point probes: push one edge or one point of a box out of the map's solid cells.
// Box coordinates are map pixels (a doubled box). Every probe takes the caller's MapProbe
// by value, so what it adds to the request never reaches the caller.
#pragma once

#include <cstdint>

#include "engine/collision/map_probe.h"
#include "engine/k2d/collision_box.h"

enum class ProbeMode { kTestOnly, kResolve };

// Samples the box's edge facing direction d every probe.step pixels and at its far end.
// Resolving moves the box out by the summed depths; testing stops at the first hit.
// Returns d's mask on a hit (resolving: when it moved the box).
std::uint8_t ProbeEdge(std::uint32_t direction, K2d::CollisionBox& box, MapProbe probe, ProbeMode mode);
// Resolves until the edge no longer hits; d's mask when it moved the box at all.
std::uint8_t ProbeEdgeRepeat(std::uint32_t direction, K2d::CollisionBox& box, MapProbe probe);
// The total a resolving probe would move the box, without moving it.
std::int32_t ProbeEdgeDepth(std::uint32_t direction, const K2d::CollisionBox& box, MapProbe probe);

std::uint8_t ProbePoint(std::uint16_t x, std::uint16_t y, std::uint32_t direction, K2d::CollisionBox& box,
                        MapProbe probe, ProbeMode mode);

// The box's point the repeat form probes, read afresh after every push.
using BoxCoordinate = std::int16_t (*)(const K2d::CollisionBox&);
std::uint8_t ProbePointRepeat(BoxCoordinate getX, BoxCoordinate getY, std::uint32_t direction, K2d::CollisionBox& box,
                              MapProbe probe);

// The coordinate getters the composite resolutions use.
std::int16_t BoxX(const K2d::CollisionBox& box);
std::int16_t BoxTop(const K2d::CollisionBox& box);
std::int16_t BoxBottom(const K2d::CollisionBox& box);
