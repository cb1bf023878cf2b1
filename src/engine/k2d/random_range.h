// Game-side draws from the program's 15-bit generator (runtime/base/random).
// A range wider than 32768 raw units only ever yields its lowest 32768 values.
#pragma once

#include <cstdint>

// r mod n, r in 0..32767. n must not be 0 (a fatal check).
int RandomInt(int n);

// a + r mod (b - a + 1), both ends included. An empty or reversed range
// answers a without drawing.
std::int32_t RandomRange(std::int32_t a, std::int32_t b);
