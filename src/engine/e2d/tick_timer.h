// A stopwatch on the millisecond tick count; time only accumulates in Update.
#pragma once

#include <cstdint>

class MonotonicClock;

class TickTimer {
 public:
  enum State : std::uint32_t { kNeverStarted = 0, kRunning = 1, kStopped = 2, kPaused = 3 };
  // Units of GetElapsed: 0 and 2 seconds, 1 and 3 milliseconds.
  enum Unit : int { kSeconds = 0, kMilliseconds = 1, kSecondsToo = 2, kMillisecondsToo = 3 };

  // The clock every timer reads, in milliseconds wrapping at 2^32. The program
  // installs its one monotonic clock; nullptr puts back the standard library's.
  static void SetClock(MonotonicClock* clock);
  static std::uint32_t Now();

  void Start();
  void Update();
  float GetElapsed(int unit) const;
  bool HasElapsed(float time, int unit) const;

 private:
  std::uint32_t m_start = 0;
  std::uint32_t m_accumulated = 0;
  std::uint32_t m_state = kNeverStarted;
};
