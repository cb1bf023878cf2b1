/*
 * Hashes a byte range by adding it, twelve bytes at a time, into three 32-bit words that are mixed
 * after each block. The last 0 to 11 bytes and the length go into one final mix, and the third
 * word is the result. The string and word helpers both go through this routine with the default
 * initval.
 */
#include "runtime/base/lookup2.h"

#include <cstring>

namespace {

constexpr std::uint32_t kGoldenRatio = 0x9e3779b9u;

inline void Mix(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) {
  a -= b; a -= c; a ^= (c >> 13);
  b -= c; b -= a; b ^= (a << 8);
  c -= a; c -= b; c ^= (b >> 13);
  a -= b; a -= c; a ^= (c >> 12);
  b -= c; b -= a; b ^= (a << 16);
  c -= a; c -= b; c ^= (b >> 5);
  a -= b; a -= c; a ^= (c >> 3);
  b -= c; b -= a; b ^= (a << 10);
  c -= a; c -= b; c ^= (b >> 15);
}

// Puts the bytes together low first, so the result depends on neither the machine's byte order nor
// the pointer's alignment.
inline std::uint32_t Word(const std::uint8_t* k) {
  return k[0] | std::uint32_t{k[1]} << 8 | std::uint32_t{k[2]} << 16 | std::uint32_t{k[3]} << 24;
}

}  // namespace

std::uint32_t Math::lookup2(const void* bytes, std::uint32_t length, std::uint32_t initval) {
  const auto* k = static_cast<const std::uint8_t*>(bytes);
  std::uint32_t a = kGoldenRatio, b = kGoldenRatio, c = initval;
  std::uint32_t len = length;
  while (len >= 12) {
    a += Word(k);
    b += Word(k + 4);
    c += Word(k + 8);
    Mix(a, b, c);
    k += 12;
    len -= 12;
  }
  // Adds the full length, not the remainder: for 15 bytes, len is 3 here but c gains 15.
  c += length;
  // The low byte of c carries the length, so the tail starts at its second byte.
  switch (len) {
    case 11: c += std::uint32_t{k[10]} << 24; [[fallthrough]];
    case 10: c += std::uint32_t{k[9]} << 16; [[fallthrough]];
    case 9: c += std::uint32_t{k[8]} << 8; [[fallthrough]];
    case 8: b += std::uint32_t{k[7]} << 24; [[fallthrough]];
    case 7: b += std::uint32_t{k[6]} << 16; [[fallthrough]];
    case 6: b += std::uint32_t{k[5]} << 8; [[fallthrough]];
    case 5: b += k[4]; [[fallthrough]];
    case 4: a += std::uint32_t{k[3]} << 24; [[fallthrough]];
    case 3: a += std::uint32_t{k[2]} << 16; [[fallthrough]];
    case 2: a += std::uint32_t{k[1]} << 8; [[fallthrough]];
    case 1: a += k[0]; break;
    default: break;
  }
  // Runs even without a tail, so empty input is still mixed once.
  Mix(a, b, c);
  return c;
}

std::uint32_t Math::HashString(const char* text) { return Math::lookup2(text, static_cast<std::uint32_t>(std::strlen(text))); }

std::uint32_t Math::Lookup2Word(std::uint32_t word) {
  // Low byte first, matching Word: 0x01020304 is hashed as 04 03 02 01.
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
                                 static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
  return Math::lookup2(bytes, 4);
}
