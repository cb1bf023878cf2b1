/*
 * Checks which enemies may attack at the same moment: a scripted table drives a fresh limiter call
 * by call, and separate tests cover running out of identifiers, Reset, the lifetime of the
 * instance and fatal arguments. An enemy first draws an identifier with AllocId and then passes it
 * to Request, which answers true when the enemy is blocked. A group starts with one slot; its
 * holder keeps it through later requests, and FreeId, a lower limit or Reset can take it away. The
 * steps of one script share a limiter, so their order is part of what is tested.
 */
#include "actors/attack_slot_limiter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/death.h"

namespace {

constexpr std::uint8_t kBats = AttackSlotLimiter::kGroupBat;
constexpr std::uint8_t kRats = AttackSlotLimiter::kGroupRat;

// One step of a scripted frame: a call and the answer it must give.
struct Step {
  enum Kind { kRequest, kFree, kEnable, kDisable, kLimit } kind;
  std::uint8_t group;
  std::uint16_t id;  // the limit for kLimit
  bool blocked;      // for kRequest
};

struct LimiterCase {
  const char* name;
  std::vector<Step> steps;
};

// GoogleTest prints a parameter through this operator; without it a failing case would be shown as
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const LimiterCase& c) { return out << c.name; }

class LimiterTable : public ::testing::TestWithParam<LimiterCase> {};

TEST_P(LimiterTable, AnswersInOrder) {
  AttackSlotLimiter limiter;
  // Two enemies of each kind, identifiers 1 and 2.
  for (std::uint8_t group : {kBats, kRats}) {
    // The scripts use identifiers 1 and 2 directly, so the test stops here if AllocId does not
    // hand them out in rising order from 1.
    ASSERT_EQ(limiter.AllocId(group), 1);
    ASSERT_EQ(limiter.AllocId(group), 2);
  }
  int index = 0;
  for (const Step& step : GetParam().steps) {
    switch (step.kind) {
      case Step::kRequest:
        EXPECT_EQ(limiter.Request(step.group, step.id), step.blocked) << "step " << index;
        break;
      case Step::kFree:
        limiter.FreeId(step.group, step.id);
        break;
      case Step::kEnable:
        limiter.SetEnabled(true);
        break;
      case Step::kDisable:
        limiter.SetEnabled(false);
        break;
      case Step::kLimit:
        // SetLimit takes the limit first and the group second, the reverse of Request and FreeId.
        // The limit travels in the step's id field and is narrowed to a byte.
        limiter.SetLimit(static_cast<std::uint8_t>(step.id), step.group);
        break;
    }
    // Steps of every kind are counted, so the number in a failure message is the zero-based
    // position in the case's list.
    ++index;
  }
}

// A granted request is written as false, because the flag is the expected answer of Request and
// true there means refused.
constexpr Step Ask(std::uint8_t group, std::uint16_t id, bool blocked) { return {Step::kRequest, group, id, blocked}; }

// Two cases show what happens to held slots. Switching off refuses even the holder but keeps its
// slot: after switching on, bat 2 is still refused and bat 1 is granted. With limit 2 both bats
// hold a slot; lowering it to 1 drops bat 2, while bat 1 in the first slot stays.
INSTANTIATE_TEST_SUITE_P(
    Limiter, LimiterTable,
    ::testing::Values(
        LimiterCase{"FirstInListOrderHoldsTheOneSlot",
                    {Ask(kBats, 1, false),
                     Ask(kBats, 2, true),
                     Ask(kBats, 1, false),
                     Ask(kBats, 2, true),
                     {Step::kFree, kBats, 1, false},
                     Ask(kBats, 2, false),
                     Ask(kBats, 1, true)}},
        LimiterCase{
            "HolderAskingAgainTakesNoSecondSlot",
            {Ask(kBats, 1, false), Ask(kBats, 1, false), {Step::kLimit, kBats, 2, false}, Ask(kBats, 2, false)}},
        LimiterCase{"GroupsHaveTheirOwnSlots", {Ask(kBats, 1, false), Ask(kRats, 1, false), Ask(kRats, 2, true)}},
        LimiterCase{"OffBlocksHoldersAndOnRegrantsThemAtOnce",
                    {Ask(kBats, 1, false),
                     {Step::kDisable, 0, 0, false},
                     Ask(kBats, 1, true),
                     Ask(kBats, 2, true),
                     Ask(kRats, 1, true),
                     {Step::kEnable, 0, 0, false},
                     Ask(kBats, 2, true),
                     Ask(kBats, 1, false)}},
        LimiterCase{"IdentifierZeroIsAlwaysBlocked", {Ask(kBats, 0, true), Ask(kBats, 1, false), Ask(kBats, 0, true)}},
        LimiterCase{"FreeingAnIdentifierWithoutASlotKeepsTheHolder",
                    {Ask(kBats, 1, false), {Step::kFree, kBats, 2, false}, Ask(kBats, 2, true), Ask(kBats, 1, false)}},
        LimiterCase{"TheSameLimitTwiceChangesNothing",
                    {Ask(kBats, 1, false), {Step::kLimit, kBats, 1, false}, Ask(kBats, 2, true), Ask(kBats, 1, false)}},
        LimiterCase{"ALowerLimitFreesTheSlotsPastIt",
                    {{Step::kLimit, kBats, 2, false},
                     Ask(kBats, 1, false),
                     Ask(kBats, 2, false),
                     {Step::kLimit, kBats, 1, false},
                     Ask(kBats, 2, true),
                     Ask(kBats, 1, false)}}),
    [](const ::testing::TestParamInfo<LimiterCase>& info) { return std::string(info.param.name); });

