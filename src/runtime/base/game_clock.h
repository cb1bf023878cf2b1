// The one clock behind every wall-clock read of game code (menu items and menu
// sequences that step on real time, stopwatches). The program leaves the machine's
// monotonic clock in place; a headless run hands in a clock that moves exactly one
// frame period a frame, so time-driven steps land on the same frame every run.
#pragma once

#include <cstdint>

#include "runtime/base/clock.h"

class GameClock : public MonotonicClock {
 public:
  // The main loop calls it once at the end of every frame.
  virtual void EndFrame() {}
};

// Moves only at the end of a frame, by one 60 Hz period.
class FrameStepClock : public GameClock {
 public:
  static constexpr std::int64_t kFramePeriodNanos = 1'000'000'000 / 60;
  std::int64_t NowNanos() override { return m_frames * kFramePeriodNanos; }
  void EndFrame() override { ++m_frames; }
  std::int64_t Frames() const { return m_frames; }

 private:
  std::int64_t m_frames = 0;
};

namespace Game {

// Null puts the machine's monotonic clock back.
void SetClock(GameClock* clock);
GameClock& Clock();
std::int64_t ClockNanos();
// Milliseconds as a tick count: wraps at 2^32.
std::uint32_t ClockMilliseconds();

}  // namespace Game
