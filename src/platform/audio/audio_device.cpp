/*
 * Plays the mixer's output through an SDL device, whose audio thread pulls frames by way of
 * Callback. When no device opens, Open starts a thread on SilentLoop instead, which renders into a
 * scratch buffer at the pace of the steady clock, so voices still advance and finish. Close ends
 * whichever of the two is running and waits for it, after which Open may be called again.
 */
#include "platform/audio/audio_device.h"

#include <SDL.h>

#include <chrono>

#include "platform/audio/mixer.h"
#include "runtime/base/assert.h"

namespace Platform {
namespace {
constexpr int kDeviceFrames = 1024;
constexpr auto kSilentTick = std::chrono::milliseconds(10);
}  // namespace

AudioDevice::AudioDevice(Mixer& mixer) : m_mixer(mixer) {}

AudioDevice::~AudioDevice() { Close(); }

void AudioDevice::Callback(void* user, std::uint8_t* stream, int length) {
  auto* self = static_cast<AudioDevice*>(user);
  // SDL counts length in bytes, Render in frames of two 16-bit samples: 4096 bytes are 1024
  // frames.
  self->m_mixer.Render(reinterpret_cast<std::int16_t*>(stream),
                       length / static_cast<int>(sizeof(std::int16_t) * Mixer::kOutputChannels));
}

bool AudioDevice::Open() {
  if (IsRunning()) return IsReal();
  const char* why = nullptr;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
  } else {
    m_subsystem = true;
    SDL_AudioSpec want{};
    want.freq = Mixer::kOutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = Mixer::kOutputChannels;
    want.samples = kDeviceFrames;
    want.callback = &AudioDevice::Callback;
    want.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware takes.
    m_deviceId = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (m_deviceId == 0) why = SDL_GetError();
  }
  if (m_deviceId != 0) {
    // SDL opens a device paused, so this call is what starts the sound; it also applies a
    // SetPaused made before Open.
    SDL_PauseAudioDevice(m_deviceId, m_paused ? 1 : 0);
    return true;
  }
  if (m_subsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_subsystem = false;
  }
  DebugPrintf("Sound: no audio device (%s), sound plays silently\n", why != nullptr ? why : "unknown");
  m_scratch.assign(static_cast<std::size_t>(Mixer::kChunkFrames) * Mixer::kOutputChannels, 0);
  m_stop = false;
  m_silent = std::thread(&AudioDevice::SilentLoop, this);
  return false;
}

void AudioDevice::Close() {
  if (m_deviceId != 0) {
    SDL_CloseAudioDevice(m_deviceId);
    m_deviceId = 0;
  }
  if (m_subsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_subsystem = false;
  }
  if (m_silent.joinable()) {
    {
      // Set under the lock so that the thread can't miss it between its test and its wait. The
      // lock is let go before join, because the thread must retake it to leave wait_for.
      std::lock_guard<std::mutex> lock(m_silentLock);
      m_stop = true;
    }
    m_wake.notify_all();
    m_silent.join();
  }
}

void AudioDevice::SetPaused(bool paused) {
  m_paused = paused;
  if (m_deviceId != 0) SDL_PauseAudioDevice(m_deviceId, paused ? 1 : 0);
}

void AudioDevice::SilentLoop() {
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  std::unique_lock<std::mutex> lock(m_silentLock);
  while (!m_stop) {
    m_wake.wait_for(lock, kSilentTick);
    const Clock::time_point now = Clock::now();
    // Whole frames only: 10010 microseconds give 480 frames (480.48 cut off). The clock mark then
    // moves on by 10000, so the leftover 10 count next time and the rate doesn't drift.
    std::int64_t frames =
        std::chrono::duration_cast<std::chrono::microseconds>(now - last).count() * Mixer::kOutputRate / 1000000;
    if (frames <= 0) continue;
    last += std::chrono::microseconds(frames * 1000000 / Mixer::kOutputRate);
    // Paused time has already been taken off the clock mark, so it is not caught up afterwards.
    if (m_paused) continue;
    // After a long stall (a debugger, a suspended machine) only a moment is caught up.
    frames = std::min<std::int64_t>(frames, Mixer::kOutputRate / 4);
    while (frames > 0) {
      const int n = static_cast<int>(std::min<std::int64_t>(frames, Mixer::kChunkFrames));
      m_mixer.Render(m_scratch.data(), n);
      frames -= n;
    }
  }
}

std::unique_ptr<AudioOutput> MakeSdlAudioOutput(Mixer& mixer) { return std::make_unique<AudioDevice>(mixer); }

std::unique_ptr<Sound::SampleMixer> MakeSdlMixer(int maxSamples, bool openDevice) {
  auto mixer = std::make_unique<Mixer>(maxSamples);
  if (openDevice) mixer->OpenDevice(&MakeSdlAudioOutput);
  return mixer;
}

}  // namespace Platform
