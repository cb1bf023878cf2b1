/*
 * Measures time in whole milliseconds from a replaceable clock shared by all timers. Only Update
 * adds time, so GetElapsed and HasElapsed answer as of the last Update, not the moment of the
 * call.
 */
#include "engine/e2d/tick_timer.h"

#include <chrono>

#include "runtime/base/clock.h"

namespace {

class SteadyClock : public MonotonicClock {
 public:
  std::int64_t NowNanos() override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

SteadyClock s_steady;
MonotonicClock* s_clock = &s_steady;

constexpr std::int64_t kNanosPerMilli = 1'000'000;

}  // namespace

// Keeps just the pointer, so the clock must outlive its use; null brings back the steady clock.
void TickTimer::SetClock(MonotonicClock* clock) { s_clock = clock ? clock : &s_steady; }

std::uint32_t TickTimer::Now() { return static_cast<std::uint32_t>(s_clock->NowNanos() / kNanosPerMilli); }

void TickTimer::Start() {
  m_start = Now();
  m_accumulated = 0;
  m_state = kRunning;
}

void TickTimer::Update() {
  if (m_state != kRunning) return;
  const std::uint32_t now = Now();
  m_accumulated += now - m_start;  // unsigned: a wrap of the tick count still counts forward
  m_start = now;
}

float TickTimer::GetElapsed(int unit) const {
  if (m_state == kNeverStarted) return 0.0f;
  switch (unit) {
    case kSeconds:
    case kSecondsToo:
      // Dividing by a double keeps the fraction: 1500 ms gives 1.5.
      return static_cast<float>(m_accumulated / 1000.0);
    case kMilliseconds:
    case kMillisecondsToo:
      return static_cast<float>(m_accumulated);
    default:
      return 0.0f;
  }
}

bool TickTimer::HasElapsed(float time, int unit) const {
  // Without this test a time of 0 would count as elapsed on a timer never started.
  if (m_state == kNeverStarted) return false;
  return GetElapsed(unit) >= time;
}
