// The object types of the engine view's playfield records (engine_playfield.lyb).
#pragma once

#include <cstdint>

namespace EngineSamples {

inline constexpr std::uint8_t kWalkerObject = 1;  // a walker standing on the ground, feet at its point
inline constexpr std::uint8_t kCoinObject = 2;    // a coin centred on its point

}  // namespace EngineSamples
