// Overlap of a box turned by its angle about its position with an upright box.
#pragma once

#include "engine/k2d/collision_box.h"

// Edges that touch count as overlapping, as for upright boxes.
bool RotatedBoxOverlapsBox(const K2d::CollisionBox& rotated, const K2d::CollisionBox& other);
