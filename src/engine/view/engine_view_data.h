// Every data file the engine views open, for the sample-set check.
#pragma once

#include <array>

#include "engine/formats/sample_layers.h"
#include "engine/k2d/emitter_banks.h"
#include "engine/k2d/sample_banks.h"
#include "runtime/fonts/data_files.h"

namespace EngineView {

inline constexpr const char* kTypeset = "types.tyb";

inline constexpr std::array<const char*, 8> DataFileNames() {
  return {EngineSamples::kPlayfieldLayer, EngineSamples::kBackgroundLayer, EngineSamples::kSampleTileset,
          kTypeset,                       EngineSamples::kWalkerBank,      EngineSamples::kCoinBank,
          EmitterBanks::kSpark,           Fonts::kConsolas};
}

}  // namespace EngineView
