// The level's 60 coins (10 gold, 50 silver, counting its rooms) as one 64-bit set,
// the room table that numbers room coins after the main scene's, and the score.
#pragma once

#include <cstdint>

// Coin kinds as a scene and the enemies make them.
inline constexpr std::uint32_t kCoinGold = 0;
inline constexpr std::uint32_t kCoinSilver = 1;
inline constexpr std::uint32_t kCoinBravery = 2;

// The set's bit of a coin: gold n -> n + 50, silver n -> n. Fatal for a number past
// the kind's count or for any other kind.
std::uint32_t getCoinIndex(std::uint32_t kind, std::uint32_t coinNumber);

// Told when the set first holds all 60 coins (the world's jingle).
class AllCoinsListener {
 public:
  virtual ~AllCoinsListener() = default;
  virtual void OnAllCoinsCollected() = 0;
};

class CoinManager {
 public:
  static constexpr std::uint32_t k_num_gold_coins = 10;
  static constexpr std::uint32_t k_num_silver_coins = 50;
  static constexpr std::uint32_t k_max_rooms = 16;
  static constexpr std::uint32_t k_byte_len = 8;
  static constexpr std::uint32_t kNumCoins = k_num_gold_coins + k_num_silver_coins;
  // Bits 60 to 63 carry no coin.
  static constexpr std::uint64_t kCoinBits = (std::uint64_t{1} << kNumCoins) - 1;

  CoinManager();

  void SetAll(bool on);
  bool IsCoinAvailable(std::uint32_t kind, std::uint32_t coinNumber) const;
  // Tells the listener once, when this coin completes the 60.
  void Collect(std::uint32_t kind, std::uint32_t coinNumber);
  std::uint32_t CountCollected() const;
  std::uint32_t GetScore() const;

  // A saved mask is outside data: the bits that carry no coin are dropped.
  void SetCollectedMask(std::uint64_t mask) { m_collected = mask & kCoinBits; }
  std::uint64_t GetCollectedMask() const { return m_collected; }

  void ClearRooms();
  void AddRoom(std::uint32_t key, std::uint8_t firstGold, std::uint8_t firstSilver);
  bool HasRoom(std::uint32_t key) const;
  // Leaves the outputs alone when the key is not in the table.
  void GetRoomBases(std::uint32_t key, std::uint8_t& firstGold, std::uint8_t& firstSilver) const;

  static void CheckCoinCounts(std::uint32_t goldCount, std::uint32_t silverCount);

  void SetAllCoinsListener(AllCoinsListener* pListener) { m_pListener = pListener; }

 private:
  // The slot of a key: the first free one or the key's own; fatal when all 16 hold others.
  std::uint32_t FindRoomSlot(std::uint32_t key) const;
  bool GetBit(std::uint32_t bit) const;
  void SetBit(std::uint32_t bit);

  std::uint64_t m_collected = 0;
  std::uint8_t m_roomFirstGold[k_max_rooms] = {};
  std::uint8_t m_roomFirstSilver[k_max_rooms] = {};
  std::uint32_t m_roomKeys[k_max_rooms] = {};
  AllCoinsListener* m_pListener = nullptr;
};
