// What the sound layer needs from a mixer: sample voices playing Ogg Vorbis bytes,
// their volume, pan and state, the master volume and the output device's life. The
// platform's mixer implements it; the program hands its maker in (Sound::InitParams,
// GamePlatform::makeMixer), and without one the sound layer uses SilentMixer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Sound {

// The values the sound layer tests: done is a sample that finished or never started.
enum class SampleStatus : int { kDone = 2, kPlaying = 4, kStopped = 8 };

// A mixer's own voice record; each mixer derives its own and hands out pointers.
struct SampleVoice {
 protected:
  SampleVoice() = default;
  ~SampleVoice() = default;
};
using SampleHandle = SampleVoice*;

class SampleMixer {
 public:
  // Sample voices a mixer hands out; the pool takes at most 128 of them.
  static constexpr int kDefaultMaxSamples = 128;

  virtual ~SampleMixer() = default;

  // The output device: closed for good, given up while the game is in the
  // background and taken back, stepped once a game tick on the game thread.
  virtual void CloseDevice() = 0;
  virtual bool IsOutputRunning() const = 0;
  virtual void ReleaseDevice() = 0;
  virtual void ReacquireDevice() = 0;
  virtual void TickOutput() = 0;

  virtual void SetMasterVolume(float level) = 0;
  virtual float MasterVolume() const = 0;

  // Null when every voice is taken.
  virtual SampleHandle AllocateSample() = 0;
  virtual void ReleaseSample(SampleHandle sample) = 0;
  virtual int AllocatedSamples() const = 0;
  // One voice outside the allocation limit; null when it is already taken.
  virtual SampleHandle AllocateExtraSample() = 0;

  // The sample's Ogg Vorbis bytes (kept, not copied); resets it: done, at the start,
  // volume 1, pan 0.5, played once. False when the bytes are no Ogg Vorbis stream.
  virtual bool SetSampleData(SampleHandle sample, const std::uint8_t* data, std::size_t size) = 0;
  // 0 loops forever, n plays n times.
  virtual void SetLoopCount(SampleHandle sample, int count) = 0;
  virtual void StartSample(SampleHandle sample) = 0;   // from the start
  virtual void StopSample(SampleHandle sample) = 0;    // pauses where it is
  virtual void ResumeSample(SampleHandle sample) = 0;  // goes on from there
  virtual void SetVolumePan(SampleHandle sample, float volume, float pan) = 0;
  virtual void GetVolumePan(SampleHandle sample, float* volume, float* pan) const = 0;
  virtual SampleStatus Status(SampleHandle sample) const = 0;
  virtual int LengthMs(SampleHandle sample) const = 0;
  virtual int PositionMs(SampleHandle sample) const = 0;
  // Source frames played since the sample was started (loops count on).
  virtual std::int64_t PlayedFrames(SampleHandle sample) const = 0;

  // Mixes frames of interleaved 48 kHz stereo into out; tests render the mix so.
  virtual void Render(std::int16_t* out, int frames) = 0;
};

// Makes the mixer, its output device opened unless openDevice is false.
using MixerMaker = std::unique_ptr<SampleMixer> (*)(int maxSamples, bool openDevice);

}  // namespace Sound
