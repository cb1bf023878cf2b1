// The static record with which game code names an animation bank and a frame
// sequence. The pair count bounds every walk of the list, so a list without an
// end command never runs past its last pair.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/base/assert.h"

namespace K2d {

// {duration in ticks or command, frame or argument}.
struct AnimSpecPair {
  std::int16_t command;
  std::uint16_t argument;
};

inline constexpr std::int16_t kAnimCmdJump = -10;    // argument: index of the pair to continue at
inline constexpr std::int16_t kAnimCmdEvent = -9;    // low byte of the argument: the event byte
inline constexpr std::int16_t kAnimCmdRestart = -2;  // continue at pair 0
inline constexpr std::int16_t kAnimCmdEnd = -1;      // the sequence is finished

inline constexpr std::size_t kAnimBankNameSize = 32;

struct AnimSpec {
  char bankName[kAnimBankNameSize];  // the .anb to bind, zero-terminated
  std::uint8_t palette;
  const AnimSpecPair* pairs;
  std::uint16_t pairCount;
};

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

// A command list the player could not walk; never returns. Outside a constant
// expression it stops the program; inside one the call does not compile.
[[noreturn]] inline void AnimCommandListIsUnsound(const char* bankName) {
  DebugPrintfBreak("MakeAnimSpec: the command list of %.32s loops without a frame or leaves the list", bankName);
}

// AnimSpec kWalk = MakeAnimSpec("walker.anb", 0, kWalkPairs);
// A constexpr record whose list the player could not walk fails to compile.
template <std::size_t N>
constexpr AnimSpec MakeAnimSpec(const char* bankName, std::uint8_t palette, const AnimSpecPair (&pairs)[N]) {
  static_assert(N > 0 && N <= 0xFFFF);
  if (!AnimPairsAreSound(pairs)) AnimCommandListIsUnsound(bankName);
  AnimSpec spec{};
  std::size_t i = 0;
  for (; i + 1 < kAnimBankNameSize && bankName[i] != '\0'; ++i) spec.bankName[i] = bankName[i];
  spec.bankName[i] = '\0';
  spec.palette = palette;
  spec.pairs = pairs;
  spec.pairCount = static_cast<std::uint16_t>(N);
  return spec;
}

}  // namespace K2d
