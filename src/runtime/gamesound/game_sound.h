// The layer all game code plays sound through. Effects and voice lines share 16
// slots and are known afterwards by a serial (0 means nothing started); music
// has one handle of its own at the top priority; each game state keeps a preload
// set of the sound files it will need. Game thread only.
//
// Volume and pan are bytes 0..127 (pan 64 near centre); loop counts are 20.12
// numbers (4096 once, 8192 twice, anything below 4096 until stopped).
#pragma once

#include <cstdint>

#include "runtime/base/fixed.h"
#include "runtime/gamesound/sound_table.h"

class FileRefList;

namespace Sound {
class Handle;
}

namespace GameSound {

inline constexpr int kEffectSlotCount = 16;
inline constexpr std::uint32_t kPreloadCapacity = 50;
// Frames a not-playing effect keeps its slot once a pause has ended, so resumed
// samples have time to report playing again.
inline constexpr std::int32_t kPauseGraceFrames = 10;
inline constexpr std::uint32_t kMusicPriority = 0xFFFFFF;

struct EffectSlot {
  Sound::Handle* handle = nullptr;  // owned; null when the slot is free
  std::uint32_t serial = 0;
  SoundId sound = 0;
  std::int8_t priority = 0;
  std::int8_t volume = 0;
};

// After the sound device layer has started: slots free, master volume 1.0, a new
// preload set.
void Init();
// Deletes the slots' handles, the music handle and the preload set (their sounds
// go on in the pool until it stops).
void Shutdown();
// Kept for the start-up's order of calls; nothing to do here.
void LoadSoundArchive(std::uint32_t heapSize, const char* archiveName);
void PostInit();

// A new preload set, releasing the last state's files unless the new state asks
// for them again. The game flow calls it whenever it builds a state.
void ResetPreloadList();
// Queues the file and keeps it for the current game state.
void PreloadSound(SoundId sound);

std::uint32_t PlayEffect(SoundId sound, std::int8_t priority, std::int8_t volume, std::int8_t pan,
                         std::uint32_t unused, Fixed loops);
// At most one slot per sound: playing it again restarts it in its slot under the
// serial it had (a second play in the frame it started leaves it playing).
std::uint32_t PlayEffectUnique(SoundId sound, std::int8_t priority, std::int8_t volume, std::int8_t pan,
                               std::uint32_t unused);
std::uint32_t PlayEffectLooping(SoundId sound, Fixed start, Fixed end, std::int8_t priority, std::int8_t volume,
                                std::int8_t pan, std::uint8_t unused);
std::uint32_t PlayEffectUniqueEx(SoundId sound, std::uint32_t unused, std::int8_t priority, std::int8_t volume,
                                 std::int8_t pan, std::uint8_t unusedByte);

// The slot is freed by a later UpdateEffects.
void StopEffect(std::uint32_t serial, std::uint8_t fadeFrames);
bool IsEffectPlaying(std::uint32_t serial);
// Seconds as 20.12; 0 when no slot holds the serial or its sound was taken over.
Fixed GetEffectLength(std::uint32_t serial);

void StopAllEffects();
void PauseAllEffects();
void ResumeAllEffects();
// Frees the slots of finished sounds.
void UpdateEffects();

// Cuts the old music at once and starts the new one looping, rising from silence
// over fadeInFrames when that is above 0.
void PlayMusic(SoundId sound, int fadeInFrames);
// The fade goes on in the pool after the handle is gone.
void StopMusic(std::uint8_t fadeFrames);
void PauseMusic();
void ResumeMusic();

// A synchronous file reference to the entry's file in a new handle: a preloaded
// file starts without a load, any other is read at once with the file manager's
// warning.
Sound::Handle* MakeSoundHandle(SoundId sound);

// For the debug screens and tests.
const EffectSlot& GetSlot(int index);
const Sound::Handle* GetMusic();
const FileRefList* GetPreloadList();
bool AreEffectsPaused();
std::int32_t GetGraceCountdown();
std::uint32_t GetSerialCounter();
void SetSerialCounter(std::uint32_t value);

}  // namespace GameSound
