/*
 * Checks the string hash behind the language keys, both against stored values and against itself.
 * The stored key table must agree with the hash of the name table, and the one-word shortcut with
 * the general byte hash.
 */
#include "runtime/base/lookup2.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Lookup2, LanguageKeysFromTheirNames) {
  for (int i = 0; i < kLanguageCount; ++i) {
    EXPECT_EQ(Math::HashString(kLanguageNames[i]), kLanguageKeys[i]) << kLanguageNames[i];
  }
}

TEST(Lookup2, LanguageIndexOutsideRangeIsEnglish) {
  EXPECT_STREQ(LanguageName(6), "English");
  EXPECT_STREQ(LanguageName(-1), "English");
  EXPECT_EQ(LanguageKey(3), 2580108651u);
}

// The shortcut must give what hashing the bytes in memory order gives: 0x12345678 is fed as 78,
// 56, 34, 12. The bytes are built by shifts, so the test doesn't depend on the machine's byte
// order.
TEST(Lookup2, WordIsItsFourLittleEndianBytes) {
  for (std::uint32_t w : {0u, 1u, 0x12345678u, 0xFFFFFFFFu}) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(w), static_cast<unsigned char>(w >> 8),
                                    static_cast<unsigned char>(w >> 16), static_cast<unsigned char>(w >> 24)};
    EXPECT_EQ(Math::Lookup2Word(w), Math::lookup2(bytes, 4));
  }
}

TEST(Lookup2, EveryTailLengthAndBlockBoundaryDiffers) {
  // Lengths 0..25 cross two 12-byte blocks and every tail case; none may collide here.
  const char* text = "abcdefghijklmnopqrstuvwxyz";
  std::uint32_t seen[26];
  for (std::uint32_t n = 0; n <= 25; ++n) {
    seen[n] = Math::lookup2(text, n);
    for (std::uint32_t m = 0; m < n; ++m) EXPECT_NE(seen[n], seen[m]) << n << " vs " << m;
  }
  EXPECT_EQ(Math::HashString(""), Math::lookup2("", 0));
  // The third argument is a start value that changes the result for the same bytes.
  EXPECT_NE(Math::lookup2("abc", 3, 0), Math::lookup2("abc", 3, 1));
}

}  // namespace
