// The menus' static sequence records: a bank name and a list of timed entries.
#pragma once

#include <cstdint>

namespace E2d {

// time >= 0: seconds the frame `argument` is shown; negative times are codes.
struct AnimCommand {
  float time;
  std::uint32_t argument;
};

inline constexpr float kCommandRestart = -2.0f;  // continue at entry 0
inline constexpr float kCommandJump = -10.0f;    // continue at entry `argument`
inline constexpr float kCommandEvent = -9.0f;    // event byte := argument, then the next entry
inline constexpr float kCommandEnd = -1.0f;      // the sequence stays here

struct AnimSpec {
  char fileName[32];
  std::uint8_t unused[4];
  const AnimCommand* commands;
  // Bounds the walk: a list that only jumps, or jumps past its end, is fatal.
  std::uint32_t commandCount;
};

}  // namespace E2d
