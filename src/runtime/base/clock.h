// A monotonic clock in nanoseconds and a sleep until a time on it. Game code reads
// time only through these, so tests and headless runs can hand in their own.
#pragma once

#include <cstdint>

class MonotonicClock {
 public:
  virtual ~MonotonicClock() = default;
  virtual std::int64_t NowNanos() = 0;
};

class ClockSleeper {
 public:
  virtual ~ClockSleeper() = default;
  // Returns at the earliest at the given time of the clock it goes with.
  virtual void SleepUntil(std::int64_t nanos) = 0;
};
