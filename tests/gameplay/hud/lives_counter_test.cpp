/*
 * Checks that the shared life count resets to three and stays between 0 and 9, whether lives are
 * added, set or taken.
 */
#include "gameplay/hud/lives_counter.h"

#include <gtest/gtest.h>

namespace {

TEST(LivesCounterTest, StartsAtThreeAndStopsAtNine) {
  Lives::Reset();
  EXPECT_EQ(Lives::Get(), 3);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(Lives::AddOne());
  EXPECT_EQ(Lives::Get(), 9);
  EXPECT_FALSE(Lives::AddOne());
  EXPECT_EQ(Lives::Get(), 9);
  Lives::Set(200);
  EXPECT_EQ(Lives::Get(), 9);
  Lives::Set(0);
  Lives::TakeOne();
  EXPECT_EQ(Lives::Get(), 0);
  Lives::Reset();
  EXPECT_EQ(Lives::Get(), 3);
}

}  // namespace
