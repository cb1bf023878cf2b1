// The sample animation banks of the engine view and the engine's tests, with
// sequences that play them.
#pragma once

#include <array>

#include "engine/k2d/anim_spec.h"

namespace EngineSamples {

inline constexpr const char* kWalkerBank = "walker.anb";  // 8 frames: body, attack (4-5) and hurt boxes
inline constexpr const char* kCoinBank = "coin.anb";      // 6 frames of a spin

inline constexpr std::array<const char*, 2> BankFileNames() { return {kWalkerBank, kCoinBank}; }

inline constexpr K2d::AnimSpecPair kWalkPairs[] = {{6, 0}, {6, 1}, {6, 2}, {6, 3},
                                                   {6, 4}, {6, 5}, {6, 6}, {6, 7}, {K2d::kAnimCmdRestart, 0}};
inline constexpr K2d::AnimSpec kWalk = K2d::MakeAnimSpec(kWalkerBank, 0, kWalkPairs);
inline constexpr K2d::AnimSpecPair kSpinPairs[] = {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {K2d::kAnimCmdRestart, 0}};
inline constexpr K2d::AnimSpec kSpin = K2d::MakeAnimSpec(kCoinBank, 0, kSpinPairs);

}  // namespace EngineSamples
