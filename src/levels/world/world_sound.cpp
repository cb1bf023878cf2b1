/*
 * Holds one pointer to the sound table in use, which SetWorldSoundHooks replaces and WorldSound
 * reads afresh on each call.
 */
#include "levels/world/world_sound.h"

#include "runtime/gamesound/game_sound.h"

namespace {

constexpr WorldSoundHooks kGameSound = {
    &GameSound::PlayMusic,
    &GameSound::StopMusic,
    &GameSound::PauseMusic,
    &GameSound::ResumeMusic,
    &GameSound::PauseAllEffects,
    &GameSound::ResumeAllEffects,
    &GameSound::StopAllEffects,
    &GameSound::UpdateEffects,
    [](SoundId sound) { GameSound::PlayEffectUnique(sound, 127, 127, 64, 0); },
    &GameSound::PreloadSound,
};

const WorldSoundHooks* s_pHooks = &kGameSound;

}  // namespace

// The table is not copied, so it must stay alive for as long as it is installed.
void SetWorldSoundHooks(const WorldSoundHooks* pHooks) { s_pHooks = pHooks != nullptr ? pHooks : &kGameSound; }

const WorldSoundHooks& WorldSound() { return *s_pHooks; }
