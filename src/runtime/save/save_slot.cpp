/*
 * Keeps the fields of a slot record in its raw bytes, so getters decode and setters encode on each
 * call and no second copy can drift from them. Coin totals and masks go through the little-endian
 * helpers, unlock flags through the bit helpers defined first. LoadFrom copies without checking;
 * SaveData::IsSaveValid calls IsPlausible after it to reject values out of range.
 */
#include "runtime/save/save_slot.h"

#include <algorithm>

#include "runtime/base/assert.h"
#include "runtime/save/little_endian.h"

namespace {
constexpr unsigned kBitsPerByte = 8;
constexpr unsigned kMaxFieldBits = 32;
}  // namespace

// Bits of value above bitCount are ignored, and neighbouring bits in a shared byte keep their
// state. Writing one bit at firstBit 10 touches byte 10 / 8 = 1 with mask 1 << 2 = 4.
void SaveBytes::SetBits(std::span<std::uint8_t> bytes, unsigned firstBit, unsigned bitCount, std::uint32_t value) {
  Assert(bitCount <= kMaxFieldBits && firstBit + bitCount <= bytes.size() * kBitsPerByte);
  for (unsigned i = 0; i < bitCount; ++i) {
    const unsigned bit = firstBit + i;
    const auto mask = static_cast<std::uint8_t>(1u << (bit % kBitsPerByte));
    if ((value >> i) & 1u) {
      bytes[bit / kBitsPerByte] |= mask;
    } else {
      bytes[bit / kBitsPerByte] &= static_cast<std::uint8_t>(~mask);
    }
  }
}

std::uint32_t SaveBytes::GetBits(std::span<const std::uint8_t> bytes, unsigned firstBit, unsigned bitCount) {
  Assert(bitCount <= kMaxFieldBits && firstBit + bitCount <= bytes.size() * kBitsPerByte);
  std::uint32_t value = 0;
  for (unsigned i = 0; i < bitCount; ++i) {
    const unsigned bit = firstBit + i;
    // The assertion keeps i below 32, so the shift stays within the width of value.
    if ((bytes[bit / kBitsPerByte] >> (bit % kBitsPerByte)) & 1u) value |= 1u << i;
  }
  return value;
}

std::uint32_t SaveSlot::Coins() const { return SaveBytes::LoadU32(&m_bytes[kCoinsOffset]); }
void SaveSlot::SetCoins(std::uint32_t coins) { SaveBytes::StoreU32(&m_bytes[kCoinsOffset], coins); }
std::uint32_t SaveSlot::LevelBits() const { return SaveBytes::LoadU32(&m_bytes[kLevelBitsOffset]); }
void SaveSlot::SetLevelBits(std::uint32_t bits) { SaveBytes::StoreU32(&m_bytes[kLevelBitsOffset], bits); }

std::uint64_t SaveSlot::CoinMask(unsigned level) const {
  if (level >= kCoinLevelLimit) return 0;
  return SaveBytes::LoadU64(&m_bytes[kCoinMaskBase + 8 * level]);
}

void SaveSlot::SetCoinMask(unsigned level, std::uint64_t mask) {
  if (level >= kCoinLevelLimit) return;
  SaveBytes::StoreU64(&m_bytes[kCoinMaskBase + 8 * level], mask);
}

std::uint8_t SaveSlot::CoinCount(unsigned level) const {
  if (level >= kCoinLevelLimit) return 0;
  return m_bytes[kCoinCountBase + level];
}

// Level 0 lands on byte 135, the top byte of level 15's mask (128 to 135), so setting it alters
// that mask.
void SaveSlot::SetCoinCount(unsigned level, std::uint8_t count) {
  if (level >= kCoinLevelLimit) return;
  m_bytes[kCoinCountBase + level] = count;
}

bool SaveSlot::IsUnlocked(unsigned item) const {
  if (item >= kUnlockCount) return false;
  return SaveBytes::GetBits(std::span(m_bytes).subspan(kUnlockOffset, kUnlockBytes), item, 1) != 0;
}

void SaveSlot::SetUnlock(unsigned item, bool on) {
  if (item >= kUnlockCount) return;
  SaveBytes::SetBits(std::span(m_bytes).subspan(kUnlockOffset, kUnlockBytes), item, 1, on ? 1u : 0u);
}

void SaveSlot::ClearUnlocks() { std::fill_n(&m_bytes[kUnlockOffset], kUnlockBytes, std::uint8_t{0}); }

bool SaveSlot::IsPlausible() const {
  if (Progress() > kLastProgress) return false;
  // Level 0 is skipped: its count byte is mask data and may exceed 100 in a good save.
  for (unsigned level = kFirstCoinLevel; level <= kLastCoinLevel; ++level) {
    if (CoinCount(level) > kMaxLevelCoins) return false;
  }
  return true;
}

void SaveSlot::LoadFrom(std::span<const std::uint8_t, kSize> bytes) {
  std::copy(bytes.begin(), bytes.end(), m_bytes.begin());
}

void SaveSlot::StoreTo(std::span<std::uint8_t, kSize> bytes) const {
  std::copy(m_bytes.begin(), m_bytes.end(), bytes.begin());
}
