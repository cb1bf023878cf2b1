// The banks, palettes and sequences of the cut-scene actors and the letter.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/k2d/anim_spec.h"

namespace ActorBanks {

inline constexpr char kOdalie[] = "odalie_anm.anb";
inline constexpr char kEdrik[] = "edrik_anm.anb";
inline constexpr char kSolenne[] = "solenne_anm.anb";
inline constexpr char kVauquier[] = "vauquier_anm.anb";
inline constexpr char kTobrin[] = "level_end_horse_anm.anb";
inline constexpr char kLetter[] = "letter_anm.anb";

// Palettes are never read on this platform: the names only travel with the draws.
inline constexpr char kEnemyPalette[] = "pal_enemy.scn";
inline constexpr char kEnemyPalette2[] = "pal_enemy2.scn";

inline std::array<const char*, 6> DataFileNames() { return {kOdalie, kEdrik, kSolenne, kVauquier, kTobrin, kLetter}; }

// A sequence's pairs held by value, so a constexpr list can be built by a function.
template <std::size_t N>
struct PairList {
  K2d::AnimSpecPair pairs[N];
};

// Frames first..last, six ticks each, then back to the first.
template <int First, int Last>
constexpr PairList<Last - First + 2> LoopFrames() {
  PairList<Last - First + 2> list{};
  for (int i = 0; i <= Last - First; ++i) {
    list.pairs[i] = {6, static_cast<std::uint16_t>(First + i)};
  }
  list.pairs[Last - First + 1] = {K2d::kAnimCmdRestart, 0};
  return list;
}

}  // namespace ActorBanks
