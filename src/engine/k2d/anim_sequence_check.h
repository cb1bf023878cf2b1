// A compile-time check of a command list: every walk the sequence player can take
// stays inside the list and reaches a frame or the end.
//   static_assert(K2d::AnimPairsAreSound(kWalkPairs));
#pragma once

#include <cstddef>

#include "engine/k2d/anim_spec.h"

namespace K2d {

// From `start`, the pairs the player reads before it stops stay in the list, name
// only known commands and never loop among commands alone.
constexpr bool AnimWalkIsSound(const AnimSpecPair* pairs, std::size_t count, std::size_t start) {
  std::size_t index = start;
  for (std::size_t reads = 0; reads <= count; ++reads) {
    if (index >= count) return false;
    const AnimSpecPair pair = pairs[index];
    switch (pair.command) {
      case kAnimCmdJump: index = pair.argument; break;
      case kAnimCmdEvent: ++index; break;
      case kAnimCmdRestart: index = 0; break;
      case kAnimCmdEnd: return true;
      default:
        if (pair.command < 0) return false;
        return true;
    }
  }
  return false;
}

template <std::size_t N>
constexpr bool AnimPairsAreSound(const AnimSpecPair (&pairs)[N]) {
  if (!AnimWalkIsSound(pairs, N, 0)) return false;
  for (std::size_t i = 0; i < N; ++i) {
    if (pairs[i].command >= 0 && !AnimWalkIsSound(pairs, N, i + 1)) return false;
  }
  return true;
}

}  // namespace K2d
