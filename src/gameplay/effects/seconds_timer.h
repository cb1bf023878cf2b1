// A count of seconds in 20.12 that runs down one 60 Hz frame per tick.
#pragma once

#include <cstdint>

#include "runtime/base/fixed.h"

class SecondsTimer {
 public:
  // About 1/60 s in 20.12; 1.0 s runs out on the 61st tick.
  static constexpr std::int32_t kTickStep = 68;

  explicit SecondsTimer(std::int32_t value = 0) : m_count(value > 0 ? value : 0) {}

  void Tick() {
    m_count -= kTickStep;
    if (m_count < 0) m_count = 0;
  }
  void Set(std::int32_t value) {
    if (value > 0) m_count = value;
  }
  SecondsTimer& Assign(std::int32_t value) {
    Set(value);
    return *this;
  }
  // Empties the timer (Set never stores 0 or less).
  void Clear() { m_count = 0; }
  bool IsRunning() const { return m_count > 0; }
  std::int32_t Get() const { return m_count; }

 private:
  std::int32_t m_count;
};
