// The static record with which game code names an animation bank and a frame
// sequence. The pair count bounds every walk of the list, so a list without an
// end command never runs past its last pair.
#pragma once

#include <cstddef>
#include <cstdint>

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

// AnimSpec kWalk = MakeAnimSpec("walker.anb", 0, kWalkPairs);
template <std::size_t N>
constexpr AnimSpec MakeAnimSpec(const char* bankName, std::uint8_t palette, const AnimSpecPair (&pairs)[N]) {
  static_assert(N > 0 && N <= 0xFFFF);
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
