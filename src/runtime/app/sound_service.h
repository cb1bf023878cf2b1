// The sound service is started and stopped by the game thread, but the first thread
// calls into it too (F3, focus changes). Both sides go through here, under one lock,
// so the first thread never reaches a mixer that is half made or already deleted.
#pragma once

#include <mutex>

#include "runtime/sound/sound.h"

// Game thread: Sound::Init and Sound::Shutdown.
void StartSoundService(const Sound::InitParams& params = {});
void StopSoundService();

// First thread: the output device is given up while the game is in the background.
void ReleaseSoundDevice();
void ReacquireSoundDevice();

// Held around every other first-thread call into the sound service.
std::mutex& SoundServiceMutex();
