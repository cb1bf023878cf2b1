// The collision box every entity hands to the map and box tests: a position, the
// previous tick's position and four edge offsets, all 16-bit whole pixels.
#pragma once

#include <cstdint>

namespace K2d {

struct CollisionBox {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t previousX = 0;
  std::int16_t previousY = 0;
  std::int16_t left = 0;  // edge offsets from (x, y)
  std::int16_t right = 0;
  std::int16_t top = 0;
  std::int16_t bottom = 0;
  std::int16_t angle = 0;  // the entity's 16-bit angle, for the rotated test

  // Edge sums stay 16-bit, as the boxes always were.
  constexpr std::int16_t GetLeft() const { return Sum(x, left); }
  constexpr std::int16_t GetRight() const { return Sum(x, right); }
  constexpr std::int16_t GetTop() const { return Sum(y, top); }
  constexpr std::int16_t GetBottom() const { return Sum(y, bottom); }
  constexpr std::int16_t GetPreviousLeft() const { return Sum(previousX, left); }
  constexpr std::int16_t GetPreviousRight() const { return Sum(previousX, right); }
  constexpr std::int16_t GetPreviousTop() const { return Sum(previousY, top); }
  constexpr std::int16_t GetPreviousBottom() const { return Sum(previousY, bottom); }

  constexpr std::int16_t GetX() const { return x; }
  constexpr std::int16_t GetWidth() const { return Sum(right, static_cast<std::int16_t>(-left)); }
  constexpr std::int16_t GetHeight() const { return Sum(bottom, static_cast<std::int16_t>(-top)); }

  constexpr bool MovedLeft() const { return x < previousX; }
  constexpr bool MovedRight() const { return x > previousX; }
  constexpr bool MovedUp() const { return y < previousY; }
  constexpr bool MovedDown() const { return y > previousY; }

  // A copy standing where the box stood in the previous tick.
  constexpr CollisionBox AtPrevious() const {
    CollisionBox copy = *this;
    copy.x = previousX;
    copy.y = previousY;
    return copy;
  }

  // World pixels to map pixels and back: the map is probed at twice the world scale.
  // The angle is not a distance and stays as it is.
  constexpr void Double() {
    for (std::int16_t* field : Distances()) *field = static_cast<std::int16_t>(*field * 2);
  }
  // Each field divided by 2 toward zero (-3 becomes -1).
  constexpr void Halve() {
    for (std::int16_t* field : Distances()) *field = static_cast<std::int16_t>(*field / 2);
  }

  constexpr bool operator==(const CollisionBox&) const = default;

 private:
  static constexpr std::int16_t Sum(std::int16_t a, std::int16_t b) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(a) + static_cast<std::uint16_t>(b));
  }
  struct FieldList {
    std::int16_t* fields[8];
    constexpr std::int16_t* const* begin() const { return fields; }
    constexpr std::int16_t* const* end() const { return fields + 8; }
  };
  constexpr FieldList Distances() {
    return FieldList{{&x, &y, &previousX, &previousY, &left, &right, &top, &bottom}};
  }
};

// Inclusive of the edge pixels: boxes whose edges touch overlap.
constexpr bool CollisionBoxesOverlap(const CollisionBox& a, const CollisionBox& b) {
  return a.GetBottom() >= b.GetTop() && b.GetBottom() >= a.GetTop() && a.GetRight() >= b.GetLeft() &&
         b.GetRight() >= a.GetLeft();
}

}  // namespace K2d
