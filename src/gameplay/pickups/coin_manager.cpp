/*
 * Keeps the collected coins as bits of one 64-bit word, and beside it a table of the first gold
 * and silver numbers of each room. getCoinIndex turns a kind and a number into the bit that both
 * IsCoinAvailable and Collect use, and Collect tells the listener when the last missing coin bit
 * is set. The room methods share FindRoomSlot, which relies on slots being filled from the front.
 */
#include "gameplay/pickups/coin_manager.h"

#include <bit>

#include "runtime/base/assert.h"

namespace {

// The sites the coin manager's checks report, as the game has always named them.
constexpr const char* kSource = ".\\src\\CoinManager";
constexpr const char* kHeaderSource = "code\\src\\CoinManager";
constexpr const char* kBitArraySource = "code\\src\\bit_array";
constexpr int kLineGoldIndex = 105;
constexpr int kLineSilverIndex = 108;
constexpr int kLineBadKind = 112;
constexpr int kLineCoinCounts = 63;
constexpr int kLineRooms = 146;
constexpr int kLineBitSet = 76;
constexpr int kLineBitGet = 91;

// Silver has the low bits and gold the coin bits above them; this split must match getCoinIndex.
constexpr std::uint64_t kSilverBits = (std::uint64_t{1} << CoinManager::k_num_silver_coins) - 1;
constexpr std::uint64_t kGoldBits = CoinManager::kCoinBits & ~kSilverBits;

}  // namespace

// Silver coin n is bit n and gold coin n is bit k_num_silver_coins + n, so gold 0 directly follows
// the last silver coin. Numbers count from 0 within their kind, and one past its range or an
// unknown kind is fatal.
std::uint32_t getCoinIndex(std::uint32_t kind, std::uint32_t coinNumber) {
  const int number = static_cast<int>(coinNumber);
  if (kind == kCoinGold) {
    if (!(coinNumber < CoinManager::k_num_gold_coins))
      Debug::AssertFail("coin_idx < k_num_gold_coins", kSource, kLineGoldIndex,
                        "Found gold coin with index %d, but %d is the max.", number,
                        static_cast<int>(CoinManager::k_num_gold_coins - 1));
    return coinNumber + CoinManager::k_num_silver_coins;
  }
  if (kind == kCoinSilver) {
    if (!(coinNumber < CoinManager::k_num_silver_coins))
      Debug::AssertFail("coin_idx < k_num_silver_coins", kSource, kLineSilverIndex,
                        "Found silver coin with index %d, but %d is the max.", number,
                        static_cast<int>(CoinManager::k_num_silver_coins - 1));
    return coinNumber;
  }
  Debug::AssertFail("false", kSource, kLineBadKind, "getCoinIndex: Invalid coin type.");
}

CoinManager::CoinManager() {
  SetAll(false);
  ClearRooms();
}

// Fills all 64 bits, also those above the coins, so Collect and GetScore mask before they count.
void CoinManager::SetAll(bool on) { m_collected = on ? ~std::uint64_t{0} : 0; }

bool CoinManager::GetBit(std::uint32_t bit) const {
  const std::uint32_t byte_offset = bit / 8;
  // Must come before the shift, which is undefined for a bit of 64 or more.
  if (!(byte_offset < k_byte_len)) Debug::AssertFail("byte_offset < k_byte_len", kBitArraySource, kLineBitGet);
  return ((m_collected >> bit) & 1) != 0;
}

void CoinManager::SetBit(std::uint32_t bit) {
  const std::uint32_t byte_offset = bit / 8;
  if (!(byte_offset < k_byte_len)) Debug::AssertFail("byte_offset < k_byte_len", kBitArraySource, kLineBitSet);
  m_collected |= std::uint64_t{1} << bit;
}

bool CoinManager::IsCoinAvailable(std::uint32_t kind, std::uint32_t coinNumber) const {
  return !GetBit(getCoinIndex(kind, coinNumber));
}

void CoinManager::Collect(std::uint32_t kind, std::uint32_t coinNumber) {
  const std::uint32_t bit = getCoinIndex(kind, coinNumber);
  if (GetBit(bit)) return;  // taken before: the 60 were not completed now
  // Set before the count, so that the completing coin is included.
  SetBit(bit);
  // Only coin bits count, so stray high bits of a mask cannot fire the event early.
  if (std::popcount(m_collected & kCoinBits) == static_cast<int>(kNumCoins) && m_pListener)
    m_pListener->OnAllCoinsCollected();
}

std::uint32_t CoinManager::CountCollected() const { return static_cast<std::uint32_t>(std::popcount(m_collected)); }

// A silver coin is worth 1 and a gold coin 5: three silver and two gold give 13.
std::uint32_t CoinManager::GetScore() const {
  return static_cast<std::uint32_t>(std::popcount(m_collected & kSilverBits) +
                                    5 * std::popcount(m_collected & kGoldBits));
}

void CoinManager::ClearRooms() {
  for (std::uint32_t i = 0; i < k_max_rooms; ++i) {
    m_roomFirstGold[i] = 0;
    m_roomFirstSilver[i] = 0;
    m_roomKeys[i] = 0;
  }
}

// Gives the key's slot or, for an unknown key, the first free one, marked by key 0. Slots are only
// freed all together, so no room can lie behind a free slot. An unknown key in a full table is
// fatal, even for a mere lookup.
std::uint32_t CoinManager::FindRoomSlot(std::uint32_t key) const {
  std::uint32_t i = 0;
  while (i < k_max_rooms && m_roomKeys[i] != 0 && m_roomKeys[i] != key) ++i;
  if (!(i < k_max_rooms)) Debug::AssertFail("i < k_max_rooms", kHeaderSource, kLineRooms, "Too many rooms.");
  return i;
}

// A key already in the table keeps its slot and gets the new bases.
void CoinManager::AddRoom(std::uint32_t key, std::uint8_t firstGold, std::uint8_t firstSilver) {
  const std::uint32_t i = FindRoomSlot(key);
  m_roomKeys[i] = key;
  m_roomFirstGold[i] = firstGold;
  m_roomFirstSilver[i] = firstSilver;
}

// Key 0 would equal a free slot's mark, hence the second test.
bool CoinManager::HasRoom(std::uint32_t key) const { return m_roomKeys[FindRoomSlot(key)] == key && key != 0; }

void CoinManager::GetRoomBases(std::uint32_t key, std::uint8_t& firstGold, std::uint8_t& firstSilver) const {
  const std::uint32_t i = FindRoomSlot(key);
  // An unknown room leaves both outputs untouched, so the caller's initial values stand.
  if (m_roomKeys[i] != key || key == 0) return;
  firstGold = m_roomFirstGold[i];
  firstSilver = m_roomFirstSilver[i];
}

// These are totals, not numbers, so a count equal to the maximum passes.
void CoinManager::CheckCoinCounts(std::uint32_t goldCount, std::uint32_t silverCount) {
  if (!(goldCount <= k_num_gold_coins && silverCount <= k_num_silver_coins))
    Debug::AssertFail("gold_count <= k_num_gold_coins && silver_count <= k_num_silver_coins", kSource,
                      kLineCoinCounts, "Invalid number of coins, Found: Gold %d of %d, Silver %d of %d.",
                      static_cast<int>(goldCount), static_cast<int>(k_num_gold_coins),
                      static_cast<int>(silverCount), static_cast<int>(k_num_silver_coins));
}
