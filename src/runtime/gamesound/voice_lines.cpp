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
  const SoundId sound = englishVoice - GameSound::kEnglishVoiceStart + g_voiceBlockStart;
  Assert(GameSound::IsValidSoundId(sound), "voice line %d maps to sound %d, outside the sound table",
         static_cast<int>(englishVoice), static_cast<int>(sound));
  return sound;
}