// Identifiers run from 1 to 19 in each group. The draw after that gives kNoId, which Request
// accepts as an argument and answers with blocked, so the caller needs no check of its own.
TEST(AttackSlotLimiter, TwentiethEnemyGetsNoIdentifierAndNeverAttacks) {
  AttackSlotLimiter limiter;
  for (std::uint16_t expected = 1; expected <= 19; ++expected) EXPECT_EQ(limiter.AllocId(kRats), expected);
  const std::uint16_t twentieth = limiter.AllocId(kRats);
  EXPECT_EQ(twentieth, AttackSlotLimiter::kNoId);
  EXPECT_TRUE(limiter.Request(kRats, twentieth));
  // A freed identifier is the next one drawn.
  limiter.FreeId(kRats, 7);
  // With the other 18 still in use, 7 is the only identifier left, and the draw after it fails
  // again.
  EXPECT_EQ(limiter.AllocId(kRats), 7);
  EXPECT_EQ(limiter.AllocId(kRats), AttackSlotLimiter::kNoId);
}

// Each value is moved off its starting state first: limit 3, slot 0 held by identifier 1, and the
// switch off. Otherwise the checks after Reset would prove nothing.
TEST(AttackSlotLimiter, ResetFreesEverySlotAndIdentifier) {
  AttackSlotLimiter limiter;
  limiter.AllocId(kBats);
  limiter.SetLimit(3, kBats);
  ASSERT_FALSE(limiter.Request(kBats, 1));
  limiter.SetEnabled(false);
  limiter.Reset();
  EXPECT_EQ(limiter.GetLimit(kBats), 1);
  // Holder 0 means the slot is empty, which is why 0 can't serve as an enemy's identifier.
  EXPECT_EQ(limiter.GetSlotHolder(kBats, 0), 0);
  EXPECT_EQ(limiter.AllocId(kBats), 1);
  // Reset leaves the switch alone; only the constructor turns it on.
  EXPECT_FALSE(limiter.IsEnabled());
}

// The constructor registers the limiter as the instance and the destructor clears it, so the first
// check also needs every earlier test to have destroyed its own.
TEST(AttackSlotLimiter, TheInstanceLivesWithTheLimiter) {
  EXPECT_EQ(AttackSlotLimiter::GetInstance(), nullptr);
  {
    AttackSlotLimiter limiter;
    EXPECT_EQ(&AttackSlotLimiter::Get(), &limiter);
    EXPECT_TRUE(limiter.IsEnabled());
  }
  EXPECT_EQ(AttackSlotLimiter::GetInstance(), nullptr);
}

TEST(AttackSlotLimiterDeathTest, UseAfterTheWorldDeletedItIsFatal) {
  { AttackSlotLimiter limiter; }
  EXPECT_DEATH(AttackSlotLimiter::Get(), TestSupport::Literal("no limiter lives"));
}

// The calls are plain function pointers, so the lambdas in the table can't capture anything; kBats
// is usable there because it is a namespace constant.
struct BadCall {
  const char* name;
  void (*call)(AttackSlotLimiter&);
  const char* text;
};

std::ostream& operator<<(std::ostream& out, const BadCall& c) { return out << c.name; }

class LimiterBadCallDeathTest : public ::testing::TestWithParam<BadCall> {};

// EXPECT_DEATH runs the call in a child process, so the limiter of this process is untouched by
// the fatal exit.
TEST_P(LimiterBadCallDeathTest, NamesTheCall) {
  AttackSlotLimiter limiter;
  EXPECT_DEATH(GetParam().call(limiter), TestSupport::Literal(GetParam().text));
}

// Most values sit one past the last valid one: group 12, identifier 20, limit 21. Identifier 300
// does not fit in a byte, so its message also shows that it is checked before any narrowing, which
// would turn it into 44.
INSTANTIATE_TEST_SUITE_P(Limiter, LimiterBadCallDeathTest,
                         ::testing::Values(BadCall{"RequestGroup12", [](AttackSlotLimiter& l) { l.Request(12, 1); },
                                                   "AttackSlotLimiter::Request: group 12 past 11"},
                                           BadCall{"RequestId20", [](AttackSlotLimiter& l) { l.Request(kBats, 20); },
                                                   "AttackSlotLimiter::Request: identifier 20 past 19"},
                                           BadCall{"FreeIdGroup255", [](AttackSlotLimiter& l) { l.FreeId(255, 1); },
                                                   "AttackSlotLimiter::FreeId: group 255 past 11"},
                                           BadCall{"FreeIdId300", [](AttackSlotLimiter& l) { l.FreeId(kBats, 300); },
                                                   "AttackSlotLimiter::FreeId: identifier 300 past 19"},
                                           BadCall{"AllocIdGroup12", [](AttackSlotLimiter& l) { l.AllocId(12); },
                                                   "AttackSlotLimiter::AllocId: group 12 past 11"},
                                           BadCall{"SetLimitGroup12", [](AttackSlotLimiter& l) { l.SetLimit(1, 12); },
                                                   "AttackSlotLimiter::SetLimit: group 12 past 11"},
                                           BadCall{"SetLimit21", [](AttackSlotLimiter& l) { l.SetLimit(21, kBats); },
                                                   "AttackSlotLimiter::SetLimit: limit 21 past 20"}),
                         [](const ::testing::TestParamInfo<BadCall>& info) { return std::string(info.param.name); });

}  // namespace
