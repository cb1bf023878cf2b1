// The sample level scene of the data set and the files it names.
#pragma once

#include <array>

namespace SampleScenes {

inline constexpr const char* kSampleLevel = "sample_level";  // AddScene adds ".scn"

inline constexpr std::array<const char*, 3> DataFileNames() {
  return {"sample_level.scn", "sample_level_pf.lyb", "sample_level_bg.lyb"};
}

}  // namespace SampleScenes
