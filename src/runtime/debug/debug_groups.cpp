#include "runtime/debug/debug_groups.h"

namespace {

constexpr std::uint32_t kDebugOptions[] = {57, 58, 56};
constexpr std::uint32_t kProgrammerGyms[] = {10, 11, 12, 13, 14, 15, 16, 17};
constexpr std::uint32_t kLevels[] = {19, 20, 21, 23, 24, 25, 32, 33, 34, 39, 40, 42, 48, 50, 51};
constexpr std::uint32_t kTrainingRooms[] = {45, 30, 37};
// State 1 ("Menu") has no state class; the screen never offers a number the
// factory cannot build.
constexpr std::uint32_t kMenus[] = {1, 2, 3, 5, 7, 55};
constexpr std::uint32_t kBosses[] = {27, 28, 29, 36, 44, 52};
// The chapter videos, so they can be watched without playing up to them.
constexpr std::uint32_t kVideos[] = {18, 22, 26, 31, 35, 38, 41, 43, 46, 47, 49, 53, 54};

template <std::size_t N>
constexpr DebugGroup Group(const char* label, const std::uint32_t (&states)[N]) {
  static_assert(N <= kMaxDebugGroupEntries);
  return {label, states, static_cast<std::uint16_t>(N)};
}

}  // namespace

const DebugGroup g_debugGroups[kDebugGroupCount] = {
    Group("Debug Options", kDebugOptions), Group("Programmer Gyms", kProgrammerGyms),
    Group("Levels", kLevels),              Group("Training Rooms", kTrainingRooms),
    Group("Menus", kMenus),                Group("Bosses", kBosses),
    Group("Videos", kVideos),
};
