// The direction codes and masks every box and map test shares.
#pragma once

#include <cstdint>

struct Direction {
  static constexpr std::uint32_t kLeft = 0;
  static constexpr std::uint32_t kRight = 1;
  static constexpr std::uint32_t kUp = 2;
  static constexpr std::uint32_t kDown = 3;

  // 0 and 1 swap, 2 and 3 swap.
  static constexpr std::uint32_t Opposite(std::uint32_t direction) { return direction ^ 1u; }
};

inline constexpr std::uint8_t kMaskLeft = 1;
inline constexpr std::uint8_t kMaskRight = 2;
inline constexpr std::uint8_t kMaskUp = 4;
inline constexpr std::uint8_t kMaskDown = 8;

// 1, 2, 4, 8 for the four codes; any other code has no mask.
constexpr std::uint8_t DirectionMask(std::uint32_t direction) {
  return direction <= Direction::kDown ? static_cast<std::uint8_t>(1u << direction) : 0;
}

// Left and right swap, up and down swap; anything but a single mask gives 0.
constexpr std::uint8_t OppositeDirectionMask(std::uint32_t mask) {
  switch (mask) {
    case kMaskLeft: return kMaskRight;
    case kMaskRight: return kMaskLeft;
    case kMaskUp: return kMaskDown;
    case kMaskDown: return kMaskUp;
    default: return 0;
  }
}
