// Holds the game to at most 60 frames a second: one tick per frame, a slow frame
// is not made up, and the first frame does not wait.
#pragma once

#include <cstdint>
#include <functional>

namespace Render {

inline constexpr int kFramesPerSecond = 60;
inline constexpr std::int64_t kNanosPerSecond = 1'000'000'000;

struct ThrottleClock {
  std::function<std::int64_t()> nowNanos;  // a monotonic clock
  std::function<void()> sleepOneMs;
};

// The monotonic clock and a 1 ms sleep.
ThrottleClock SystemThrottleClock();

class FrameThrottle {
 public:
  explicit FrameThrottle(ThrottleClock clock);

  // Waits until one frame period has passed since the previous Wait ended, calling
  // whileWaiting after each 1 ms sleep.
  void Wait(const std::function<void()>& whileWaiting);
  void SetClock(ThrottleClock clock);
  void SetEnabled(bool enabled) { m_enabled = enabled; }
  // The next frame does not wait.
  void Restart() { m_first = true; }

  static constexpr std::int64_t kPeriodNanos = kNanosPerSecond / kFramesPerSecond;

 private:
  ThrottleClock m_clock;
  std::int64_t m_lastFrame = 0;
  bool m_first = true;
  bool m_enabled = true;
};

}  // namespace Render

// The main loop's throttle; the hook runs while it waits (the file loads' pump).
void ThrottleFrame();
void SetThrottleWaitHook(void (*hook)());
Render::FrameThrottle& GetFrameThrottle();
