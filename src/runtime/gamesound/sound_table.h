// The game's sound ids: every sound the game plays is one entry of one table of
// Ogg Vorbis file names below the data folder.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/base/lookup2.h"

using SoundId = std::int32_t;

inline constexpr SoundId NUM_SOUND_EFFECTS = 2023;

namespace GameSound {

extern const std::array<const char*, NUM_SOUND_EFFECTS> kSoundTable;

// Six runs of voice lines, one per language; line k of every run is the same line.
inline constexpr SoundId kVoiceLinesPerBlock = 288;
inline constexpr SoundId kEnglishVoiceStart = 1724;
// In language-index order (English, French, Italian, German, Spanish, Dutch).
inline constexpr SoundId kVoiceBlockStart[kLanguageCount] = {1724, 428, 1034, 727, 1397, 117};
inline constexpr const char* kVoicePrefix[kLanguageCount] = {"vo_", "fvo_", "ivo_", "gvo_", "svo_", "dvo_"};

constexpr bool IsValidSoundId(SoundId id) { return id >= 0 && id < NUM_SOUND_EFFECTS; }

// Fatal for an id outside the table.
const char* GetSoundName(SoundId id);

// Every file the table names, for the check that the data set has them all.
inline const std::array<const char*, NUM_SOUND_EFFECTS>& DataFileNames() { return kSoundTable; }

}  // namespace GameSound
