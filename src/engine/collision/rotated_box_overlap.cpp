#include "engine/collision/rotated_box_overlap.h"

#include <algorithm>
#include <cstdint>

#include "runtime/base/fixed.h"

namespace {

constexpr Angle kQuarterTurn = 16384;

// The offsets turned by a whole number of quarter turns; the plain overlap then decides.
K2d::CollisionBox Turned(const K2d::CollisionBox& box, int quarters) {
  K2d::CollisionBox turned = box;
  const auto neg = [](std::int16_t v) { return static_cast<std::int16_t>(-v); };
  switch (quarters) {
    case 1:
      turned.left = neg(box.bottom);
      turned.right = neg(box.top);
      turned.top = box.left;
      turned.bottom = box.right;
      break;
    case 2:
      turned.left = neg(box.right);
      turned.right = neg(box.left);
      turned.top = neg(box.bottom);
      turned.bottom = neg(box.top);
      break;
    case 3:
      turned.left = box.top;
      turned.right = box.bottom;
      turned.top = neg(box.right);
      turned.bottom = neg(box.left);
      break;
    default: break;
  }
  return turned;
}

struct Point {
  std::int64_t x;  // 20.12
  std::int64_t y;
};

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// y of the segment p-q at x (x between p.x and q.x, p.x != q.x).
std::int64_t YAt(const Point& p, const Point& q, std::int64_t x) {
  return p.y + FloorDiv((q.y - p.y) * (x - p.x), q.x - p.x);
}

}  // namespace

bool RotatedBoxOverlapsBox(const K2d::CollisionBox& rotated, const K2d::CollisionBox& other) {
  const Angle angle = static_cast<Angle>(rotated.angle);
  if (angle % kQuarterTurn == 0) return K2d::CollisionBoxesOverlap(Turned(rotated, angle / kQuarterTurn), other);

  const std::int64_t sin = FxSin(angle);
  const std::int64_t cos = FxCos(angle);
  const std::int64_t ox = std::int64_t{rotated.x} * kFxOne;
  const std::int64_t oy = std::int64_t{rotated.y} * kFxOne;
  const auto corner = [&](std::int16_t px, std::int16_t py) {
    return Point{ox + px * cos - py * sin, oy + px * sin + py * cos};
  };
  // In order round the rectangle, so neighbours in the array share an edge.
  const Point corners[4] = {corner(rotated.left, rotated.top), corner(rotated.right, rotated.top),
                            corner(rotated.right, rotated.bottom), corner(rotated.left, rotated.bottom)};

  const std::int64_t spanLeft = std::int64_t{other.GetLeft()} * kFxOne;
  const std::int64_t spanRight = std::int64_t{other.GetRight()} * kFxOne;
  const std::int64_t otherTop = std::int64_t{other.GetTop()} * kFxOne;
  const std::int64_t otherBottom = std::int64_t{other.GetBottom()} * kFxOne;

  std::int64_t minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Point& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  if (maxX < spanLeft || minX > spanRight || maxY < otherTop || minY > otherBottom) return false;

  // The rectangle's highest and lowest points over the other box's columns: each lies at
  // a corner inside the span or where an edge leaving the extreme corner meets the span's
  // nearer end. Taking every edge's crossing finds the same points and never divides by a
  // zero-width edge.
  std::int64_t highest = INT64_MAX;
  std::int64_t lowest = INT64_MIN;
  const auto consider = [&](std::int64_t y) {
    highest = std::min(highest, y);
    lowest = std::max(lowest, y);
  };
  for (int i = 0; i < 4; ++i) {
    const Point& p = corners[i];
    const Point& q = corners[(i + 1) % 4];
    if (p.x >= spanLeft && p.x <= spanRight) consider(p.y);
    if (p.x == q.x) continue;
    for (const std::int64_t end : {spanLeft, spanRight}) {
      if (end >= std::min(p.x, q.x) && end <= std::max(p.x, q.x)) consider(YAt(p, q, end));
    }
  }
  return highest <= otherBottom && lowest >= otherTop;
}
