/*
 * Each wrapper holds the one mutex for its whole sound call, so starting, stopping, releasing and
 * reacquiring never overlap.
 */
#include "runtime/app/sound_service.h"

// Not recursive: a thread already holding it must not call the wrappers below.
std::mutex& SoundServiceMutex() {
  static std::mutex s_mutex;
  return s_mutex;
}

void StartSoundService(const Sound::InitParams& params) {
  std::lock_guard<std::mutex> lock(SoundServiceMutex());
  Sound::Init(params);
}

void StopSoundService() {
  std::lock_guard<std::mutex> lock(SoundServiceMutex());
  Sound::Shutdown();
}

void ReleaseSoundDevice() {
  std::lock_guard<std::mutex> lock(SoundServiceMutex());
  Sound::ReleaseDevice();
}

void ReacquireSoundDevice() {
  std::lock_guard<std::mutex> lock(SoundServiceMutex());
  Sound::ReacquireDevice();
}
