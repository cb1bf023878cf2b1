/*
 * Exercises the save slots that EepromData holds in memory, along with the tables that turn a game
 * state into a coin level and a story step. The slots are reached through static calls, and most
 * setters act on whichever slot SetCurrentSlot chose last, so the tests pick a slot first or rely
 * on slot 0 being current after Init. Changes stay in memory until something commits. The
 * storage's write count and the raw buffer show whether that happened.
 */
#include "runtime/save/eeprom_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "save_fixture.h"

namespace {

// Init runs here because these tests need no file beforehand. A test that wants Init to find a
// file must place it in m_storage first and so call Init itself.
class EepromDataTest : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    EepromData::Init();
  }
};

TEST_F(EepromDataTest, CoinMaskBelongsToTheCurrentSlot) {
  EepromData::SetCurrentSlot(0);
  // 0x1234 has 1 + 1 + 2 + 1 = 5 bits set, which is the count expected below. The full mask on
  // level 15 then adds 64 to the total.
  EepromData::SetLevelCoinMask(3, 0x1234);
  EepromData::SetCurrentSlot(1);
  EXPECT_EQ(EepromData::GetLevelCoinMask(3), 0u);
  EepromData::SetLevelCoinMask(3, 0x5);
  EepromData::SetCurrentSlot(0);
  EXPECT_EQ(EepromData::GetLevelCoinMask(3), 0x1234u);
  EXPECT_EQ(EepromData::CountLevelCoins(3), 5);
  EepromData::SetLevelCoinMask(15, ~0ull);
  EXPECT_EQ(EepromData::CountAllCoins(), 5 + 64);
}

TEST_F(EepromDataTest, LevelCompleteBits) {
  // Level n takes bit n - 1, and level 0 wraps round to bit 31. Level 23 therefore sets
  // 0x00400000, while level 24 is past the end and changes nothing.
  EepromData::SetLevelComplete(0);
  EXPECT_EQ(EepromData::GetSlot(0).LevelBits(), 0x80000000u);
  EepromData::SetLevelComplete(24);
  EXPECT_EQ(EepromData::GetSlot(0).LevelBits(), 0x80000000u);
  EXPECT_FALSE(EepromData::IsLevelComplete(24));
  EepromData::SetLevelComplete(23);
  EXPECT_TRUE(EepromData::IsLevelComplete(23));
  EXPECT_EQ(EepromData::GetSlot(0).LevelBits(), 0x80400000u);
  EXPECT_FALSE(EepromData::IsLevelComplete(1));
}

TEST_F(EepromDataTest, UnlocksAndCurrency) {
  // Unlock bits start at record byte 2, lowest bit first: 9 = 8 + 1 gives byte 3, bit 1, hence
  // 0x02.
  EepromData::SetUnlock(9);
  EXPECT_EQ(EepromData::GetSlot(0).GetBytes()[3], 0x02);
  EXPECT_TRUE(EepromData::IsUnlocked(9));
  EepromData::ClearUnlock(9);
  EXPECT_FALSE(EepromData::IsUnlocked(9));
  EepromData::SetUnlock(0);
  EepromData::SetUnlock(39);
  EepromData::ClearUnlocks();
  EXPECT_FALSE(EepromData::IsUnlocked(0));
  EXPECT_FALSE(EepromData::IsUnlocked(39));

  EepromData::SetCurrency(100);
  // The returned object writes through to the slot, so 100 + 25 - 5 is visible to GetCurrency
  // without a further set.
  auto coins = EepromData::GetCurrencyPtr();
  coins += 25;
  coins -= 5;
  EXPECT_EQ(EepromData::GetCurrency(), 120u);
}

TEST_F(EepromDataTest, FillAllUnlocksEverythingWithoutCommitting) {
  EepromData::SetCurrentSlot(1);
  EepromData::FillAll();
  const SaveSlot& slot = EepromData::GetSlot(1);
  EXPECT_EQ(slot.InUse(), 1);
  EXPECT_EQ(slot.Progress(), 22);
  // Levels 1 to 23 fill bits 0 to 22, and level 0 adds bit 31.
  EXPECT_EQ(slot.LevelBits(), 0x807fffffu);
  EXPECT_EQ(slot.Coins(), 1500u);
  for (unsigned level = 1; level <= 15; ++level) {
    EXPECT_EQ(slot.CoinMask(level), ~0ull);
    EXPECT_EQ(slot.CoinCount(level), 100);
  }
  EXPECT_TRUE(slot.IsPlausible());
  EXPECT_EQ(EepromData::GetSlot(0).GetBytes(), SaveSlot::Bytes{});
  EXPECT_EQ(m_storage.m_writeCount, 0);
  EXPECT_EQ(Buffer(), std::vector<std::uint8_t>(SaveData::kBufferSize, 0));
}

