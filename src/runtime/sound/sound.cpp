#include "runtime/sound/sound.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>

#include "platform/config/profile_file.h"
#include "platform/files/file_replace.h"
#include "platform/paths/paths.h"
#include "runtime/base/assert.h"
#include "runtime/sound/silent_mixer.h"
#include "runtime/sound/sound_handle.h"

namespace Sound {
namespace {

// Plain pointers, not objects with destructors: Shutdown also runs at program exit,
// after static objects may already be gone.
SampleMixer* s_mixer = nullptr;
SoundPool* s_pool = nullptr;
std::uint32_t s_serial = 0;
float s_wetReverb = 1.0f;
float s_dryReverb = 1.0f;
IntrusiveList<Handle, &Handle::m_startedLink> s_started;
bool s_exitRegistered = false;
std::string* s_settingsPath = nullptr;
// The first thread reaches the mixer too (focus changes, the sound key): the game
// thread makes and removes it, and the settings path, only under this lock. A
// mutex needs no destructor, so it outlives the static objects as the pointers do.
std::mutex s_mixerLock;

void ExitShutdown() { Shutdown(); }

void ClearStartedThisFrame() {
  while (Handle* entry = s_started.First()) {
    s_started.Remove(entry);
    delete entry;
  }
}

// Decimal as atoi reads it: blanks, a sign, digits, anything after ignored; out of
// range is held at the ends instead of overflowing.
int DecimalValue(const std::string& text) {
  errno = 0;
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

void Init(const InitParams& params) {
  const std::string path =
      params.settingsPath.empty() ? Platform::ProgramFolder() + "/" + kSettingsFileName : params.settingsPath;
  {
    std::lock_guard<std::mutex> lock(s_mixerLock);
    if (s_mixer == nullptr) {
      s_mixer = params.makeMixer != nullptr ? params.makeMixer(params.maxSamples, params.openDevice).release()
                                            : new SilentMixer(params.maxSamples);
    }
    if (s_settingsPath == nullptr) s_settingsPath = new std::string;
    *s_settingsPath = path;
  }
  // Before the first read, so what an interrupted write of the settings left is gone.
  if (const int removed = Platform::RemoveStaleTemporaries(path))
    DebugPrintf("Sound: removed %d unfinished settings file(s) of an earlier run beside %s\n", removed, path.c_str());
  const std::string volume =
      Platform::GetPrivateProfileString(kSettingsSection, kSettingsVolumeKey, "1", kSettingsValueSize, path);
  SetMasterVolume(static_cast<float>(DecimalValue(volume)));

  s_wetReverb = 1.0f;
  s_dryReverb = 1.0f;
  if (s_pool == nullptr) s_pool = new SoundPool(*s_mixer);
  if (!s_exitRegistered) {
    s_exitRegistered = true;
    std::atexit(ExitShutdown);
  }
}

void Shutdown() {
  ClearStartedThisFrame();
  SampleMixer* mixer = nullptr;
  {
    std::lock_guard<std::mutex> lock(s_mixerLock);
    mixer = s_mixer;
    s_mixer = nullptr;
    if (mixer != nullptr) mixer->CloseDevice();
  }
  // The pool gives its samples back to the mixer, so it goes first.
  delete s_pool;
  s_pool = nullptr;
  delete mixer;
}

void Update() {
  ClearStartedThisFrame();
  if (s_pool != nullptr) s_pool->Update();
  std::lock_guard<std::mutex> lock(s_mixerLock);
  if (s_mixer != nullptr) s_mixer->TickOutput();
}

SoundPool* getPool() { return s_pool; }
SampleMixer* getMixer() { return s_mixer; }

void SetMasterVolume(float level) {
  std::lock_guard<std::mutex> lock(s_mixerLock);
  if (s_mixer != nullptr) s_mixer->SetMasterVolume(level);
}

void ReleaseDevice() {
  std::lock_guard<std::mutex> lock(s_mixerLock);
  if (s_mixer != nullptr) s_mixer->ReleaseDevice();
}

void ReacquireDevice() {
  std::lock_guard<std::mutex> lock(s_mixerLock);
  if (s_mixer != nullptr) s_mixer->ReacquireDevice();
}

std::string SettingsPath() {
  std::lock_guard<std::mutex> lock(s_mixerLock);
  return s_settingsPath != nullptr ? *s_settingsPath : std::string();
}

void StopAll(int frames) {
  if (s_pool != nullptr) s_pool->StopAll(frames);
}

void PauseAll(int frames) {
  if (s_pool != nullptr) s_pool->PauseAll(frames);
}

void ResumeAll(int frames) {
  if (s_pool != nullptr) s_pool->ResumeAll(frames);
}

bool MarkStartedThisFrame(const Handle& handle) {
  const std::uint32_t hash = handle.GetFile()->NameHash();
  for (Handle* entry = s_started.First(); entry != nullptr; entry = s_started.Next(entry)) {
    if (entry->GetFile()->NameHash() == hash) return true;
  }
  s_started.PushBack(new Handle(handle));
  return false;
}

int StartedThisFrameCount() {
  return s_started.Count();
}

std::uint32_t NextSerial() { return ++s_serial; }

float WetReverbLevel() { return s_wetReverb; }
float DryReverbLevel() { return s_dryReverb; }

}  // namespace Sound
