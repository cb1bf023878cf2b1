// The scene of each index 1 to 37 and when it is not played at all.
#pragma once

#include <cstdint>

class CutSceneBase;

namespace SceneIndex {

inline constexpr std::uint8_t kFirst = 1;
inline constexpr std::uint8_t kLast = 37;

enum class Gate : std::uint8_t {
  kNone,
  kLevel1Complete,     // the first level's scenes play until it is complete once
  kLevel2Complete,
  kFromPreviousState27,  // the chase opening is skipped when coming from state 27
};

struct Entry {
  Gate gate;
  // A new scene, or null when out of memory.
  CutSceneBase* (*make)();
  // The class the index stands for (the plain base until the class is built).
  const char* className;
};

// The row of an index 1 to 37 (fatal outside).
const Entry& GetEntry(std::uint8_t index);
bool IsGated(Gate gate);

}  // namespace SceneIndex
