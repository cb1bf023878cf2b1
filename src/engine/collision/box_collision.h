// Box-against-box resolution for solid and one-way objects, and the depth of an overlap.
#pragma once

#include <cstdint>

#include "engine/k2d/collision_box.h"

// Pushes the mover out of a solid box. Returns where the solid lies: 1 on the mover's
// left, 2 on its right, 4 above it, 8 below it (landed), 0 when they do not touch.
std::uint8_t CollideBoxWithBox(K2d::CollisionBox& mover, const K2d::CollisionBox& solid);

// A one-way platform: stops only a mover that was above it in the previous tick (8).
std::uint8_t CollideBoxWithPlatformBox(K2d::CollisionBox& mover, const K2d::CollisionBox& platform);

// How far a must move in direction d to leave b; 0 when they do not overlap or d is no direction.
std::int32_t BoxPenetration(const K2d::CollisionBox& a, const K2d::CollisionBox& b, std::uint32_t direction);
