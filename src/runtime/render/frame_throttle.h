// Holds the game to at most 60 frames a second: one tick per frame, the period
// measured from the end of one wait to the end of the next, so a slow frame is not
// made up; the first frame does not wait.
#pragma once

#include <cstdint>
#include <functional>

#include "runtime/base/clock.h"

namespace Render {

inline constexpr int kFramesPerSecond = 60;
inline constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

class FrameThrottle {
 public:
  FrameThrottle(MonotonicClock& clock, ClockSleeper& sleeper);

  // Waits until one frame period has passed since the previous Wait ended: sleeps of
  // 1 ms, or of what remains of the period when that is less, calling whileWaiting
  // after each.
  void Wait(const std::function<void()>& whileWaiting);
  void SetClock(MonotonicClock& clock, ClockSleeper& sleeper);
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  // The next frame does not wait.
  void Restart() { m_first = true; }

  static constexpr std::int64_t kPeriodNanos = kNanosPerSecond / kFramesPerSecond;
  static constexpr std::int64_t kSleepStepNanos = 1'000'000;
  // Wake-ups are expected at most this late; a later one is not learnt.
  static constexpr std::int64_t kMaxLatenessNanos = 500'000;

  // When the last Wait ended, on the throttle's clock.
  std::int64_t LastEndNanos() const { return m_lastFrame; }
  // How late the sleeps have been waking, as learnt so far.
  std::int64_t ExpectedLatenessNanos() const { return m_lateness; }

 private:
  void Learn(std::int64_t target, std::int64_t woke);

  MonotonicClock* m_clock;
  ClockSleeper* m_sleeper;
  std::int64_t m_lastFrame = 0;
  std::int64_t m_lateness = 0;
  bool m_first = true;
  bool m_enabled = true;
};

}  // namespace Render

// The main loop's throttle, on the machine's clock unless given another; the hook
// runs while it waits (the file loads' pump).
void ThrottleFrame();
void SetThrottleWaitHook(void (*hook)());
Render::FrameThrottle& GetFrameThrottle();
