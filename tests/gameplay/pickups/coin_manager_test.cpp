/*
 * Checks the coin mask, the score, the all-coins event and the room table of the coin manager. A
 * kind and number become one bit, silver at 0 to 49 and gold at 50 to 59; collecting sets that
 * bit, and score and count follow the mask. The listener is due one call, when the last missing
 * coin is collected. The death tests pin the exact message for numbers, kinds, counts and rooms
 * out of range.
 */
#include "gameplay/pickups/coin_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/death.h"

namespace {

// Keeps a count and not a flag, so a second call would show.
struct CountingListener : AllCoinsListener {
  int calls = 0;
  void OnAllCoinsCollected() override { ++calls; }
};

// The default of 99 lies past the last silver number, 49, so nothing is skipped unless a test
// names a coin.
void CollectAll(CoinManager& coins, std::uint32_t exceptSilver = 99) {
  for (std::uint32_t i = 0; i < CoinManager::k_num_gold_coins; ++i) coins.Collect(kCoinGold, i);
  for (std::uint32_t i = 0; i < CoinManager::k_num_silver_coins; ++i)
    if (i != exceptSilver) coins.Collect(kCoinSilver, i);
}

struct IndexCase {
  const char* name;
  std::uint32_t kind;
  std::uint32_t number;
  std::uint32_t bit;
};

class CoinIndexTest : public ::testing::TestWithParam<IndexCase> {};

// A silver number is its own bit, and gold adds 50: gold 9 gives bit 59.
TEST_P(CoinIndexTest, GoldFollowsTheFiftySilverBits) {
  EXPECT_EQ(getCoinIndex(GetParam().kind, GetParam().number), GetParam().bit);
}

INSTANTIATE_TEST_SUITE_P(Numbers, CoinIndexTest,
                         ::testing::Values(IndexCase{"FirstSilver", kCoinSilver, 0, 0},
                                           IndexCase{"LastSilver", kCoinSilver, 49, 49},
                                           IndexCase{"FirstGold", kCoinGold, 0, 50},
                                           IndexCase{"LastGold", kCoinGold, 9, 59}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CoinManagerTest, ScoreCountsGoldFiveTimes) {
  CoinManager coins;
  for (std::uint32_t i = 0; i < 3; ++i) coins.Collect(kCoinGold, i);
  for (std::uint32_t i = 0; i < 7; ++i) coins.Collect(kCoinSilver, i + 10);
  // 3 gold at 5 points and 7 silver at 1 point make 15 + 7 = 22.
  EXPECT_EQ(coins.GetScore(), 22u);
  EXPECT_EQ(coins.CountCollected(), 10u);
  EXPECT_FALSE(coins.IsCoinAvailable(kCoinGold, 2));
  EXPECT_TRUE(coins.IsCoinAvailable(kCoinGold, 3));
  // The loop took silver 10 to 16, so 16 is the last one gone and 17 the first still there.
  EXPECT_FALSE(coins.IsCoinAvailable(kCoinSilver, 16));
  EXPECT_TRUE(coins.IsCoinAvailable(kCoinSilver, 17));
  // The same coin again changes nothing.
  coins.Collect(kCoinGold, 0);
  EXPECT_EQ(coins.GetScore(), 22u);
}

TEST(CoinManagerTest, SetAllFillsAndEmptiesEveryByte) {
  CoinManager coins;
  coins.SetAll(true);
  // SetAll fills the whole 64-bit mask, with the four bits above 59 that belong to no coin. The
  // score still counts 60 coins: 10 * 5 + 50 = 100.
  EXPECT_EQ(coins.CountCollected(), 64u);
  EXPECT_EQ(coins.GetScore(), 100u);
  coins.SetAll(false);
  EXPECT_EQ(coins.CountCollected(), 0u);
  EXPECT_TRUE(coins.IsCoinAvailable(kCoinGold, 9));
}

TEST(CoinManagerTest, TheSixtiethCoinTellsTheListenerOnce) {
  CoinManager coins;
  CountingListener listener;
  coins.SetAllCoinsListener(&listener);
  // Leaves silver 31 out, which makes 59 coins, one short of the event.
  CollectAll(coins, 31);
  EXPECT_EQ(listener.calls, 0);
  coins.Collect(kCoinSilver, 31);
  EXPECT_EQ(listener.calls, 1);
  // Both bits are already set and the mask is full, so a repeat must not call the listener again.
  coins.Collect(kCoinSilver, 31);
  coins.Collect(kCoinGold, 4);
  EXPECT_EQ(listener.calls, 1);
}

TEST(CoinManagerTest, AMaskSavedWithAllCoinsNeverFiresAgain) {
  CoinManager coins;
  CountingListener listener;
  coins.SetAllCoinsListener(&listener);
  // Loading a full mask is not collecting: it makes no call itself, and each later Collect finds
  // its bit already set.
  coins.SetCollectedMask(CoinManager::kCoinBits);
  CollectAll(coins);
  EXPECT_EQ(listener.calls, 0);
  EXPECT_EQ(coins.GetScore(), 100u);
}

TEST(CoinManagerTest, BitsWithoutACoinNeitherCountNorFire) {
  CoinManager coins;
  CountingListener listener;
  coins.SetAllCoinsListener(&listener);
  // A damaged save: 55 coins and the four bits that carry none, 59 set bits.
  const std::uint64_t fiftyFiveCoins = CoinManager::kCoinBits & ~std::uint64_t{0x1F};
  // 0x1F takes out silver 0 to 4, leaving 55 coins, and 0xF << 60 adds bits 60 to 63. If those
  // four stayed in, the next coin would bring the set bits to 60 and fire the event with four
  // coins still missing.
  coins.SetCollectedMask(fiftyFiveCoins | (std::uint64_t{0xF} << 60));
  EXPECT_EQ(coins.GetCollectedMask(), fiftyFiveCoins);
  EXPECT_EQ(coins.CountCollected(), 55u);
  coins.Collect(kCoinSilver, 0);
  EXPECT_EQ(listener.calls, 0);
  // Silver 1 to 4 take the count from 56 to 60, and only the last of them makes the call.
  for (std::uint32_t i = 1; i < 5; ++i) coins.Collect(kCoinSilver, i);
  EXPECT_EQ(listener.calls, 1);
}

TEST(CoinManagerTest, FilledBitsWithoutACoinDoNotCountForTheEvent) {
  CoinManager coins;
  CountingListener listener;
  coins.SetAll(true);
  coins.SetAllCoinsListener(&listener);
  // The bit is already set by SetAll, so this changes nothing and there is no moment of completion
  // to report.
  coins.Collect(kCoinGold, 0);
  EXPECT_EQ(coins.GetScore(), 100u);
  EXPECT_EQ(listener.calls, 0);
}

TEST(CoinManagerTest, RoomTableKeepsEachKeyInItsSlot) {
  CoinManager coins;
  coins.AddRoom(0x1234, 2, 10);
  coins.AddRoom(0x5678, 3, 14);
  coins.AddRoom(0x1234, 4, 20);  // the same key takes its own slot again
  EXPECT_TRUE(coins.HasRoom(0x1234));
  EXPECT_TRUE(coins.HasRoom(0x5678));
  EXPECT_FALSE(coins.HasRoom(0x9999));
  // Marker values: a lookup with an unknown key must leave both outputs as they were, so a
  // caller's defaults survive.
  std::uint8_t gold = 77;
  std::uint8_t silver = 88;
  coins.GetRoomBases(0x9999, gold, silver);
  EXPECT_EQ(gold, 77);
  EXPECT_EQ(silver, 88);
  coins.GetRoomBases(0x1234, gold, silver);
  // The second AddRoom for 0x1234 replaced the bases 2 and 10 with 4 and 20.
  EXPECT_EQ(gold, 4);
  EXPECT_EQ(silver, 20);
  coins.GetRoomBases(0x5678, gold, silver);
  EXPECT_EQ(gold, 3);
  EXPECT_EQ(silver, 14);
  coins.ClearRooms();
  EXPECT_FALSE(coins.HasRoom(0x1234));
}

// Fills the table to its last slot. Looking up keys that are present must still work there, as
// each search ends at its match.
TEST(CoinManagerTest, SixteenRoomsFitAndTheirKeysAreFoundAgain) {
  CoinManager coins;
  for (std::uint32_t key = 1; key <= CoinManager::k_max_rooms; ++key) coins.AddRoom(key, 0, 0);
  for (std::uint32_t key = 1; key <= CoinManager::k_max_rooms; ++key) EXPECT_TRUE(coins.HasRoom(key));
}

// The limits themselves are allowed, and so are fewer coins. A failed check ends the process, so
// returning is the whole test.
TEST(CoinManagerTest, CountsUpToTheLevelsCoinsPass) {
  CoinManager::CheckCoinCounts(10, 50);
  CoinManager::CheckCoinCounts(9, 50);
  CoinManager::CheckCoinCounts(0, 0);
}

// The call is stored and not made here, so that it runs inside the death test's child process.
struct DeathCase {
  const char* name;
  std::function<void()> run;
  const char* text;
};

class CoinManagerDeathTest : public ::testing::TestWithParam<DeathCase> {};

TEST_P(CoinManagerDeathTest, StopsWithTheCheck) {
  // The text holds brackets, dots and backslashes that a regular expression would read as
  // operators, so it goes through Literal. The ^ and the newline tie the match to the start of the
  // output and the end of the message.
  EXPECT_DEATH(GetParam().run(), "^" + TestSupport::Literal(GetParam().text) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Checks, CoinManagerDeathTest,
    ::testing::Values(
        DeathCase{"GoldTen", [] { getCoinIndex(kCoinGold, 10); },
                  "Assert( coin_idx < k_num_gold_coins )\n.\\src\\CoinManager line 105 \n"
                  "Found gold coin with index 10, but 9 is the max."},
        DeathCase{"SilverFifty", [] { CoinManager().Collect(kCoinSilver, 50); },
                  "Assert( coin_idx < k_num_silver_coins )\n.\\src\\CoinManager line 108 \n"
                  "Found silver coin with index 50, but 49 is the max."},
        DeathCase{"BadKind", [] { CoinManager().IsCoinAvailable(kCoinBravery, 0); },
                  "Assert( false )\n.\\src\\CoinManager line 112 \ngetCoinIndex: Invalid coin type."},
        DeathCase{"ElevenGold", [] { CoinManager::CheckCoinCounts(11, 50); },
                  "Assert( gold_count <= k_num_gold_coins && silver_count <= k_num_silver_coins )\n"
                  ".\\src\\CoinManager line 63 \nInvalid number of coins, Found: Gold 11 of 10, Silver 50 of 50."},
        DeathCase{"FiftyOneSilver", [] { CoinManager::CheckCoinCounts(3, 51); },
                  "Assert( gold_count <= k_num_gold_coins && silver_count <= k_num_silver_coins )\n"
                  ".\\src\\CoinManager line 63 \nInvalid number of coins, Found: Gold 3 of 10, Silver 51 of 50."},
        DeathCase{"SeventeenthRoom",
                  [] {
                    // Sixteen keys fit, and the seventeenth finds neither its own slot nor a free
                    // one.
                    CoinManager coins;
                    for (std::uint32_t key = 1; key <= 17; ++key) coins.AddRoom(key, 0, 0);
                  },
                  "Assert( i < k_max_rooms )\ncode\\src\\CoinManager line 146 \nToo many rooms."},
        DeathCase{"LookupInAFullTable",
                  [] {
                    CoinManager coins;
                    for (std::uint32_t key = 1; key <= 16; ++key) coins.AddRoom(key, 0, 0);
                    // Even a lookup stops here: with all 16 slots taken, the search for an unknown
                    // key runs off the end. While a slot is free, the same lookup just returns
                    // false.
                    coins.HasRoom(99);
                  },
                  "Assert( i < k_max_rooms )\ncode\\src\\CoinManager line 146 \nToo many rooms."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
