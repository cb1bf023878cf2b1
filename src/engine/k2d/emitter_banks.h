// The sample banks the world's emitters are built and tested with.
#pragma once

#include <array>

namespace EmitterBanks {

inline constexpr const char* kSpark = "effects_spark.anb";
// Two frames, for frame-mode checks against the sample set.
inline constexpr const char* kSparkSmall = "effects_spark_small.anb";

inline constexpr std::array<const char*, 2> DataFileNames() { return {kSpark, kSparkSmall}; }

}  // namespace EmitterBanks
