/*
 * Checks UTF-8 decoding, with and without a byte budget, and the reader that hands out code points
 * with replacements and look-ahead. Decoding moves the caller's cursor, while TextReader keeps its
 * own position, which Peek leaves alone and Next and Advance move on. Both answer 0 at the end of
 * the text and also at a stray byte, so a loop such as ReadAll stops at whichever comes first.
 */
#include "runtime/text/text_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "runtime/text/utf8.h"
#include "support/death.h"

namespace {

struct DecodeCase {
  const char* name;
  std::string bytes;        // the text, without its terminator
  std::uint32_t budget;     // bytes left for the bounded decoder
  std::uint32_t expected;   // first code point
  // Tells apart the cases that answer 0: nothing is used at the terminator or without budget, at
  // least one byte for a stray or cut sequence.
  std::size_t used;         // bytes the bounded decoder moves past
  std::uint32_t budgetLeft;
};
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }


// A two-byte form joins five bits of the lead with six of the next byte: c3 a9 gives 3 x 64 + 41 =
// 233, which is 0xE9, and the overlong c0 af gives 0 x 64 + 47 = 0x2F. A cut sequence uses up the
// bytes it has: three bytes with a budget of 2 pass both, answer 0 and leave 0. Literals are split
// before an A because it would count as a digit of the hex escape.
const DecodeCase kDecodeCases[] = {
    {"Ascii", "A", kUnlimited, 'A', 1, kUnlimited - 1},
    {"TwoBytes", "\xc3\xa9", kUnlimited, 0xE9, 2, kUnlimited - 2},
    {"ThreeBytes", "\xe3\x81\x82", kUnlimited, 0x3042, 3, kUnlimited - 3},
    {"FourBytes", "\xf0\x9f\x98\x80", kUnlimited, 0x1F600, 4, kUnlimited - 4},
    // Overlong forms are not refused: they assemble their value.
    {"OverlongSlash", "\xc0\xaf", kUnlimited, 0x2F, 2, kUnlimited - 2},
    {"OverlongZero", "\xc0\x80", kUnlimited, 0, 2, kUnlimited - 2},
    {"StrayContinuation", "\x80" "A", kUnlimited, 0, 1, kUnlimited - 1},
    {"InvalidLead", "\xff" "A", kUnlimited, 0, 1, kUnlimited - 1},
    // Cut short by the terminator: stops on it, never past.
    {"TruncatedTwoAtEnd", "\xc3", kUnlimited, 0, 1, kUnlimited - 1},
    {"TruncatedThreeAtEnd", "\xe3\x81", kUnlimited, 0, 2, kUnlimited - 2},
    {"TruncatedFourAtEnd", "\xf0\x9f", kUnlimited, 0, 2, kUnlimited - 2},
    // Cut short by the budget.
    {"NoBudget", "A", 0, 0, 0, 0},
    {"TwoBytesOneLeft", "\xc3\xa9", 1, 0, 1, 0},
    {"ThreeBytesTwoLeft", "\xe3\x81\x82", 2, 0, 2, 0},
    {"FourBytesThreeLeft", "\xf0\x9f\x98\x80", 3, 0, 3, 0},
    {"Terminator", "", kUnlimited, 0, 0, kUnlimited},
};

class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, BoundedAndUnbounded) {
  const DecodeCase& c = GetParam();
  const std::string text = c.bytes;  // keeps its terminator
  const char* cursor = text.c_str();
  // The decoder lowers the budget in place, so it works on a copy of the case's value.
  std::uint32_t budget = c.budget;
  EXPECT_EQ(Text::DecodeUtf8Bounded(cursor, budget), c.expected);
  EXPECT_EQ(static_cast<std::size_t>(cursor - text.c_str()), c.used);
  EXPECT_EQ(budget, c.budgetLeft);
  EXPECT_LE(cursor, text.c_str() + text.size());
  // The plain decoder knows no budget and would read on where the bounded one is cut short, so the
  // two are compared only without a limit.
  if (c.budget == kUnlimited) {
    const char* plain = text.c_str();
    EXPECT_EQ(Text::DecodeUtf8(plain), c.expected);
    EXPECT_EQ(plain, cursor);
  }
}

INSTANTIATE_TEST_SUITE_P(Bytes, Decode, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8, DecodingAtTheEndStaysOnTheTerminator) {
  const char text[] = "\xe3";
  const char* cursor = text;
  // The first call passes the lone lead byte; the other four find the terminator and stay there.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Text::DecodeUtf8(cursor), 0u);
  EXPECT_EQ(cursor, text + 1);
}

