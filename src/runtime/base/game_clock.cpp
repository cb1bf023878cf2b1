/*
 * Holds the clock that game time is read through, the machine's steady one unless SetClock
 * replaces it.
 */
#include "runtime/base/game_clock.h"

#include <chrono>

namespace {

class SteadyGameClock : public GameClock {
 public:
  std::int64_t NowNanos() override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

SteadyGameClock s_steady;
GameClock* s_clock = &s_steady;

}  // namespace

namespace Game {

// The clock is kept by pointer, not owned, so it must outlive its use here.
void SetClock(GameClock* clock) { s_clock = clock != nullptr ? clock : &s_steady; }
GameClock& Clock() { return *s_clock; }
std::int64_t ClockNanos() { return s_clock->NowNanos(); }
// Divided in 64 bits before the cast, so only the millisecond count wraps.
std::uint32_t ClockMilliseconds() { return static_cast<std::uint32_t>(s_clock->NowNanos() / 1'000'000); }

}  // namespace Game
