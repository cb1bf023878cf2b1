/*
 * Compares two search structures with simple models that are easy to trust: FreeIndex with a
 * sorted set, MaxTree with a linear scan over a vector. Both tests apply thousands of random
 * changes to structure and model alike and compare the answers after each step. The seeds come
 * from the size, so a failure repeats.
 */
#include "runtime/memory/free_index.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

namespace {

// Sizes that give one, two, three and four summary levels.
class FreeIndexSized : public testing::TestWithParam<std::size_t> {};

TEST_P(FreeIndexSized, FindBelowMatchesASortedSet) {
  const std::size_t count = GetParam();
  FreeIndex index;
  index.Reset(count);
  std::set<std::size_t> model;
  std::mt19937 random(static_cast<unsigned>(count));
  auto check = [&](std::size_t position) {
    // lower_bound gives the first member at or above the position, so the one before it is the
    // largest strictly below. With 3 and 9 set, a search below 9 gives 3, and one below 3 gives
    // none.
    auto below = model.lower_bound(position);
    const std::size_t expected = below == model.begin() ? FreeIndex::kNone : *std::prev(below);
    ASSERT_EQ(index.FindBelow(position), expected) << "below " << position;
  };
  for (int step = 0; step < 4000; ++step) {
    const std::size_t position = random() % count;
    // Two steps in three set a position, so the index tends to fill up.
    if (random() % 3 != 0) {
      index.Set(position);
      model.insert(position);
    } else {
      index.Clear(position);
      model.erase(position);
    }
    ASSERT_EQ(index.Test(position), model.count(position) == 1);
    check(random() % count);
    // Checks that the position just changed is itself left out.
    check(position);
    // One past the last position is a valid bound and covers the whole index.
    check(count);
  }
  for (std::size_t position : std::vector<std::size_t>(model.begin(), model.end())) index.Clear(position);
  EXPECT_EQ(index.FindBelow(count), FreeIndex::kNone);
}

TEST_P(FreeIndexSized, MaxTreeFindsTheFirstLeafThatHoldsAValue) {
  const std::size_t leaves = GetParam();
  MaxTree tree;
  tree.Reset(leaves);
  std::vector<std::uint32_t> model(leaves, 0);
  std::mt19937 random(static_cast<unsigned>(leaves) + 1);
  for (int step = 0; step < 4000; ++step) {
    // Mostly small values, now and then a large one, and drops back to zero.
    const std::size_t leaf = random() % leaves;
    const std::uint32_t value = random() % 4 == 0 ? 0 : random() % 8 == 0 ? random() % 100000 : random() % 300;
    tree.Set(leaf, value);
    model[leaf] = value;
    // Stored values stay below 100000, so the last wanted value must find nothing, while 99999
    // fits only the largest possible leaf.
    for (std::uint32_t wanted : {1u, 64u, 200u, 5000u, 99999u, 100000u}) {
      std::size_t expected = MaxTree::kNone;
      for (std::size_t i = 0; i < leaves; ++i)
        if (model[i] >= wanted) {
          expected = i;
          break;
        }
      ASSERT_EQ(tree.FindFirst(wanted), expected) << "step " << step << " wanted " << wanted;
      // The starting leaf itself counts as a candidate.
      const std::size_t from = random() % leaves;
      std::size_t expectedFrom = MaxTree::kNone;
      for (std::size_t i = from; i < leaves; ++i)
        if (model[i] >= wanted) {
          expectedFrom = i;
          break;
        }
      ASSERT_EQ(tree.FindFirstFrom(from, wanted), expectedFrom) << "step " << step << " from " << from;
    }
  }
}

// Includes a single entry, exact powers of two and sizes that leave the last group partly filled.
INSTANTIATE_TEST_SUITE_P(Sizes, FreeIndexSized, testing::Values(1u, 16u, 50u, 64u, 256u, 1000u, 4096u, 5000u, 70000u),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                           return "Of" + std::to_string(info.param);
                         });

}  // namespace
