/*
 * Exercises a linked list that owns its entities: the links after a removal, the asserts against
 * misuse, and walks whose list changes under them. The walk tests fill a list with recording
 * entities, install a hook on one or more of them, start a tick or draw walk and compare the
 * shared log with the expected lines. Entities still on a list are deleted with it and their
 * destructors write to the log, so tests that use a log declare it first.
 */
#include "engine/k2d/entity_list.h"

#include <gtest/gtest.h>

#include <memory>

#include "recording_entity.h"
#include "support/death.h"

namespace {

using K2dTest::Log;
using K2dTest::RecordingEntity;

// Reads the list from both ends, putting each backward step at the front of its vector, so the two
// results match only if the next and previous links agree. A mismatch is recorded as a failure,
// but the forward order is still returned and the caller's comparison runs as well.
std::vector<K2d::Entity*> Chain(const K2d::EntityList& list) {
  std::vector<K2d::Entity*> forward;
  for (K2d::Entity* e = list.GetFirst(); e; e = e->GetNext()) forward.push_back(e);
  std::vector<K2d::Entity*> backward;
  for (K2d::Entity* e = list.GetLast(); e; e = e->GetPrevious()) backward.insert(backward.begin(), e);
  EXPECT_EQ(forward, backward) << "the two directions disagree";
  for (K2d::Entity* e : forward) EXPECT_EQ(e->GetEntityList(), &list);
  return forward;
}

struct RemoveCase {
  const char* name;
  int count;
  int removed;
};

class EntityListRemoveTest : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(EntityListRemoveTest, KeepsTheChainConsistent) {
  Log log;
  K2d::EntityList list;
  std::vector<RecordingEntity*> all;
  for (int i = 0; i < GetParam().count; ++i) {
    all.push_back(new RecordingEntity(nullptr, &log, std::to_string(i)));
    list.Add(all.back());
  }
  RecordingEntity* pRemoved = all[GetParam().removed];
  list.Remove(pRemoved);
  EXPECT_EQ(pRemoved->GetEntityList(), nullptr);
  EXPECT_EQ(pRemoved->GetNext(), nullptr);
  EXPECT_EQ(pRemoved->GetPrevious(), nullptr);
  // The vector keeps insertion order, so erasing the same index gives the expected chain: of three
  // entities with index 1 removed, 0 and 2 remain.
  std::vector<K2d::Entity*> expected(all.begin(), all.end());
  expected.erase(expected.begin() + GetParam().removed);
  EXPECT_EQ(Chain(list), expected);
  EXPECT_EQ(list.IsEmpty(), expected.empty());
  // The list no longer deletes an entity that has left it, so the test has to.
  delete pRemoved;
}

// Only changes both ends and leaves an empty list, Head and Tail change one end each, and Middle
// changes neither.
INSTANTIATE_TEST_SUITE_P(Positions, EntityListRemoveTest,
                         ::testing::Values(RemoveCase{"Only", 1, 0}, RemoveCase{"Head", 3, 0},
                                           RemoveCase{"Middle", 3, 1}, RemoveCase{"Tail", 3, 2}),
                         [](const auto& info) { return info.param.name; });

TEST(EntityListDeathTest, MembershipIsChecked) {
  K2d::EntityList a;
  K2d::EntityList b;
  auto* pEntity = new K2d::Entity(nullptr);
  a.Add(pEntity);
  // EXPECT_DEATH runs its statement in a child process, so here the entity stays on list a and the
  // next check starts from the same state.
  EXPECT_DEATH(b.Add(pEntity), TestSupport::Literal("Assert( ! pEntity->GetEntityList() )"));
  EXPECT_DEATH(b.Remove(pEntity), TestSupport::Literal("Assert( pEntity->GetEntityList() == this )"));
  K2d::Entity loose(nullptr);
  EXPECT_DEATH(a.Remove(&loose), TestSupport::Literal("Assert( pEntity->GetEntityList() == this )"));
}

// Five entities in one list; the entity at `actor` removes the one at `victim`
// (moving it to a second list) during its tick.
struct WalkCase {
  const char* name;
  int actor;
  int victim;
  Log ticks;
};

class EntityListWalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(EntityListWalkTest, SurvivesRemovalOfAnyEntity) {
  Log log;
  K2d::EntityList list;
  K2d::EntityList other;
  std::vector<RecordingEntity*> all;
  for (int i = 0; i < 5; ++i) {
    all.push_back(new RecordingEntity(nullptr, &log, std::to_string(i)));
    list.Add(all.back());
  }
  RecordingEntity* pVictim = all[GetParam().victim];
  // The victim is already on the other list when the actor's hook returns, so its own links no
  // longer lead through the walked list. With actor and victim both 2, the walk must still find 3
  // and 4.
  all[GetParam().actor]->onTick = [&](RecordingEntity&) {
    list.Remove(pVictim);
    other.Add(pVictim);
  };
  list.TickAll();
  Log ticks;
  for (const std::string& line : log) {
    // Ticks also log state lines such as init and update. Cutting the five characters of the
    // suffix turns 3.tick into 3.
    if (line.ends_with(".tick")) ticks.push_back(line.substr(0, line.size() - 5));
  }
  EXPECT_EQ(ticks, GetParam().ticks);
}

// A victim still ahead of the walk loses its tick, while one at or behind the actor has had it,
// which is why Itself and OneBehind expect five. In the last case the entity due next goes away
// with nothing after it, so the walk ends at 3.
INSTANTIATE_TEST_SUITE_P(Cases, EntityListWalkTest,
                         ::testing::Values(WalkCase{"Itself", 2, 2, {"0", "1", "2", "3", "4"}},
                                           WalkCase{"TheNext", 2, 3, {"0", "1", "2", "4"}},
                                           WalkCase{"OneFurtherOn", 1, 3, {"0", "1", "2", "4"}},
                                           WalkCase{"TheLast", 0, 4, {"0", "1", "2", "3"}},
                                           WalkCase{"OneBehind", 3, 1, {"0", "1", "2", "3", "4"}},
                                           WalkCase{"TheLastFromTheOneBefore", 3, 4, {"0", "1", "2", "3"}}),
                         [](const auto& info) { return info.param.name; });

// A projectile that kills the enemy next in its list: the walk neither stops short
// nor walks on into the kill list (run under AddressSanitizer in CI).
TEST(EntityListWalkTest, KillingTheNextEntityGoesOnWithTheOneAfterIt) {
  Log log;
  K2d::Env env;
  K2d::EntityList list;
  auto* pProjectile = new RecordingEntity(&env, &log, "projectile");
  auto* pEnemy = new RecordingEntity(&env, &log, "enemy");
  auto* pLater = new RecordingEntity(&env, &log, "later");
  auto* pAlreadyKilled = new RecordingEntity(&env, &log, "dead");
  for (auto* e : {pProjectile, pEnemy, pLater}) list.Add(e);
  // Gives the kill list a member beforehand, so the enemy joins behind it and the log shows both
  // deleted in the order of their kills.
  pAlreadyKilled->Kill();
  pProjectile->onTick = [&](RecordingEntity&) { pEnemy->Kill(); };
  list.TickAll();
  env.DeleteKilled();
  EXPECT_EQ(log, (Log{"dead.killed", "projectile.tick", "enemy.killed", "projectile.init 1 from 0",
                      "projectile.update 1", "later.tick", "later.init 1 from 0", "later.update 1", "dead.deleted",
                      "dead.destroyed", "enemy.deleted", "enemy.destroyed"}));
  EXPECT_EQ(Chain(list), (std::vector<K2d::Entity*>{pProjectile, pLater}));
}

// Both walks stand on entity 1 when 2 is taken away, so each has to go on to 3 by itself, and the
// inner walk running to its end must not move the outer one.
TEST(EntityListWalkTest, NestedWalksKeepTheirOwnPlace) {
  Log log;
  K2d::EntityList list;
  std::vector<RecordingEntity*> all;
  for (int i = 0; i < 4; ++i) {
    all.push_back(new RecordingEntity(nullptr, &log, std::to_string(i)));
    list.Add(all.back());
  }
  K2d::EntityList graveyard;
  Log inner;
  // While entity 1 draws, an inner walk looks at every entity and takes 2 away.
  all[1]->onDraw = [&](RecordingEntity&) {
    K2d::EntityList::Walker walk(list);
    while (K2d::Entity* e = walk.Next()) {
      inner.push_back(static_cast<RecordingEntity*>(e)->Name());
      if (e == all[1]) {
        list.Remove(all[2]);
        graveyard.Add(all[2]);
      }
    }
  };
  list.DrawAll({});
  EXPECT_EQ(inner, (Log{"0", "1", "3"}));
  EXPECT_EQ(log, (Log{"0.draw", "1.draw", "3.draw"}));
}

// The first entity appends while another is still ahead, so the walk gets to the new one. When
// early appends, the walk has already handed out the last entity and is over, so late stays on the
// list undrawn.
TEST(EntityListWalkTest, AppendedEntitiesAreVisitedUnlessTheWalkHadReachedTheEnd) {
  Log log;
  K2d::EntityList list;
  auto* pFirst = new RecordingEntity(nullptr, &log, "first");
  auto* pLast = new RecordingEntity(nullptr, &log, "last");
  list.Add(pFirst);
  list.Add(pLast);
  auto* pEarly = new RecordingEntity(nullptr, &log, "early");
  auto* pLate = new RecordingEntity(nullptr, &log, "late");
  pFirst->onDraw = [&](RecordingEntity&) { list.Add(pEarly); };
  pEarly->onDraw = [&](RecordingEntity&) { list.Add(pLate); };  // early is last by then
  list.DrawAll({});
  EXPECT_EQ(log, (Log{"first.draw", "last.draw", "early.draw"}));
}

// Each entity is detached before its destructor runs, so a destructor may kill its own entity or
// another one while the list is being deleted. The neighbour moves to the kill list before its
// turn comes, hence it logs a kill but no destruction.
TEST(EntityListTest, DeleteAllLeavesDestructorsNoListToBreak) {
  Log log;
  K2d::Env env;
  auto pList = std::make_unique<K2d::EntityList>();
  auto* pSelfRemover = new RecordingEntity(&env, &log, "remover");
  auto* pSelfKiller = new RecordingEntity(&env, &log, "killer");
  auto* pNeighbourKiller = new RecordingEntity(&env, &log, "neighbourKiller");
  auto* pNeighbour = new RecordingEntity(&env, &log, "neighbour");
  for (auto* e : {pSelfRemover, pSelfKiller, pNeighbourKiller, pNeighbour}) pList->Add(e);
  pSelfRemover->onDestroyed = [&](RecordingEntity& self) {
    EXPECT_EQ(self.GetEntityList(), nullptr);
    if (self.GetEntityList()) self.GetEntityList()->Remove(&self);
  };
  pSelfKiller->onDestroyed = [&](RecordingEntity& self) { self.Kill(); };
  pNeighbourKiller->onDestroyed = [&](RecordingEntity&) { pNeighbour->Kill(); };
  pList.reset();
  EXPECT_EQ(log, (Log{"remover.destroyed", "killer.destroyed", "killer.killed", "neighbourKiller.destroyed",
                      "neighbour.killed"}));
  // The self-killer left nothing behind on the kill list; the neighbour waits there.
  EXPECT_EQ(Chain(env.GetKillList()), (std::vector<K2d::Entity*>{pNeighbour}));
}

}  // namespace
