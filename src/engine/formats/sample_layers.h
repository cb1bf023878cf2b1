// The sample layers the engine view shows, and the tileset they draw with.
#pragma once

#include <array>

namespace EngineSamples {

inline constexpr const char* kPlayfieldLayer = "engine_playfield.lyb";
inline constexpr const char* kBackgroundLayer = "engine_background.lyb";
inline constexpr const char* kSampleTileset = "sample_tiles.tsb";

inline constexpr std::array<const char*, 3> DataFileNames() { return {kPlayfieldLayer, kBackgroundLayer, kSampleTileset}; }
inline constexpr std::array<const char*, 2> LayerFileNames() { return {kPlayfieldLayer, kBackgroundLayer}; }

}  // namespace EngineSamples
