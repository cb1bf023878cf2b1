// The sound layer's mixer when the program hands it none (a run without sound, the
// tests of other areas): voices are handed out and keep their settings, nothing is
// decoded or heard, so every sample is done as soon as it starts.
#pragma once

#include <vector>

#include "runtime/sound/sample_mixer.h"

namespace Sound {

class SilentMixer final : public SampleMixer {
 public:
  explicit SilentMixer(int maxSamples = kDefaultMaxSamples);

  void CloseDevice() override {}
  bool IsOutputRunning() const override { return false; }
  void ReleaseDevice() override {}
  void ReacquireDevice() override {}
  void TickOutput() override {}

  void SetMasterVolume(float level) override { m_master = level; }
  float MasterVolume() const override { return m_master; }

  SampleHandle AllocateSample() override;
  void ReleaseSample(SampleHandle sample) override;
  int AllocatedSamples() const override;
  SampleHandle AllocateExtraSample() override;

  bool SetSampleData(SampleHandle sample, const std::uint8_t* data, std::size_t size) override;
  void SetLoopCount(SampleHandle sample, int count) override;
  void StartSample(SampleHandle) override {}
  void StopSample(SampleHandle) override {}
  void ResumeSample(SampleHandle) override {}
  void SetVolumePan(SampleHandle sample, float volume, float pan) override;
  void GetVolumePan(SampleHandle sample, float* volume, float* pan) const override;
  SampleStatus Status(SampleHandle) const override { return SampleStatus::kDone; }
  int LengthMs(SampleHandle) const override { return 0; }
  int PositionMs(SampleHandle) const override { return 0; }
  std::int64_t PlayedFrames(SampleHandle) const override { return 0; }

  void Render(std::int16_t* out, int frames) override;

 private:
  struct Voice : SampleVoice {
    bool allocated = false;
    float volume = 1.0f;
    float pan = 0.5f;
    int loopCount = 1;
  };
  static Voice& Of(SampleHandle sample) { return *static_cast<Voice*>(sample); }

  std::vector<Voice> m_voices;  // the sample voices, then the extra one
  float m_master = 1.0f;
};

}  // namespace Sound
