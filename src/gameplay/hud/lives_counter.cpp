/*
 * Keeps the count in one file-local byte; Set clamps and AddOne and TakeOne refuse, so it stays
 * within 0 to kMaxLives.
 */
#include "gameplay/hud/lives_counter.h"

namespace Lives {
namespace {
std::uint8_t s_lives = kStartLives;
}

std::uint8_t Get() { return s_lives; }
void Set(std::uint8_t lives) { s_lives = lives > kMaxLives ? kMaxLives : lives; }
void Reset() { s_lives = kStartLives; }

bool AddOne() {
  if (s_lives >= kMaxLives) return false;
  ++s_lives;
  return true;
}

void TakeOne() {
  if (s_lives > 0) --s_lives;
}

}  // namespace Lives
