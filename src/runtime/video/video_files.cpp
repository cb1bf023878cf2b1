#include "runtime/video/video_files.h"

#include "runtime/base/assert.h"

namespace VideoFiles {

namespace {

constexpr int kLanguages = 6;

struct VideoEntry {
  std::uint32_t state;
  const char* video;
  // One track per language index, or the same one six times.
  const char* audio[kLanguages];
};

#define VELORA_PER_LANGUAGE(base) {"e_" base ".ogg", "f_" base ".ogg", "i_" base ".ogg", "g_" base ".ogg", "s_" base ".ogg", "d_" base ".ogg"}
#define VELORA_SHARED(base) {base ".ogg", base ".ogg", base ".ogg", base ".ogg", base ".ogg", base ".ogg"}

// There is no video 4.
constexpr VideoEntry kVideos[kVideoStateCount] = {
    {18, "cs1.ogv", VELORA_PER_LANGUAGE("cs1")},   {22, "cs2.ogv", VELORA_PER_LANGUAGE("cs2")},
    {26, "cs3.ogv", VELORA_PER_LANGUAGE("cs3")},   {31, "cs5.ogv", VELORA_SHARED("cs5")},
    {35, "cs6.ogv", VELORA_PER_LANGUAGE("cs6")},   {38, "cs7.ogv", VELORA_SHARED("cs7")},
    {41, "cs8.ogv", VELORA_PER_LANGUAGE("cs8")},   {43, "cs9.ogv", VELORA_PER_LANGUAGE("cs9")},
    {46, "cs10.ogv", VELORA_SHARED("cs10")},       {47, "cs11.ogv", VELORA_PER_LANGUAGE("cs11")},
    {49, "cs12.ogv", VELORA_SHARED("cs12")},       {53, "cs13.ogv", VELORA_PER_LANGUAGE("cs13")},
    {54, "cs14.ogv", VELORA_PER_LANGUAGE("cs14")},
};

#undef VELORA_PER_LANGUAGE
#undef VELORA_SHARED

const VideoEntry* Find(std::uint32_t state) {
  for (const VideoEntry& entry : kVideos) {
    if (entry.state == state) return &entry;
  }
  return nullptr;
}

}  // namespace

bool IsVideoState(std::uint32_t state) { return Find(state) != nullptr; }

const char* VideoFileForState(std::uint32_t state) {
  const VideoEntry* entry = Find(state);
  Assert(entry != nullptr, "Invalid video.");
  return entry->video;
}

const char* AudioFileForState(std::uint32_t state, int languageIndex) {
  const VideoEntry* entry = Find(state);
  Assert(entry != nullptr, "Invalid video.");
  const int language = languageIndex >= 1 && languageIndex < kLanguages ? languageIndex : 0;
  return entry->audio[language];
}

std::vector<const char*> DataFileNames() {
  std::vector<const char*> names;
  for (const VideoEntry& entry : kVideos) {
    names.push_back(entry.video);
    for (int language = 0; language < kLanguages; ++language) {
      if (language == 0 || entry.audio[language] != entry.audio[0]) names.push_back(entry.audio[language]);
    }
  }
  return names;
}

}  // namespace VideoFiles
