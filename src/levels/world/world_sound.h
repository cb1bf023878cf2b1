// The sound calls of the worlds, through one table so tests record them instead of
// playing (the real table forwards to GameSound).
#pragma once

#include <cstdint>

#include "runtime/gamesound/sound_table.h"

struct WorldSoundHooks {
  void (*playMusic)(SoundId sound, int fadeInFrames);
  void (*stopMusic)(std::uint8_t fadeFrames);
  void (*pauseMusic)();
  void (*resumeMusic)();
  void (*pauseAllEffects)();
  void (*resumeAllEffects)();
  void (*stopAllEffects)();
  void (*updateEffects)();
  // A menu sound at priority 127, volume 127, pan 64.
  void (*playEffectUnique)(SoundId sound);
  void (*preloadSound)(SoundId sound);
};

// Null puts GameSound back.
void SetWorldSoundHooks(const WorldSoundHooks* pHooks);
const WorldSoundHooks& WorldSound();
