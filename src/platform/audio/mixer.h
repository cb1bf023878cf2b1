// The program's mixer: sample voices decoded from Ogg Vorbis bytes in memory as they
// play, mixed into 48 kHz 16-bit stereo. The audio device's thread calls Render; the
// game thread calls everything else. The two meet under one lock that the game
// thread holds only for a few field updates (decoders are opened and freed outside it).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/audio_output.h"
#include "runtime/sound/sample_mixer.h"

namespace Platform {

class VorbisStream;

using SampleStatus = Sound::SampleStatus;

struct AudioVoice;
using SampleHandle = Sound::SampleHandle;

// A voice fed with PCM by its caller (the video's sound), outside the sample voices.
class StreamVoice {
 public:
  // Takes up to `frames` interleaved frames of the voice's channel count; answers
  // how many fitted. Lock-free: the caller may run on any one thread.
  std::size_t QueuePcm(const float* interleaved, std::size_t frames);
  std::size_t QueuedFrames() const;
  std::size_t FreeFrames() const;
  // Source frames the mixer has consumed so far, for keeping pictures in step.
  std::uint64_t FramesPlayed() const { return m_played.load(std::memory_order_acquire); }
  void SetVolume(float volume) { m_volume.store(volume, std::memory_order_relaxed); }
  void SetPaused(bool paused) { m_paused.store(paused, std::memory_order_relaxed); }
  int SampleRate() const { return m_rate; }
  int Channels() const { return m_channels; }

 private:
  friend class Mixer;
  StreamVoice(int rate, int channels, std::size_t capacityFrames);

  int m_rate;
  int m_channels;
  std::size_t m_capacity;  // frames
  std::vector<float> m_ring;
  std::atomic<std::uint64_t> m_write{0};  // frames ever queued
  std::atomic<std::uint64_t> m_read{0};   // frames ever consumed
  std::atomic<std::uint64_t> m_played{0};
  std::atomic<float> m_volume{1.0f};
  std::atomic<bool> m_paused{false};
  double m_phase = 0.0;
  float m_prev[2] = {0, 0};
};

// The game's mixer.
class Mixer final : public Sound::SampleMixer {
 public:
  static constexpr int kOutputRate = 48000;
  static constexpr int kOutputChannels = 2;
  // Frames mixed in one pass of Render; larger requests are done in pieces.
  static constexpr int kChunkFrames = 512;

  explicit Mixer(int maxSamples = kDefaultMaxSamples);
  ~Mixer() override;
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Starts output on the device the factory makes (null: the silent device the
  // game tick steps). Without a sound card the SDL device plays into nothing in
  // real time (sounds still finish) and one debug line says so; answers whether a
  // real device was opened. Never retries.
  bool OpenDevice(AudioOutputFactory factory = nullptr);
  void CloseDevice() override;
  bool HasDevice() const;
  bool IsOutputRunning() const override;
  // Gives the device up while the game is in the background, and takes it back.
  void ReleaseDevice() override;
  void ReacquireDevice() override;
  // Once a game tick on the game thread: an output stepped by the tick renders it.
  void TickOutput() override;

  void SetMasterVolume(float level) override;
  float MasterVolume() const override;

  // Sample voices. Allocate answers null when all are taken.
  SampleHandle AllocateSample() override;
  void ReleaseSample(SampleHandle sample) override;
  int AllocatedSamples() const override;
  // One voice outside the allocation limit (the video's sound when it is an Ogg
  // Vorbis file); the sample calls work on it. Null when it is already taken.
  SampleHandle AllocateExtraSample() override;

  // Sets the sample's Ogg Vorbis bytes (kept, not copied) and resets it: done, at
  // the start, volume 1, pan 0.5, played once. False when the bytes are no Ogg
  // Vorbis stream; the sample then stays done with length 0.
  bool SetSampleData(SampleHandle sample, const std::uint8_t* data, std::size_t size) override;
  // 0 loops forever, n plays n times.
  void SetLoopCount(SampleHandle sample, int count) override;
  void StartSample(SampleHandle sample) override;   // from the start
  void StopSample(SampleHandle sample) override;    // pauses at the current position
  void ResumeSample(SampleHandle sample) override;  // goes on from where it stopped
  void SetVolumePan(SampleHandle sample, float volume, float pan) override;
  void GetVolumePan(SampleHandle sample, float* volume, float* pan) const override;
  SampleStatus Status(SampleHandle sample) const override;
  int LengthMs(SampleHandle sample) const override;
  int PositionMs(SampleHandle sample) const override;
  // Source frames played since the sample was started (loops count on).
  std::int64_t PlayedFrames(SampleHandle sample) const override;

  // The PCM voice; one at a time.
  StreamVoice* CreateStreamVoice(int sampleRate, int channels, std::size_t capacityFrames);
  void DestroyStreamVoice(StreamVoice* voice);

  // Mixes `frames` interleaved stereo frames into out. The device thread calls it;
  // tests call it directly without a device.
  void Render(std::int16_t* out, int frames) override;

 private:
  void MixVoice(AudioVoice& voice, float* acc, int frames);
  void MixStream(StreamVoice& voice, float* acc, int frames);
  void RenderChunk(std::int16_t* out, int frames);

  mutable std::mutex m_lock;
  std::vector<AudioVoice> m_voices;  // the sample voices, then the extra one
  int m_maxSamples;
  float m_master = 1.0f;
  std::unique_ptr<StreamVoice> m_stream;
  std::vector<float> m_acc;  // mix buffer, sized once
  std::unique_ptr<AudioOutput> m_device;
};

// A mixer whose output, when opened, is the silent device the game tick steps.
std::unique_ptr<Sound::SampleMixer> MakeMixer(int maxSamples, bool openDevice);

}  // namespace Platform
