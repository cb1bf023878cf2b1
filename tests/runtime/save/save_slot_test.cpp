/*
 * Checks the bit and byte layout of a save record: bit ranges that cross bytes, where the field
 * setters write, and what happens outside the limits. The bit helpers end the program on a bad
 * range, while the record's setters ignore a bad index and its getters answer zero or false. The
 * tests start from zeroed bytes, so comparing the whole record also catches stray writes.
 */
#include "runtime/save/save_slot.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "support/death.h"

namespace {

TEST(BitField, ValuesGoLowestBitFirstAcrossBytes) {
  std::array<std::uint8_t, 4> bytes{};
  // The five bits 10111 split at the byte border: the low 11 fills bits 6 and 7 of byte 0, and the
  // remaining 101 goes to the low end of byte 1.
  SaveBytes::SetBits(bytes, 6, 5, 0b10111);
  EXPECT_EQ(bytes[0], 0b1100'0000);
  EXPECT_EQ(bytes[1], 0b0000'0101);
  EXPECT_EQ(SaveBytes::GetBits(bytes, 6, 5), 0b10111u);
  SaveBytes::SetBits(bytes, 7, 2, 0);
  EXPECT_EQ(bytes[0], 0b0100'0000);
  EXPECT_EQ(bytes[1], 0b0000'0100);
  SaveBytes::SetBits(bytes, 0, 32, 0xdeadbeef);
  EXPECT_EQ(SaveBytes::GetBits(bytes, 0, 32), 0xdeadbeefu);
  EXPECT_EQ(bytes[0], 0xef);
}

TEST(BitFieldDeath, BitsOutsideTheArrayAreFatal) {
  std::array<std::uint8_t, 2> bytes{};
  // The array has 16 bits, and 7 bits from bit 10 would end at 17.
  EXPECT_DEATH(SaveBytes::SetBits(bytes, 10, 7, 1), "Assert\\( bitCount <= kMaxFieldBits");
  EXPECT_DEATH(SaveBytes::GetBits(bytes, 0, 33), "Assert\\( bitCount <= kMaxFieldBits");
}

// Where each field lands in the record's bytes.
TEST(SaveSlotLayout, FieldsAtTheirOffsetsLittleEndian) {
  SaveSlot slot;
  slot.SetInUse(1);
  slot.SetProgress(22);
  slot.SetCoins(0x04030201);
  slot.SetLevelBits(0x80000001);
  // The mask of level n starts at byte 8 + 8n, so level 1 is at 16 and level 15 at 128.
  slot.SetCoinMask(1, 0x0807060504030201ull);
  slot.SetCoinMask(15, 0xff00000000000000ull);
  slot.SetCoinCount(1, 11);
  slot.SetCoinCount(15, 99);
  slot.SetFinalLevel(1);
  slot.SetUnlock(9, true);
  slot.SetUnlock(39, true);
  const SaveSlot::Bytes& b = slot.GetBytes();
  SaveSlot::Bytes expected{};
  expected[0] = 1;
  expected[1] = 22;
  expected[3] = 0x02;   // item 9: bit 1 of byte 3
  expected[6] = 0x80;   // item 39: bit 7 of byte 6
  expected[8] = 1, expected[9] = 2, expected[10] = 3, expected[11] = 4;
  expected[12] = 1, expected[15] = 0x80;
  for (int i = 0; i < 8; ++i) expected[16 + i] = static_cast<std::uint8_t>(i + 1);
  expected[128 + 7] = 0xff;
  expected[136] = 11;
  expected[150] = 99;
  expected[151] = 1;
  EXPECT_EQ(b, expected);
}

TEST(SaveSlotLayout, OutOfRangeIndicesTouchNothing) {
  SaveSlot slot;
  slot.SetCoinMask(16, ~0ull);
  slot.SetCoinCount(16, 5);
  slot.SetUnlock(40, true);
  slot.SetUnlock(1199, true);
  EXPECT_EQ(slot.GetBytes(), SaveSlot::Bytes{});
  EXPECT_EQ(slot.CoinMask(16), 0u);
  EXPECT_EQ(slot.CoinCount(200), 0);
  EXPECT_FALSE(slot.IsUnlocked(40));
  // Level 0 overlays the coins and the level bits, as the record has it.
  slot.SetCoins(5);
  EXPECT_EQ(slot.CoinMask(0), 5u);
}

}  // namespace
