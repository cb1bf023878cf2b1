#include "engine/k2d/random_range.h"

#include "runtime/base/assert.h"
#include "runtime/base/random.h"

int RandomInt(int n) {
  Assert(n != 0);
  return Math::Random() % n;
}

std::int32_t RandomRange(std::int32_t a, std::int32_t b) {
  // In 64 bits: b - a + 1 overflows 32 for the widest ranges.
  const std::int64_t span = static_cast<std::int64_t>(b) - a + 1;
  if (span <= 0) return a;
  return static_cast<std::int32_t>(a + Math::Random() % span);
}
