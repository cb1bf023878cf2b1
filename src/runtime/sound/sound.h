// The bottom sound layer: starts and stops the mixer, applies the master volume,
// owns the sample pool and offers the all-sounds operations.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/sound/sample_mixer.h"
#include "runtime/sound/sound_pool.h"

namespace Sound {

class Handle;

struct InitParams {
  // Tests leave the device closed and render the mix themselves.
  bool openDevice = true;
  // Makes the mixer and opens its device (null: SilentMixer, nothing heard).
  MixerMaker makeMixer = nullptr;
  int maxSamples = SampleMixer::kDefaultMaxSamples;
  // Empty: "vantorpc.ini" in the program's folder.
  std::string settingsPath;
};

inline constexpr const char* kSettingsFileName = "vantorpc.ini";
inline constexpr const char* kSettingsSection = "Sound";
inline constexpr const char* kSettingsVolumeKey = "Volume";
// The settings reader's buffer, terminator included.
inline constexpr std::size_t kSettingsValueSize = 50;

void Init(const InitParams& params = {});
// Safe to call more than once; program exit calls it again.
void Shutdown();
// Once a frame, after the game flow: forgets this frame's starts, then the pool's
// work, then steps an output that the game tick drives.
void Update();

SoundPool* getPool();
// Null before Init and after Shutdown.
SampleMixer* getMixer();
// 0 silent .. 1 full, for every sample. Safe from the first thread too.
void SetMasterVolume(float level);

// The output device is given up while the game is in the background and taken
// back afterwards (the window's focus changes); samples keep their state. Safe
// from the first thread too.
void ReleaseDevice();
void ReacquireDevice();
// Where the "Volume" key lives: the path Init read it from (empty before Init).
std::string SettingsPath();

void StopAll(int frames);
void PauseAll(int frames);
void ResumeAll(int frames);

// True when a sound of the same file name was started this frame; otherwise a
// copy of the handle joins this frame's list.
bool MarkStartedThisFrame(const Handle& handle);
// Number of starts this frame remembers (for tests and the debug screens).
int StartedThisFrameCount();

// The serial counter shared by every handle: incremented, then answered.
std::uint32_t NextSerial();

// Applied to samples started with reverb. The mixer has no reverb, so these
// only keep the values the game passes.
float WetReverbLevel();
float DryReverbLevel();

}  // namespace Sound
