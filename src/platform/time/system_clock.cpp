#include "platform/time/system_clock.h"

#include <cerrno>
#include <ctime>

namespace Platform {
namespace {
constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
}

SystemClock& SystemClock::Get() {
  static SystemClock s_clock;
  return s_clock;
}

std::int64_t SystemClock::NowNanos() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return std::int64_t{t.tv_sec} * kNanosPerSecond + t.tv_nsec;
}

void SystemClock::SleepUntil(std::int64_t nanos) {
  if (nanos <= 0) return;
  // Absolute, so a sleep that is interrupted or starts late does not add up.
  const timespec until{static_cast<time_t>(nanos / kNanosPerSecond), static_cast<long>(nanos % kNanosPerSecond)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

}  // namespace Platform
