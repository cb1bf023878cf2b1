/*
 * Checks the table that turns a state number into its display name, including the indexes outside
 * it. The flow fixture is needed because a negative index consults the flow stack, which the tests
 * leave empty or fill with ResetFlowStack.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "runtime/flow/flow_fixture.h"
#include "runtime/flow/game_flow.h"
#include "support/death.h"

namespace FlowTest {
namespace {

using MarkerNamesTest = FlowFixture;

// Number 6 has a name although the state factory refuses to build it, so a name does not prove
// that a state exists.
TEST_F(MarkerNamesTest, NamesTheNumbersAsTheDebugScreensShowThem) {
  EXPECT_STREQ(GetMarkerName(0), "You are Here");
  EXPECT_STREQ(GetMarkerName(6), "Oriskas Shoppe");
  EXPECT_STREQ(GetMarkerName(10), "Main Gym");
  EXPECT_STREQ(GetMarkerName(18), "CS1 - Intro");
  EXPECT_STREQ(GetMarkerName(36), "Knight");
  EXPECT_STREQ(GetMarkerName(52), "Dravien");
  EXPECT_STREQ(GetMarkerName(60), "Corrupted Save");
}

// The set drops duplicates, so two equal names would make it smaller than the table.
TEST_F(MarkerNamesTest, EveryNameIsDistinct) {
  std::set<std::string> names;
  for (int i = 0; i < kMarkerCount; ++i) names.insert(GetMarkerName(i));
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kMarkerCount));
}

TEST_F(MarkerNamesTest, NegativeIndexNamesTheDebugScreenWhileTheStackHoldsEntries) {
  // Without these entries the same call is fatal, as the out-of-range test shows.
  Game::ResetFlowStack(3);
  EXPECT_STREQ(GetMarkerName(-1), "You are Here");
}

TEST_F(MarkerNamesTest, OutOfRangeIndexesAreFatal) {
  EXPECT_DEATH(GetMarkerName(kMarkerCount), TestSupport::Literal("flowIndex < MARKER_COUNT"));
  EXPECT_DEATH(GetMarkerName(255), TestSupport::Literal("flowIndex < MARKER_COUNT"));
  EXPECT_DEATH(GetMarkerName(-1), TestSupport::Literal("!LIST_EMPTY(&s_gameflowstack, GameFlowStack)"));
}

}  // namespace
}  // namespace FlowTest
