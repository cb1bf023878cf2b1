// The banks the level's effects and the overlay fader draw.
#pragma once

#include <array>
#include <cstdint>

namespace EffectBanks {

inline constexpr const char* kBlackScreen = "black_screen.anb";
inline constexpr const char* kStone = "effects_stone.anb";
inline constexpr const char* kBraveryPoints = "hud_bravery_points.anb";  // frames 0..4 show 1..5
inline constexpr std::array<const char*, 4> kSparkle = {"_0fects_sparkle.anb", "_1fects_sparkle.anb",
                                                        "_2fects_sparkle.anb", "_3fects_sparkle.anb"};

// Palettes are never read on this platform: the names only travel with the draws.
inline constexpr const char* kStonePalette = "pal_effects_stone.scn";
inline constexpr const char* kSparklePalette = "pal_effects_sparkle.scn";
inline constexpr const char* kHudPalette = "pal_hud.scn";

inline constexpr std::array<const char*, 7> DataFileNames() {
  return {kBlackScreen, kStone, kBraveryPoints, kSparkle[0], kSparkle[1], kSparkle[2], kSparkle[3]};
}

}  // namespace EffectBanks
