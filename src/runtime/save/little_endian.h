// Explicit little-endian fields of the save image, independent of the host's layout.
#pragma once

#include <cstdint>

namespace SaveBytes {

// Each byte is widened before its shift, as a promoted int could overflow at 24 bits. Bytes 78 56
// 34 12 give 0x12345678. The pointer needs no alignment.
inline std::uint32_t LoadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline void StoreU32(std::uint8_t* p, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The low word comes first, matching StoreU64, so the eight bytes stay in little-endian order
// throughout.
inline std::uint64_t LoadU64(const std::uint8_t* p) {
  return static_cast<std::uint64_t>(LoadU32(p)) | static_cast<std::uint64_t>(LoadU32(p + 4)) << 32;
}

inline void StoreU64(std::uint8_t* p, std::uint64_t value) {
  StoreU32(p, static_cast<std::uint32_t>(value));
  StoreU32(p + 4, static_cast<std::uint32_t>(value >> 32));
}

}  // namespace SaveBytes
