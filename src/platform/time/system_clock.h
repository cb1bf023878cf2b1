// The machine's monotonic clock and an absolute sleep on it.
#pragma once

#include "runtime/base/clock.h"

namespace Platform {

class SystemClock final : public MonotonicClock, public ClockSleeper {
 public:
  static SystemClock& Get();
  std::int64_t NowNanos() override;
  void SleepUntil(std::int64_t nanos) override;
};

}  // namespace Platform
