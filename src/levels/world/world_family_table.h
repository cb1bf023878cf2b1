// What each level state of the families plays: its scene, the state that follows it,
// its music, the sounds its world preloads and the boss bar shown at once.
#pragma once

#include <cstdint>

#include "runtime/base/fixed.h"
#include "runtime/gamesound/sound_table.h"

enum class WorldFamily : std::uint8_t {
  kFarm,
  kCountry,
  kBossHulgar,
  kTraining,
  kCStreets,
  kRooftops,
  kBossGorvald,
  kCastle,
  kGym,
};

struct WorldFamilyRow {
  std::uint32_t state;
  WorldFamily family;
  const char* scene;        // base name: the file is "<scene>.scn"
  const char* secondScene;  // built beside it (the training back room, the castle's tunnels), or null
  std::uint32_t nextState;  // 0: back to the title
  SoundId music;
  SoundId preloads[5];
  std::uint8_t preloadCount;
  std::uint8_t bossPortrait;  // kNoBoss: no bar shown by the world
  Fixed bossMaximum;
};

inline constexpr std::uint8_t kNoBoss = 0xFF;
inline constexpr SoundId kMusicTunnels = 1710;

// Null for a state no family serves.
const WorldFamilyRow* FindWorldFamilyRow(std::uint32_t state);
// Every row, in state order within each family.
const WorldFamilyRow* GetWorldFamilyRows(std::uint32_t& count);
