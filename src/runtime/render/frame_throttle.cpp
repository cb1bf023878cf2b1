#include "runtime/render/frame_throttle.h"

#include <chrono>
#include <thread>

namespace Render {

ThrottleClock SystemThrottleClock() {
  return {[] {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
          },
          [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }};
}

FrameThrottle::FrameThrottle(ThrottleClock clock) : m_clock(std::move(clock)) {}

void FrameThrottle::SetClock(ThrottleClock clock) {
  m_clock = std::move(clock);
  m_first = true;
}

void FrameThrottle::Wait(const std::function<void()>& whileWaiting) {
  std::int64_t now = m_clock.nowNanos();
  if (m_enabled && !m_first) {
    while (now - m_lastFrame < kPeriodNanos) {
      m_clock.sleepOneMs();
      if (whileWaiting) whileWaiting();
      now = m_clock.nowNanos();
    }
  }
  m_first = false;
  m_lastFrame = now;
}

}  // namespace Render

namespace {
void (*s_waitHook)() = nullptr;
}

Render::FrameThrottle& GetFrameThrottle() {
  static Render::FrameThrottle s_throttle(Render::SystemThrottleClock());
  return s_throttle;
}

void SetThrottleWaitHook(void (*hook)()) { s_waitHook = hook; }

void ThrottleFrame() {
  GetFrameThrottle().Wait([] {
    if (s_waitHook != nullptr) s_waitHook();
  });
}
