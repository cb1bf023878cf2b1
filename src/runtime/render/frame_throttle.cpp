#include "runtime/render/frame_throttle.h"

#include <algorithm>

#include "platform/time/system_clock.h"

namespace Render {
namespace {
// The lateness estimate follows each wake-up by an eighth of the difference.
constexpr int kLatenessSmoothingShift = 3;
}  // namespace

FrameThrottle::FrameThrottle(MonotonicClock& clock, ClockSleeper& sleeper) : m_clock(&clock), m_sleeper(&sleeper) {}

void FrameThrottle::SetClock(MonotonicClock& clock, ClockSleeper& sleeper) {
  m_clock = &clock;
  m_sleeper = &sleeper;
  m_lateness = 0;
  m_first = true;
}

void FrameThrottle::Learn(std::int64_t target, std::int64_t woke) {
  const std::int64_t late = std::clamp<std::int64_t>(woke - target, 0, kMaxLatenessNanos);
  m_lateness += (late - m_lateness) / (1 << kLatenessSmoothingShift);
}

void FrameThrottle::Wait(const std::function<void()>& whileWaiting) {
  std::int64_t now = m_clock->NowNanos();
  if (m_enabled && !m_first) {
    const std::int64_t deadline = m_lastFrame + kPeriodNanos;
    // Wake-ups come late by about the same each time: aim that much early and
    // close the last few microseconds on the clock, so the period ends on time and
    // never before it.
    while (now < deadline - m_lateness) {
      const std::int64_t target = std::min(now + kSleepStepNanos, deadline - m_lateness);
      m_sleeper->SleepUntil(target);
      const std::int64_t woke = m_clock->NowNanos();
      Learn(target, woke);
      if (whileWaiting) whileWaiting();
      now = m_clock->NowNanos();
    }
    while (now < deadline) now = m_clock->NowNanos();
  }
  m_first = false;
  m_lastFrame = now;
}

}  // namespace Render

namespace {
void (*s_waitHook)() = nullptr;
}

Render::FrameThrottle& GetFrameThrottle() {
  static Render::FrameThrottle s_throttle(Platform::SystemClock::Get(), Platform::SystemClock::Get());
  return s_throttle;
}

void SetThrottleWaitHook(void (*hook)()) { s_waitHook = hook; }

void ThrottleFrame() {
  GetFrameThrottle().Wait([] {
    if (s_waitHook != nullptr) s_waitHook();
  });
}
