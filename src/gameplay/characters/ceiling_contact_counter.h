// Frames in a row without ceiling contact of the owner's last map move.
#pragma once

#include <cstdint>

#include "gameplay/entities/velora_entity.h"

class CeilingContactCounter {
 public:
  static constexpr std::uint8_t kCeilingBit = 4;

  explicit CeilingContactCounter(const VeloraEntity& owner) : m_owner(owner) {}

  std::int32_t Step() {
    if (m_owner.GetMapContactFlags() & kCeilingBit) {
      m_count = 0;
    } else {
      ++m_count;
    }
    return m_count;
  }
  void Reset() { m_count = 0; }
  std::int32_t GetCount() const { return m_count; }

 private:
  std::int32_t m_count = 0;
  const VeloraEntity& m_owner;
};