TEST(Utf8, Length) {
  const char* word = "h\xc3\xa9llo";
  EXPECT_EQ(Text::Utf8Length(word, false), 5u);
  EXPECT_STREQ(word, "h\xc3\xa9llo");
  const char* moved = word;
  EXPECT_EQ(Text::Utf8Length(moved, true), 5u);
  // Five characters take six bytes here, and the second argument decides whether the pointer moves
  // over them.
  EXPECT_EQ(moved, word + 6);
  const char* stray = "ab\x80" "cd";
  const char* end = stray;
  EXPECT_EQ(Text::Utf8Length(end, true), 2u);
  // Counting stops on the stray byte, while a decoder call would move past it.
  EXPECT_EQ(end, stray + 2);
}

std::vector<std::uint32_t> ReadAll(TextReader& reader) {
  std::vector<std::uint32_t> out;
  // The closing 0 is taken from the reader but not stored.
  for (std::uint32_t c; (c = reader.Next()) != 0;) out.push_back(c);
  return out;
}

const std::uint32_t kEllipsis[] = {'.', '.', '.', 0};
const std::uint32_t kNoBreak[] = {0xA0, 0};
// A list without a character before its zero is a fault, not a way to delete a character.
const std::uint32_t kEmpty[] = {0};
const std::uint32_t* DialogueMutation(std::uint32_t c) {
  if (c == 0x2026) return kEllipsis;
  if (c == '_') return kNoBreak;
  return nullptr;
}
const std::uint32_t* EmptyMutation(std::uint32_t c) { return c == 'x' ? kEmpty : nullptr; }

TEST(TextReader, ReplacementDeliveredInTurnCountsOneCharacter) {
  // "a…b" limited to two characters: the ellipsis is one of them.
  TextReader reader("a\xe2\x80\xa6" "b", 2, kUnlimited, &DialogueMutation);
  // The ellipsis brings out all three dots within its single count, and the b is then over the
  // limit.
  EXPECT_EQ(ReadAll(reader), (std::vector<std::uint32_t>{'a', '.', '.', '.'}));
  TextReader all("a\xe2\x80\xa6" "b_c", kUnlimited, kUnlimited, &DialogueMutation);
  EXPECT_EQ(ReadAll(all), (std::vector<std::uint32_t>{'a', '.', '.', '.', 'b', 0xA0, 'c'}));
}

TEST(TextReader, PeekLooksAheadWithoutTaking) {
  const char* text = "a\xe2\x80\xa6" "b";
  TextReader reader(text, kUnlimited, kUnlimited, &DialogueMutation);
  EXPECT_EQ(reader.Peek(0), 'a');
  EXPECT_EQ(reader.Peek(3), '.');
  EXPECT_EQ(reader.Peek(1), '.');
  EXPECT_EQ(reader.GetPosition(), text);
  EXPECT_EQ(reader.Next(), 'a');
  EXPECT_EQ(reader.GetPosition(), text + 1);
  // Index 3 reaches past the three dots, which take up a queue place each.
  EXPECT_EQ(reader.Peek(3), 'b');
  EXPECT_EQ(reader.Next(), '.');
  // Answers the character before the one just taken, not the one just taken.
  EXPECT_EQ(reader.GetPrevious(), 'a');
  // The position is already behind the three bytes of the ellipsis although two of its dots are
  // still waiting.
  EXPECT_EQ(reader.GetPosition(), text + 4);
  // These two calls drop the waiting dots.
  reader.Advance();
  reader.Advance();
  EXPECT_EQ(reader.Next(), 'b');
  EXPECT_EQ(reader.Next(), 0u);
  // Peeking past the end keeps answering 0 and never moves beyond the terminator.
  for (int i = 0; i < TextReader::kLookAheadQueueSize; ++i) EXPECT_EQ(reader.Peek(i), 0u);
  EXPECT_EQ(reader.Next(), 0u);
  EXPECT_EQ(reader.GetPosition(), text + 5);
}

TEST(TextReader, StrayByteEndsTheText) {
  TextReader reader("ab\x80" "cd", kUnlimited, kUnlimited, nullptr);
  EXPECT_EQ(ReadAll(reader), (std::vector<std::uint32_t>{'a', 'b'}));
}

TEST(TextReader, Faults) {
  TextReader reader("abc", kUnlimited, kUnlimited, nullptr);
  // Index 3 worked above, so the queue holds four and 4 is the first index refused.
  EXPECT_DEATH(reader.Peek(4), TestSupport::Literal("index < kLookAheadQueueSize"));
  TextReader empty("axb", kUnlimited, kUnlimited, &EmptyMutation);
  // Taking the a does not look at the x behind it, so the fault comes only with the next call.
  EXPECT_EQ(empty.Next(), 'a');
  EXPECT_DEATH(empty.Next(), "Invalid text mutation.");
  TextReader peeking("xb", kUnlimited, kUnlimited, &EmptyMutation);
  // Peeking applies the mutation as well, so a bad list is caught before its character is taken.
  EXPECT_DEATH(peeking.Peek(0), "Invalid text mutation.");
}

}  // namespace
