/*
 * Keeps voice bookkeeping without producing sound: callers allocate a voice, give it data and
 * settings, and release it, while the flags and values live in one vector. That vector is sized
 * once in the constructor, so the handles, which point into it, stay valid for the mixer's life.
 */
#include "runtime/sound/silent_mixer.h"

#include <algorithm>

#include "runtime/base/assert.h"

namespace Sound {

// One slot more than asked for, the extra voice; a negative count is taken as 0, so back() always
// exists.
SilentMixer::SilentMixer(int maxSamples) : m_voices(static_cast<std::size_t>(std::max(maxSamples, 0)) + 1) {}

SampleHandle SilentMixer::AllocateSample() {
  // Stops before the last slot, which only AllocateExtraSample hands out.
  for (std::size_t i = 0; i + 1 < m_voices.size(); ++i) {
    if (m_voices[i].allocated) continue;
    m_voices[i] = Voice();
    m_voices[i].allocated = true;
    return &m_voices[i];
  }
  return nullptr;
}

SampleHandle SilentMixer::AllocateExtraSample() {
  Voice& extra = m_voices.back();
  if (extra.allocated) return nullptr;
  extra = Voice();
  extra.allocated = true;
  return &extra;
}

void SilentMixer::ReleaseSample(SampleHandle sample) {
  if (sample == nullptr) return;
  Assert(Of(sample).allocated, "Mixer: release of a free sample");
  // The settings stay until the next allocation resets them.
  Of(sample).allocated = false;
}

int SilentMixer::AllocatedSamples() const {
  return static_cast<int>(std::count_if(m_voices.begin(), m_voices.end() - 1, [](const Voice& v) { return v.allocated; }));
}

bool SilentMixer::SetSampleData(SampleHandle sample, const std::uint8_t*, std::size_t) {
  Assert(sample != nullptr && Of(sample).allocated, "Mixer: sample data for a free sample");
  Voice& v = Of(sample);
  v.volume = 1.0f;
  v.pan = 0.5f;
  v.loopCount = 1;
  // Nothing is decoded, so nothing is refused.
  return true;
}

void SilentMixer::SetLoopCount(SampleHandle sample, int count) { Of(sample).loopCount = count < 0 ? 0 : count; }

void SilentMixer::SetVolumePan(SampleHandle sample, float volume, float pan) {
  Of(sample).volume = volume;
  Of(sample).pan = pan;
}

void SilentMixer::GetVolumePan(SampleHandle sample, float* volume, float* pan) const {
  if (volume != nullptr) *volume = Of(sample).volume;
  if (pan != nullptr) *pan = Of(sample).pan;
}

void SilentMixer::Render(std::int16_t* out, int frames) {
  // Two values per stereo frame: 480 frames clear 960 of them.
  if (out != nullptr && frames > 0) std::fill(out, out + 2 * frames, std::int16_t{0});
}

}  // namespace Sound
