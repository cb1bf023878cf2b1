// The typeset file (.tyb): per collision type, its solid sides, profiles and flags.
// Little-endian: a u32 n, then n + 1 records of 72 bytes, type t at byte 4 + 72 t.
#pragma once

#include <cstddef>
#include <cstdint>

class FileRef;

// One 72-byte record, read in place: id, flags, then four 16-byte side profiles.
class CellTypeRecord {
 public:
  static constexpr std::uint32_t kClassMask = 0x1F;
  static constexpr std::uint32_t kFullCell = 0x20;
  static constexpr std::uint32_t kSolidLeft = 0x40;  // then right, top, bottom: kSolidLeft << side
  static constexpr std::uint32_t kSolidRight = 0x80;
  static constexpr std::uint32_t kSolidTop = 0x100;
  static constexpr std::uint32_t kSolidBottom = 0x200;
  static constexpr int kGameFlagShift = 10;
  static constexpr std::uint32_t kOneWayPlatformFlag = 2;  // a game flag

  static constexpr std::size_t kSize = 72;
  static constexpr std::size_t kProfileOffset = 8;
  static constexpr int kSides = 4;
  static constexpr int kProfileLength = 16;

  constexpr CellTypeRecord() = default;
  explicit constexpr CellTypeRecord(const std::uint8_t* bytes) : m_pBytes(bytes) {}

  bool IsNull() const { return m_pBytes == nullptr; }
  std::uint32_t GetId() const { return Load32(0); }
  std::uint32_t GetFlags() const { return Load32(4); }
  std::uint32_t GetClass() const { return GetFlags() & kClassMask; }
  std::uint32_t GetGameFlags() const { return GetFlags() >> kGameFlagShift; }
  bool IsFullCell() const { return (GetFlags() & kFullCell) != 0; }
  // side 0 left, 1 right, 2 top, 3 bottom
  bool IsSolidOn(std::uint32_t side) const { return (GetFlags() & (kSolidLeft << side)) != 0; }
  // Distance from the side at which solid material begins in row (sides 0, 1) or column (2, 3) i.
  std::uint8_t GetProfile(std::uint32_t side, std::uint32_t i) const {
    return m_pBytes[kProfileOffset + side * kProfileLength + i];
  }
  const std::uint8_t* GetProfileRow(std::uint32_t side) const { return m_pBytes + kProfileOffset + side * kProfileLength; }

 private:
  std::uint32_t Load32(std::size_t at) const {
    return static_cast<std::uint32_t>(m_pBytes[at]) | static_cast<std::uint32_t>(m_pBytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(m_pBytes[at + 2]) << 16 | static_cast<std::uint32_t>(m_pBytes[at + 3]) << 24;
  }

  const std::uint8_t* m_pBytes = nullptr;
};

namespace TypesetFile {

inline constexpr std::size_t kHeaderSize = 4;

// True when the count and all its records lie inside size bytes; else *problem names
// the field at fault. The record count n + 1 is taken in 64 bits.
bool Check(const void* data, std::size_t size, const char** problem);

// Fatal, naming the file and the field, unless Check passes.
void Validate(const void* data, std::size_t size, const char* fileName);
void Validate(const FileRef& file);

// n: the highest type that has a record. Only for checked bytes.
inline std::uint32_t GetMaxType(const void* data) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The record of a type, or a null record for a type above n. Only for checked bytes;
// inline because every probed cell asks for one.
inline CellTypeRecord GetRecord(const void* data, std::uint32_t type) {
  if (type > GetMaxType(data)) return CellTypeRecord();
  return CellTypeRecord(static_cast<const std::uint8_t*>(data) + kHeaderSize + std::size_t{type} * CellTypeRecord::kSize);
}

}  // namespace TypesetFile
