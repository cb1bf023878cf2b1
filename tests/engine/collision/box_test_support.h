// Compact box construction for the collision tables.
#pragma once

#include "engine/k2d/collision_box.h"

namespace CollisionTest {

// Position, previous position and the four edge offsets.
inline K2d::CollisionBox MakeBox(int x, int y, int px, int py, int l, int r, int t, int b, int angle = 0) {
  K2d::CollisionBox box;
  box.x = static_cast<std::int16_t>(x);
  box.y = static_cast<std::int16_t>(y);
  box.previousX = static_cast<std::int16_t>(px);
  box.previousY = static_cast<std::int16_t>(py);
  box.left = static_cast<std::int16_t>(l);
  box.right = static_cast<std::int16_t>(r);
  box.top = static_cast<std::int16_t>(t);
  box.bottom = static_cast<std::int16_t>(b);
  box.angle = static_cast<std::int16_t>(angle);
  return box;
}

// A box standing still at (x, y).
inline K2d::CollisionBox StillBox(int x, int y, int l, int r, int t, int b) { return MakeBox(x, y, x, y, l, r, t, b); }

}  // namespace CollisionTest
