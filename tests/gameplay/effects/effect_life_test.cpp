/*
 * Checks when a reference-counted effect is deleted and how its list copes. A new effect joins the
 * list with no references; while it is alive, CheckAlive makes it hold one reference to itself,
 * and an EffectRef adds one for an outside holder. Dropping the last reference deletes the effect
 * and unlinks it. The tests drive this through a scripted effect that writes its calls and its
 * deletion to a log, because a deleted effect can no longer be asked. The closing tests cover the
 * countdown timer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/effects/effect.h"
#include "gameplay/effects/effect_list.h"
#include "gameplay/effects/effect_ref.h"
#include "gameplay/effects/seconds_timer.h"
#include "support/death.h"

namespace {

// An effect whose liveness the test sets; it reports its own deletion.
class TestEffect : public Effect {
 public:
  TestEffect(EffectList* pList, std::vector<std::string>* pLog, std::string name)
      : Effect(pList), m_pLog(pLog), m_name(std::move(name)) {}
  ~TestEffect() override { m_pLog->push_back("deleted " + m_name); }

  // The callback runs first, so it can release another effect before this one ends, and
  // endsOnUpdate wins over startsOnUpdate. CheckAlive has to come last: it can drop the final
  // reference and delete this object.
  void Update() override {
    m_pLog->push_back("update " + m_name);
    if (onUpdate) onUpdate(*this);
    alive = alive || startsOnUpdate;
    if (endsOnUpdate) alive = false;
    CheckAlive();
  }
  void Draw(const Vec2Fx&) override { m_pLog->push_back("draw " + m_name); }
  void Stop() override {
    m_pLog->push_back("stop " + m_name);
    // Cleared before UpdateAlive, which may delete the effect.
    alive = false;
    UpdateAlive(false);
  }
  bool IsAlive() const override { return alive; }

  bool alive = false;
  bool startsOnUpdate = false;
  bool endsOnUpdate = false;
  std::function<void(TestEffect&)> onUpdate;

 private:
  std::vector<std::string>* m_pLog;
  std::string m_name;
};

class EffectLifeTest : public ::testing::Test {
 protected:
  TestEffect* Make(const std::string& name) { return new TestEffect(&list, &log, name); }
  bool Deleted(const std::string& name) const {
    return std::find(log.begin(), log.end(), "deleted " + name) != log.end();
  }
  // Declared before the list so that it is destroyed after it: effects the list deletes at its end
  // still write here.
  std::vector<std::string> log;
  EffectList list;
};

TEST_F(EffectLifeTest, HoldsItselfWhileAliveAndDeletesItselfWhenDone) {
  TestEffect* e = Make("a");
  EXPECT_EQ(e->GetRefCount(), 0u);
  EXPECT_EQ(list.GetCount(), 1u);
  e->startsOnUpdate = true;
  list.UpdateEffects();
  EXPECT_EQ(e->GetRefCount(), 1u);
  EXPECT_TRUE(e->IsAliveFlagSet());
  // Staying alive must not take a second reference, or the effect could never reach zero on its
  // own.
  list.UpdateEffects();
  EXPECT_EQ(e->GetRefCount(), 1u);
  e->endsOnUpdate = true;
  list.UpdateEffects();
  // The pointer dangles from here on, so only the log and the list are asked.
  EXPECT_TRUE(Deleted("a"));
  EXPECT_EQ(list.GetCount(), 0u);
  EXPECT_EQ(list.GetFirst(), nullptr);
}

TEST_F(EffectLifeTest, HeldEffectOutlivesItsOwnLifeUntilTheHolderLetsGo) {
  TestEffect* e = Make("a");
  EffectRef ref;
  ref.Assign(e);
  EXPECT_EQ(e->GetRefCount(), 1u);
  e->startsOnUpdate = true;
  list.UpdateEffects();
  // One reference belongs to ref, the other to the live effect itself.
  EXPECT_EQ(e->GetRefCount(), 2u);
  e->endsOnUpdate = true;
  list.UpdateEffects();
  EXPECT_FALSE(Deleted("a"));
  EXPECT_EQ(e->GetRefCount(), 1u);
  ref.Release();
  EXPECT_TRUE(Deleted("a"));
  EXPECT_EQ(list.GetCount(), 0u);
}

TEST_F(EffectLifeTest, ReleasingTheLastHolderOfANeverAliveEffectDeletesAndUnlinksIt) {
  TestEffect* first = Make("first");
  TestEffect* held = Make("held");
  TestEffect* last = Make("last");
  {
    EffectRef ref;
    ref.Assign(held);
    // For an effect that is not alive, an update neither takes nor drops a reference, so first and
    // last stay listed with a count of zero.
    list.UpdateEffects();
    EXPECT_FALSE(Deleted("held"));
  }
  EXPECT_TRUE(Deleted("held"));
  EXPECT_EQ(list.GetCount(), 2u);
  EXPECT_EQ(first->GetNext(), last);
  EXPECT_EQ(last->GetPrevious(), first);
}

TEST_F(EffectLifeTest, ReassigningMovesTheHoldToTheNewEffect) {
  TestEffect* a = Make("a");
  TestEffect* b = Make("b");
  EffectRef ref;
  ref.Assign(a);
  ref.Assign(b);
  EXPECT_TRUE(Deleted("a"));
  EXPECT_EQ(b->GetRefCount(), 1u);
  EXPECT_EQ(ref.Get(), b);
  ref.Assign(b);  // the same effect again keeps it
  EXPECT_FALSE(Deleted("b"));
  EXPECT_EQ(b->GetRefCount(), 1u);
}

// Effects ending themselves, or another one, mid-walk: every survivor is updated
// once, in list order.
struct WalkCase {
  const char* name;
  int endingIndex;   // which effect ends during its own update (-1: none)
  int releasedIndex; // which effect's update releases the held effect "held"
  std::vector<std::string> updates;
};

class EffectWalkTest : public EffectLifeTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(EffectWalkTest, SurvivesDeletionDuringTheUpdate) {
  const WalkCase& c = GetParam();
  std::vector<TestEffect*> effects;
  for (const char* n : {"e0", "e1", "e2"}) {
    effects.push_back(Make(n));
    effects.back()->alive = true;
    // Takes the self-hold before the walk, so that ending during the update really drops a last
    // reference.
    effects.back()->CheckAlive();
  }
  TestEffect* held = Make("held");
  EffectRef ref;
  ref.Assign(held);
  if (c.endingIndex >= 0) effects[c.endingIndex]->endsOnUpdate = true;
  if (c.releasedIndex >= 0) effects[c.releasedIndex]->onUpdate = [&](TestEffect&) { ref.Release(); };
  log.clear();
  list.UpdateEffects();
  std::vector<std::string> updates;
  for (const auto& line : log) {
    // The prefix is seven characters long, so "update e0" yields "e0"; draw, stop and deletion
    // entries are left out.
    if (line.rfind("update ", 0) == 0) updates.push_back(line.substr(7));
  }
  EXPECT_EQ(updates, c.updates);
  // Ends the effects that still hold themselves while the log their destructors write to exists.
  list.StopEffects();
}

// In the last case the callback of e2 deletes held, the next in the list, and then e2 deletes
// itself. The walk loses its current and its following effect in one step, so held must be missing
// from the updates.
INSTANTIATE_TEST_SUITE_P(Cases, EffectWalkTest,
                         ::testing::Values(WalkCase{"FirstEndsItself", 0, -1, {"e0", "e1", "e2", "held"}},
                                           WalkCase{"MiddleEndsItself", 1, -1, {"e0", "e1", "e2", "held"}},
                                           WalkCase{"LastLiveEndsItself", 2, -1, {"e0", "e1", "e2", "held"}},
                                           WalkCase{"OneReleasesTheNextDeleted", 2, 2, {"e0", "e1", "e2"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectLifeTest, StopReleasesTheSelfHoldAndTheListStopsEveryEffect) {
  TestEffect* a = Make("a");
  a->alive = true;
  a->CheckAlive();
  TestEffect* b = Make("b");
  EffectRef ref;
  ref.Assign(b);
  // Effect b never became alive, so stopping it must not drop a reference: the only one it has
  // belongs to ref.
  list.StopEffects();
  EXPECT_TRUE(Deleted("a"));
  EXPECT_FALSE(Deleted("b"));  // still held
  EXPECT_EQ(list.GetCount(), 1u);
}

TEST(EffectListTest, EffectsNeitherAliveNorHeldGoWithTheList) {
  std::vector<std::string> log;
  {
    EffectList list;
    new TestEffect(&list, &log, "idle");
    list.UpdateEffects();
  }
  EXPECT_EQ(log.back(), "deleted idle");
}

TEST(EffectListTest, HeldEffectOutlivingItsListNoLongerReachesIt) {
  std::vector<std::string> log;
  EffectRef ref;
  {
    EffectList list;
    ref.Assign(new TestEffect(&list, &log, "a"));
  }
  ASSERT_NE(ref.Get(), nullptr);
  // The list clears this pointer when it ends, so the later release deletes the effect without
  // unlinking it from a destroyed list.
  EXPECT_EQ(ref.Get()->GetList(), nullptr);
  ref.Release();
  EXPECT_EQ(log.back(), "deleted a");
}

TEST(EffectDeathTest, DeletingAHeldEffectIsFatal) {
  EXPECT_DEATH(
      {
        std::vector<std::string> log;
        auto* e = new TestEffect(nullptr, &log, "a");
        e->AddRef();
        delete e;
      },
      TestSupport::Literal("Assert( m_refCount == 0 )") + ".*" +
          TestSupport::Literal("Effect deallocated with remaining references."));
}

// A tick takes 68 of 4096 units, slightly less than a sixtieth. After 60 ticks 4096 - 4080 = 16
// units remain, so the timer needs one more tick, which stops at zero and does not go negative.
TEST(SecondsTimerTest, OneSecondRunsOutOnTheSixtyFirstTick) {
  SecondsTimer timer(kFxOne);
  for (int i = 0; i < 60; ++i) timer.Tick();
  EXPECT_TRUE(timer.IsRunning());
  EXPECT_EQ(timer.Get(), kFxOne - 60 * 68);
  timer.Tick();
  EXPECT_FALSE(timer.IsRunning());
  EXPECT_EQ(timer.Get(), 0);
  timer.Tick();
  EXPECT_EQ(timer.Get(), 0);
}

// A value of zero or less leaves the stored time as it was, so Set(0) cannot be used to stop a
// running timer.
TEST(SecondsTimerTest, NonPositiveValuesAreNotStored) {
  EXPECT_EQ(SecondsTimer(-5).Get(), 0);
  SecondsTimer timer(100);
  timer.Set(0);
  timer.Set(-1);
  EXPECT_EQ(timer.Get(), 100);
  EXPECT_EQ(timer.Assign(614).Get(), 614);
}

}  // namespace
