// Voice lines are named by their English sound id; the chosen language's run of
// lines stands in for the English one.
#pragma once

#include "runtime/gamesound/sound_table.h"

// The first voice line of the chosen language; English until the start-up picks one.
extern SoundId g_voiceBlockStart;

namespace GameSound {

// The start-up's language step: g_voiceBlockStart for that language index
// (anything outside 0..5 counts as English).
void SetVoiceLanguage(int languageIndex);

}  // namespace GameSound

// The sound id of an English voice line (1724..2011) in the chosen language. Fatal
// when the answer falls past the table or the id is not an English line.
SoundId SetVOSound(SoundId englishVoice);
