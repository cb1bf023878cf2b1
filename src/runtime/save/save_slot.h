// One save file's progress: a 152-byte little-endian record kept as its bytes,
// so what the game stores is exactly what the file holds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace SaveBytes {

// Bit k of the array is bit (k mod 8) of byte k div 8; a value's lowest bit goes
// to the first bit. At most 32 bits; the bits must lie inside the array.
void SetBits(std::span<std::uint8_t> bytes, unsigned firstBit, unsigned bitCount, std::uint32_t value);
std::uint32_t GetBits(std::span<const std::uint8_t> bytes, unsigned firstBit, unsigned bitCount);

}  // namespace SaveBytes

class SaveSlot {
 public:
  static constexpr std::size_t kSize = 152;
  static constexpr std::size_t kInUseOffset = 0;
  static constexpr std::size_t kProgressOffset = 1;
  static constexpr std::size_t kUnlockOffset = 2;
  static constexpr std::size_t kUnlockBytes = 5;
  static constexpr unsigned kUnlockCount = 40;
  static constexpr std::size_t kCoinsOffset = 8;
  static constexpr std::size_t kLevelBitsOffset = 12;
  // Mask of coin level n at 8 + 8n, count at 135 + n (levels 1 to 15 are used).
  static constexpr std::size_t kCoinMaskBase = 8;
  static constexpr std::size_t kCoinCountBase = 135;
  static constexpr std::size_t kFinalLevelOffset = 151;
  static constexpr unsigned kCoinLevelLimit = 16;
  static constexpr unsigned kFirstCoinLevel = 1;
  static constexpr unsigned kLastCoinLevel = 15;
  static constexpr unsigned kLevelLimit = 24;
  static constexpr std::uint8_t kLastProgress = 22;
  static constexpr std::uint8_t kMaxLevelCoins = 100;

  using Bytes = std::array<std::uint8_t, kSize>;

  SaveSlot() { Clear(); }
  ~SaveSlot() = default;

  void Clear() { m_bytes.fill(0); }

  std::uint8_t InUse() const { return m_bytes[kInUseOffset]; }
  void SetInUse(std::uint8_t value) { m_bytes[kInUseOffset] = value; }
  std::uint8_t Progress() const { return m_bytes[kProgressOffset]; }
  void SetProgress(std::uint8_t value) { m_bytes[kProgressOffset] = value; }
  std::uint32_t Coins() const;
  void SetCoins(std::uint32_t coins);
  std::uint32_t LevelBits() const;
  void SetLevelBits(std::uint32_t bits);
  std::uint8_t FinalLevel() const { return m_bytes[kFinalLevelOffset]; }
  void SetFinalLevel(std::uint8_t value) { m_bytes[kFinalLevelOffset] = value; }

  // Level n below 16, else 0 / ignored. Level 0 overlays the coins and level bits.
  std::uint64_t CoinMask(unsigned level) const;
  void SetCoinMask(unsigned level, std::uint64_t mask);
  std::uint8_t CoinCount(unsigned level) const;
  void SetCoinCount(unsigned level, std::uint8_t count);

  // Items 0 to 39; others are ignored (false), so they never reach other fields.
  bool IsUnlocked(unsigned item) const;
  void SetUnlock(unsigned item, bool on);
  void ClearUnlocks();

  // What a save that passed its checksum may still not hold: a story step past
  // the last level or more banked coins than a level has.
  bool IsPlausible() const;

  void LoadFrom(std::span<const std::uint8_t, kSize> bytes);
  void StoreTo(std::span<std::uint8_t, kSize> bytes) const;
  const Bytes& GetBytes() const { return m_bytes; }

 private:
  Bytes m_bytes;
};
