#include "runtime/gamesound/voice_lines.h"

#include "runtime/base/assert.h"

SoundId g_voiceBlockStart = GameSound::kEnglishVoiceStart;

namespace GameSound {

void SetVoiceLanguage(int languageIndex) {
  const bool known = languageIndex >= 0 && languageIndex < kLanguageCount;
  g_voiceBlockStart = kVoiceBlockStart[known ? languageIndex : 0];
}

}  // namespace GameSound

SoundId SetVOSound(SoundId englishVoice) {
  const SoundId m_sound_idx = englishVoice - GameSound::kEnglishVoiceStart + g_voiceBlockStart;
  Assert(m_sound_idx < NUM_SOUND_EFFECTS, "SetVOSound(): Sound index out of bounds.  Got %d/%d with startpoint %d.",
         static_cast<int>(m_sound_idx), static_cast<int>(NUM_SOUND_EFFECTS), static_cast<int>(g_voiceBlockStart));
  // An id outside the English run would land on another language's line (or before
  // the table) in every language whose run starts earlier, so it is refused in all.
  const bool englishLine = englishVoice >= GameSound::kEnglishVoiceStart &&
                           englishVoice < GameSound::kEnglishVoiceStart + GameSound::kVoiceLinesPerBlock;
  Assert(englishLine, "SetVOSound(): voice line %d is not one of the English lines %d..%d.",
         static_cast<int>(englishVoice), static_cast<int>(GameSound::kEnglishVoiceStart),
         static_cast<int>(GameSound::kEnglishVoiceStart + GameSound::kVoiceLinesPerBlock - 1));
  return m_sound_idx;
}
