// The header in front of every loaded file's bytes. Header and data are one
// allocation; the byte just before the data holds the header length / 32, so a
// bare data pointer leads back to its record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/base/intrusive_list.h"

namespace FileManager {

struct FileRecord {
  static constexpr std::uint8_t kKeepUntilFlush = 0x01;
  static constexpr std::uint8_t kKeepAlways = 0x02;
  static constexpr std::uint8_t kLoaded = 0x10;
  static constexpr std::uint32_t kHeaderUnit = 32;

  ListLink<FileRecord> bucketLink;
  std::uint32_t hash;
  std::uint32_t refCount;
  std::uint32_t fileSize;    // at least 1
  std::uint32_t bufferSize;  // fileSize rounded up to the volume's block size
  std::uint8_t headerUnits;  // header length / 32
  std::uint8_t flags;
  ListLink<FileRecord> queueLink;  // in the load queue while not loaded
  // The name as the caller spelled it follows, zero-terminated.

  // Smallest multiple of 32 that holds the fixed fields, the name, its terminator
  // and the trailing length byte.
  static constexpr std::size_t HeaderLength(std::size_t nameLength) {
    return (sizeof(FileRecord) + nameLength + 2 + kHeaderUnit - 1) / kHeaderUnit * kHeaderUnit;
  }

  bool IsLoaded() const { return (flags & kLoaded) != 0; }
  char* Name() { return reinterpret_cast<char*>(this + 1); }
  const char* Name() const { return reinterpret_cast<const char*>(this + 1); }
  unsigned char* GetData() { return reinterpret_cast<unsigned char*>(this) + headerUnits * kHeaderUnit; }
  static FileRecord* FromData(const void* data) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    return reinterpret_cast<FileRecord*>(const_cast<unsigned char*>(bytes - bytes[-1] * kHeaderUnit));
  }
};

}  // namespace FileManager
