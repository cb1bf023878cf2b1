/*
 * Steps the mixer by a fixed block of frames per Tick and drops the result, so sound time follows
 * game ticks and not a clock. Open answers false because no real device stands behind it.
 */
#include "platform/audio/tick_audio_output.h"

#include "platform/audio/mixer.h"

namespace Platform {

static_assert(TickAudioOutput::kFramesPerTick * 60 == Mixer::kOutputRate, "one tick of sound a frame at 60 Hz");

TickAudioOutput::TickAudioOutput(Mixer& mixer)
    : m_mixer(mixer), m_scratch(static_cast<std::size_t>(kFramesPerTick) * Mixer::kOutputChannels) {}

bool TickAudioOutput::Open() {
  // Opening an output that already runs keeps its count; only a stopped one starts from 0.
  if (!m_running) m_rendered = 0;
  m_running = true;
  return false;
}

void TickAudioOutput::Tick() {
  if (!m_running || m_paused) return;
  m_mixer.Render(m_scratch.data(), kFramesPerTick);
  m_rendered += kFramesPerTick;
}

std::unique_ptr<AudioOutput> MakeTickAudioOutput(Mixer& mixer) { return std::make_unique<TickAudioOutput>(mixer); }

}  // namespace Platform
