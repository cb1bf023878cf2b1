// The null audio device: plays into nothing, one game tick of sound (800 frames at
// 48 kHz) each time the game thread ticks it, so a sound ends on the same frame in
// every run. Headless runs and tests use it; so does the game without a sound card.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_output.h"

namespace Platform {

class TickAudioOutput : public AudioOutput {
 public:
  static constexpr int kFramesPerTick = 800;

  explicit TickAudioOutput(Mixer& mixer);
  bool Open() override;
  void Close() override { m_running = false; }
  bool IsReal() const override { return false; }
  bool IsRunning() const override { return m_running; }
  void SetPaused(bool paused) override { m_paused = paused; }
  void Tick() override;

  // Frames rendered since Open (for tests).
  std::uint64_t FramesRendered() const { return m_rendered; }

 private:
  Mixer& m_mixer;
  bool m_running = false;
  // Focus changes pause it from the first thread.
  std::atomic<bool> m_paused{false};
  std::uint64_t m_rendered = 0;
  std::vector<std::int16_t> m_scratch;
};

std::unique_ptr<AudioOutput> MakeTickAudioOutput(Mixer& mixer);

}  // namespace Platform
