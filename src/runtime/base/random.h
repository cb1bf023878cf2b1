// The game's rand(): a linear congruential generator with the classic 15-bit
// range, so every platform draws the same numbers from the same seed.
#pragma once

#include <cstdint>

namespace Math {

inline constexpr int kRandMax = 0x7FFF;

void SeedRandom(std::uint32_t seed);
// 0..kRandMax. Game thread only.
int Random();

}  // namespace Math
