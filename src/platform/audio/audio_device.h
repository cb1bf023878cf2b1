// The output side of the mixer: an SDL audio device, or, when none opens, a thread
// that consumes the mix in real time so that sounds still run their course.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/audio_output.h"
#include "runtime/sound/sample_mixer.h"

namespace Platform {

class Mixer;

class AudioDevice : public AudioOutput {
 public:
  explicit AudioDevice(Mixer& mixer);
  ~AudioDevice() override;
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  bool Open() override;
  void Close() override;
  bool IsReal() const override { return m_deviceId != 0; }
  bool IsRunning() const override { return m_deviceId != 0 || m_silent.joinable(); }
  void SetPaused(bool paused) override;

 private:
  static void Callback(void* user, std::uint8_t* stream, int length);
  void SilentLoop();

  Mixer& m_mixer;
  std::uint32_t m_deviceId = 0;
  bool m_subsystem = false;

  std::thread m_silent;
  std::mutex m_silentLock;
  std::condition_variable m_wake;
  bool m_stop = false;
  std::atomic<bool> m_paused{false};
  std::vector<std::int16_t> m_scratch;
};

// The sound card through SDL (the program's audio output).
std::unique_ptr<AudioOutput> MakeSdlAudioOutput(Mixer& mixer);
// The program's mixer: its output, when opened, the sound card.
std::unique_ptr<Sound::SampleMixer> MakeSdlMixer(int maxSamples, bool openDevice);

}  // namespace Platform
