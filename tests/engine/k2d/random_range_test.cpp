/*
 * Pins RandomInt and RandomRange to the raw generator: a draw is the raw value modulo the number
 * of possible results, added to the lower end. The tests seed the generator, read its raw values,
 * then seed it again and compare. The generator is shared state, so the number of values each call
 * takes matters as much as its answer.
 */
#include "engine/k2d/random_range.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "runtime/base/random.h"
#include "support/death.h"

namespace {

// The generator's next raw values from a seed, read off the generator itself.
std::vector<int> RawAfter(std::uint32_t seed, int count) {
  // Leaves the generator advanced by count values, so a caller must seed it again before
  // comparing.
  Math::SeedRandom(seed);
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(Math::Random());
  return out;
}

TEST(RandomInt, IsTheRawValueModuloN) {
  const auto raw = RawAfter(77, 8);
  Math::SeedRandom(77);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(RandomInt(7), raw[i] % 7);
}

TEST(RandomIntDeath, ZeroIsFatal) {
  EXPECT_DEATH(RandomInt(0), TestSupport::Literal("Assert( n != 0 )"));
}

TEST(RandomRange, BothEndsOccurAndNothingOutside) {
  Math::SeedRandom(5);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = RandomRange(-3, 3);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 3);
    seen.insert(v);
  }
  // -3 to 3 inclusive is seven values.
  EXPECT_EQ(seen.size(), 7u);
}

struct DegenerateCase {
  const char* name;
  std::int32_t a, b;
  bool draws;
};

class RandomRangeDegenerate : public testing::TestWithParam<DegenerateCase> {};

// A reversed range answers a without touching the generator; a single value
// is the plain formula (r mod 1) and so still takes one number.
TEST_P(RandomRangeDegenerate, AnswersA) {
  const auto raw = RawAfter(9, 2);
  Math::SeedRandom(9);
  EXPECT_EQ(RandomRange(GetParam().a, GetParam().b), GetParam().a);
  // The next raw value shows whether the call took one: raw[1] if it did, raw[0] if it did not.
  EXPECT_EQ(Math::Random(), raw[GetParam().draws ? 1 : 0]);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomRangeDegenerate,
                         testing::Values(DegenerateCase{"Reversed", 10, -10, false},
                                         DegenerateCase{"ReversedExtremes", INT_MAX, INT_MIN, false},
                                         DegenerateCase{"Single", 4, 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The range holds 2^32 values, more than a 32-bit width can express. Raw values lie far below
// that, so the modulo leaves them unchanged and the result is INT_MIN + raw.
TEST(RandomRange, FullIntRangeYieldsOnlyItsLowestValues) {
  const auto raw = RawAfter(3, 50);
  Math::SeedRandom(3);
  for (int i = 0; i < 50; ++i) {
    const std::int32_t v = RandomRange(INT_MIN, INT_MAX);
    EXPECT_EQ(v, static_cast<std::int64_t>(INT_MIN) + raw[i]);
  }
}

TEST(RandomRange, RangeWiderThanTheGeneratorKeepsItsLowestValues) {
  Math::SeedRandom(11);
  for (int i = 0; i < 500; ++i) {
    const std::int32_t v = RandomRange(-100000, 100000);
    // There are 200001 possible results but raw values stop at 32767, so nothing above -67233
    // turns up.
    ASSERT_LE(v, -100000 + 32767);
  }
}

}  // namespace
