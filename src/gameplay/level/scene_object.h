// The 18-byte object record of a scene's layer file, as the spawned objects read it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

struct SceneObject {
  static constexpr std::size_t kSize = 18;
  static constexpr std::uint16_t kFlagFlipX = 0x10;
  static constexpr std::uint16_t kFlagFlipY = 0x20;
  static constexpr std::size_t kTypeOffset = 12;

  // Record i of a packed run of records.
  static SceneObject At(const std::uint8_t* pRecords, std::size_t i) {
    SceneObject record;
    std::copy_n(pRecords + i * kSize, kSize, record.bytes.begin());
    return record;
  }
  // Its type, without copying it out.
  static std::uint8_t TypeAt(const std::uint8_t* pRecords, std::size_t i) { return pRecords[i * kSize + kTypeOffset]; }

  std::array<std::uint8_t, kSize> bytes{};

  std::uint8_t GetData0() const { return bytes[1]; }
  std::uint8_t GetData1() const { return bytes[2]; }
  std::uint8_t GetData2() const { return bytes[3]; }
  std::uint16_t GetFlags() const { return static_cast<std::uint16_t>(bytes[6] | (bytes[7] << 8)); }
  std::uint8_t GetType() const { return bytes[kTypeOffset]; }
  std::int16_t GetX() const { return static_cast<std::int16_t>(bytes[14] | (bytes[15] << 8)); }
  std::int16_t GetY() const { return static_cast<std::int16_t>(bytes[16] | (bytes[17] << 8)); }
  bool IsFlippedX() const { return (GetFlags() & kFlagFlipX) != 0; }
  bool IsFlippedY() const { return (GetFlags() & kFlagFlipY) != 0; }
};
