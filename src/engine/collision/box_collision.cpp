/*
 * Separates a moving box from another box by changing only the mover's x or y, and measures how
 * deep two boxes overlap. The resolving functions work on a copy grown by one pixel and look first
 * at where the boxes stood in the previous tick; the solid test falls back on the shallowest
 * overlap when that does not decide.
 */
#include "engine/collision/box_collision.h"

#include "engine/collision/direction.h"

namespace {

// The mover counts as touching one pixel out, so a box resting against a solid keeps
// reporting the contact.
K2d::CollisionBox Grown(const K2d::CollisionBox& box) {
  K2d::CollisionBox grown = box;
  grown.left = static_cast<std::int16_t>(grown.left - 1);
  grown.top = static_cast<std::int16_t>(grown.top - 1);
  grown.right = static_cast<std::int16_t>(grown.right + 1);
  grown.bottom = static_cast<std::int16_t>(grown.bottom + 1);
  return grown;
}

std::int16_t Narrow(int value) { return static_cast<std::int16_t>(value); }

}  // namespace

std::uint8_t CollideBoxWithBox(K2d::CollisionBox& mover, const K2d::CollisionBox& solid) {
  const K2d::CollisionBox grown = Grown(mover);
  if (!K2d::CollisionBoxesOverlap(grown, solid)) return 0;
  // Positions from the previous tick tell which side the mover came from, and landing is tested
  // first, so it wins at a corner. With the solid's top at 100 and a mover bottom offset of 8, the
  // grown offset is 9 and y becomes 91: the mover's own bottom rests at 99.
  if (grown.GetPreviousBottom() <= solid.GetPreviousTop()) {
    mover.y = Narrow(solid.GetTop() - grown.bottom);
    return kMaskDown;
  }
  if (grown.GetPreviousRight() <= solid.GetPreviousLeft()) {
    mover.x = Narrow(solid.GetLeft() - grown.right);
    return kMaskRight;
  }
  if (grown.GetPreviousLeft() >= solid.GetPreviousRight()) {
    mover.x = Narrow(solid.GetRight() - grown.left);
    return kMaskLeft;
  }
  // No earlier test applied, so the smallest push wins. Ties favour vertical over horizontal, up
  // over down and left over right: with 5 up, 5 left and more elsewhere, the mover goes up 5 and
  // reports down.
  const int pushLeft = grown.GetRight() - solid.GetLeft();
  const int pushRight = solid.GetRight() - grown.GetLeft();
  const int pushUp = grown.GetBottom() - solid.GetTop();
  const int pushDown = solid.GetBottom() - grown.GetTop();
  const int vertical = pushUp <= pushDown ? pushUp : pushDown;
  if (vertical <= pushLeft && vertical <= pushRight) {
    if (pushUp <= pushDown) {
      mover.y = Narrow(mover.y - pushUp);
      return kMaskDown;
    }
    mover.y = Narrow(mover.y + pushDown);
    return kMaskUp;
  }
  if (pushLeft <= pushRight) {
    mover.x = Narrow(mover.x - pushLeft);
    return kMaskRight;
  }
  mover.x = Narrow(mover.x + pushRight);
  return kMaskLeft;
}

std::uint8_t CollideBoxWithPlatformBox(K2d::CollisionBox& mover, const K2d::CollisionBox& platform) {
  const K2d::CollisionBox grown = Grown(mover);
  // There is no fallback on overlap here, so a mover whose bottom was below the platform's top
  // passes through.
  if (!K2d::CollisionBoxesOverlap(grown, platform) || grown.GetPreviousBottom() > platform.GetPreviousTop()) return 0;
  mover.y = Narrow(platform.GetTop() - grown.bottom);
  return kMaskDown;
}

// Measures a's side in the given direction, on the boxes as they are, not grown. Edges are
// inclusive: a's right at 105 against b's left at 100 gives 6.
std::int32_t BoxPenetration(const K2d::CollisionBox& a, const K2d::CollisionBox& b, std::uint32_t direction) {
  if (direction > Direction::kDown || !K2d::CollisionBoxesOverlap(a, b)) return 0;
  switch (direction) {
    case Direction::kLeft: return b.GetRight() - a.GetLeft() + 1;
    case Direction::kRight: return a.GetRight() - b.GetLeft() + 1;
    case Direction::kUp: return b.GetBottom() - a.GetTop() + 1;
    default: return a.GetBottom() - b.GetTop() + 1;
  }
}
