// F3: sound on and off. Every run starts with the sound on (the game sound's
// start sets full volume whatever the settings file said), so the byte starts at 1
// and only the key writes the settings file.
#pragma once

#include <cstdint>

namespace Game {

// Flips the sound-on byte, sets the master volume to 1 or 0 and writes "Volume"
// of section "Sound" ("1" or "0") to the settings file next to the program.
void ToggleSoundKey();
bool IsSoundOn();
void ResetSoundKeyForTest();

}  // namespace Game