TEST_F(EepromDataTest, OutOfRangeSlotsAndGirlsAreIgnored) {
  EepromData::SetCurrentSlot(2);
  EepromData::SetCurrentSlot(3);
  EepromData::SetCurrentSlot(-1);
  EXPECT_EQ(EepromData::GetCurrentSlot(), 2);
  EXPECT_EQ(EepromData::GetProgress(3), 0);
  EXPECT_EQ(EepromData::GetProgress(-1), 0);
  EepromData::SetSlotInUse(1, 7);
  // EraseSlot and CopySlot commit when their slots are in range, so a write count of 0 shows that
  // a bad index stops them before that.
  EepromData::EraseSlot(3);
  EepromData::CopySlot(0, 5);
  EXPECT_EQ(m_storage.m_writeCount, 0);

  EepromData::SaveOutfits({1, 2, 3, 4});
  EXPECT_EQ(EepromData::GetSavedOutfit(3), 4);
  EXPECT_EQ(EepromData::GetSavedOutfit(4), 0);
  EXPECT_EQ(EepromData::GetSavedOutfit(-1), 0);
  EepromData::ClearSavedOutfits();
  EXPECT_EQ(EepromData::GetSavedOutfit(0), 0);
}

TEST_F(EepromDataTest, CopySlotCopiesAndCommitsTheCurrentSlot) {
  EepromData::SetCurrentSlot(0);
  EepromData::SetProgress(4);
  // The destination comes first. The commit that follows stores slot 0, the current one, whose
  // progress byte is at 8 + 1 in the file.
  EepromData::CopySlot(1, 0);
  EXPECT_EQ(EepromData::GetProgress(1), 4);
  EXPECT_EQ((*m_storage.m_file)[8 + 1], 4);
}

// Coin level and story progress of each game state.
struct StateCase {
  int state;
  // Zero means that the state has no coin level. State 29, for example, has none but still counts
  // as story step 7.
  int coinLevel;
  int progress;
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << "state " << c.state; }


class StateTables : public ::testing::TestWithParam<StateCase> {};

TEST_P(StateTables, Values) {
  const StateCase& c = GetParam();
  EXPECT_EQ(EepromData::GetCoinLevel(c.state), c.coinLevel);
  EXPECT_EQ(EepromData::GetProgressForState(c.state), c.progress);
}

INSTANTIATE_TEST_SUITE_P(
    States, StateTables,
    ::testing::Values(StateCase{0, 0, 0}, StateCase{18, 0, 0}, StateCase{19, 1, 1}, StateCase{20, 2, 2},
                      StateCase{21, 3, 3}, StateCase{22, 0, 0}, StateCase{23, 4, 4}, StateCase{24, 5, 5},
                      StateCase{25, 6, 6}, StateCase{29, 0, 7}, StateCase{30, 0, 8}, StateCase{32, 7, 9},
                      StateCase{33, 8, 10}, StateCase{34, 9, 11}, StateCase{36, 0, 12}, StateCase{37, 0, 13},
                      StateCase{39, 10, 14}, StateCase{40, 11, 15}, StateCase{42, 12, 16}, StateCase{44, 0, 17},
                      StateCase{45, 0, 18}, StateCase{48, 13, 19}, StateCase{50, 14, 20}, StateCase{51, 15, 21},
                      StateCase{52, 0, 22}, StateCase{53, 0, 0}, StateCase{60, 0, 0}, StateCase{-1, 0, 0}),
    [](const auto& info) {
      // Test names may not contain a minus sign, so -1 becomes StateMinus1.
      return "State" + std::string(info.param.state < 0 ? "Minus" : "") + std::to_string(std::abs(info.param.state));
    });

TEST_F(EepromDataTest, CurrentStateComesFromTheInstalledQuery) {
  EXPECT_EQ(EepromData::GetCoinLevel(), 0);
  EepromData::SetCurrentStateQuery([] { return 51; });
  EXPECT_EQ(EepromData::GetCoinLevel(), 15);
  EXPECT_EQ(EepromData::GetProgressForState(), 21);
  // The query is shared static state, so it is removed before another test can see it.
  EepromData::SetCurrentStateQuery(nullptr);
}

}  // namespace
