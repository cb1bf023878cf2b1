// The video states' files: the picture file and its sound track per language or
// shared by all of them.
#pragma once

#include <cstdint>
#include <vector>

namespace VideoFiles {

inline constexpr int kVideoStateCount = 13;
inline constexpr std::uint32_t kVideoStates[kVideoStateCount] = {18, 22, 26, 31, 35, 38, 41, 43, 46, 47, 49, 53, 54};

bool IsVideoState(std::uint32_t state);
// A state that is not a video state is fatal ("Invalid video.").
const char* VideoFileForState(std::uint32_t state);
// Language index 1..5 picks its track; 0 and anything else the English one.
const char* AudioFileForState(std::uint32_t state, int languageIndex);

// Every file name above, for the check of the sample data set.
std::vector<const char*> DataFileNames();

}  // namespace VideoFiles
