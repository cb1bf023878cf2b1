// The debug screen's groups of game states, in the order the screen lists them.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/fonts/data_files.h"

struct DebugGroup {
  const char* label;
  const std::uint32_t* states;
  std::uint16_t count;
};

inline constexpr int kDebugGroupCount = 7;
// The longest group ("Levels").
inline constexpr int kMaxDebugGroupEntries = 15;
extern const DebugGroup g_debugGroups[kDebugGroupCount];

namespace DebugScreens {

// Both of the screen's fonts are this face.
inline constexpr std::array<const char*, 1> DataFileNames() { return {Fonts::kConsolas}; }

}  // namespace DebugScreens
