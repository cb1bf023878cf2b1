/*
 * Each draw advances one shared 32-bit state, wrapping on overflow, and returns its bits 16 to 30.
 */
#include "runtime/base/random.h"

namespace Math {
namespace {

std::uint32_t s_randomState = 1;

}  // namespace

void SeedRandom(std::uint32_t seed) { s_randomState = seed; }

int Random() {
  s_randomState = s_randomState * 214013u + 2531011u;
  return static_cast<int>((s_randomState >> 16) & kRandMax);
}

}  // namespace Math
