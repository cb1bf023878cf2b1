/*
 * Checks the order of steps in an environment's frame and the way a killed entity leaves it. A
 * kill moves the entity to the kill list; the DeleteKilled step of the tick then runs its deleted
 * hook, destroys it and reports its id to the environment. The recording environment logs its
 * steps into the same log as the entities, so the tests can compare how the two interleave.
 */
#include "engine/k2d/env.h"

#include <gtest/gtest.h>

#include "recording_entity.h"

namespace {

using K2dTest::Log;
using K2dTest::RecordingEntity;
using K2dTest::RecordingEnv;

// The tick ends with CountFrame, and the last three steps belong to the draw. DeleteKilled follows
// both the entity update and the culling, so entities killed in either are gone before the layers
// are updated.
TEST(EnvTest, TickAndDrawRunTheirHooksInOrder) {
  Log log;
  RecordingEnv env(&log);
  env.Tick();
  env.Draw();
  EXPECT_EQ(log, (Log{"UpdateSpawning", "UpdateEntities", "UpdateCamera", "UpdateSpawnZones", "UpdateCullZones",
                      "CullEntities", "DeleteKilled", "ApplyCameraShake", "UpdateLayers", "CountFrame", "DrawLayers",
                      "DrawEntities", "EndDraw"}));
  EXPECT_EQ(env.GetFrameCounter(), 1u);
}

TEST(EnvTest, AnEmptyEnvironmentOnlyCountsAndTheCounterWraps) {
  RecordingEnv env(nullptr);
  // The counter is 32 bits wide and unsigned, so one more tick takes it from the largest value to
  // 0.
  env.SetFrameCounter(0xFFFFFFFFu);
  env.Tick();
  EXPECT_EQ(env.GetFrameCounter(), 0u);
  EXPECT_TRUE(env.GetKillList().IsEmpty());
}

// Entities a (id 11), b (id 12) and c (id 13) on a list that the entity update ticks;
// each case arranges kills and gives the log of two environment ticks (the hooks
// that only log their names are left out).
struct KillCase {
  const char* name;
  // Called once before the first tick, to install the hooks that do the killing.
  std::function<void(RecordingEntity& a, RecordingEntity& b, RecordingEntity& c)> arrange;
  Log expected;
};

class EnvKillTest : public ::testing::TestWithParam<KillCase> {};

TEST_P(EnvKillTest, DeletesKilledEntitiesAtTheKillStep) {
  Log log;
  RecordingEnv env(&log);
  K2d::EntityList list;
  // The ids differ from the names because OnEntityDeleted logs the id: 11 stands for a, 12 for b
  // and 13 for c.
  auto* a = new RecordingEntity(&env, &log, "a", 11);
  auto* b = new RecordingEntity(&env, &log, "b", 12);
  auto* c = new RecordingEntity(&env, &log, "c", 13);
  for (auto* e : {a, b, c}) list.Add(e);
  GetParam().arrange(*a, *b, *c);
  int tick = 0;
  // Calls just the tick hooks and not the entities' own Tick, so no state lines get into the log.
  // The walker keeps its place when a hook kills the current entity or the one after it.
  env.onUpdateEntities = [&] {
    log.push_back("tick " + std::to_string(++tick));
    K2d::EntityList::Walker walk(list);
    while (K2d::Entity* e = walk.Next()) {
      auto* pRecording = static_cast<RecordingEntity*>(e);
      if (pRecording->onTick) pRecording->onTick(*pRecording);
    }
  };
  env.Tick();
  env.Tick();
  Log kept;
  for (const std::string& line : log) {
    // A dot marks a line logged by an entity. ApplyCameraShake is kept as the step right after
    // DeleteKilled, so it shows where the deletions of a tick end.
    if (line.starts_with("tick") || line.find('.') != std::string::npos || line.starts_with("OnEntityDeleted") ||
        line == "DeleteKilled" || line == "ApplyCameraShake") {
      kept.push_back(line);
    }
  }
  EXPECT_EQ(kept, GetParam().expected);
  // An entity still on the list must name that list as its owner, not the kill list.
  for (K2d::Entity* e = list.GetFirst(); e; e = e->GetNext()) EXPECT_NE(e->GetEntityList(), &env.GetKillList());
}

// The rows differ in when a kill falls relative to the deletion walk. An entity added while others
// still wait is deleted in the same step; one added while the last is being deleted stays until
// the next tick. A second kill of the same entity logs again but does not queue it twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnvKillTest,
    ::testing::Values(
        KillCase{"KilledDuringTheEntityUpdate",
                 [](RecordingEntity& a, RecordingEntity&, RecordingEntity&) {
                   a.onTick = [](RecordingEntity& self) {
                     self.onTick = nullptr;
                     self.Kill();
                   };
                 },
                 {"tick 1", "a.killed", "DeleteKilled", "a.deleted", "a.destroyed", "OnEntityDeleted 11",
                  "ApplyCameraShake", "tick 2", "DeleteKilled", "ApplyCameraShake"}},
        KillCase{"KilledTwiceIsDeletedOnce",
                 [](RecordingEntity& a, RecordingEntity& b, RecordingEntity&) {
                   a.onTick = [&b](RecordingEntity& self) {
                     self.onTick = nullptr;
                     b.Kill();
                     b.Kill();
                   };
                 },
                 {"tick 1", "b.killed", "b.killed", "DeleteKilled", "b.deleted", "b.destroyed", "OnEntityDeleted 12",
                  "ApplyCameraShake", "tick 2", "DeleteKilled", "ApplyCameraShake"}},
        KillCase{"KilledByAnotherOnDeletedAheadOfTheWalk",
                 [](RecordingEntity& a, RecordingEntity& b, RecordingEntity& c) {
                   a.onTick = [&b, &c](RecordingEntity& self) {
                     self.onTick = nullptr;
                     self.Kill();
                     b.Kill();
                   };
                   // Entity b is still waiting when c is killed, so c is queued behind it and the
                   // walk reaches both in tick 1.
                   a.onDeleted = [&c](RecordingEntity&) { c.Kill(); };
                 },
                 {"tick 1", "a.killed", "b.killed", "DeleteKilled", "a.deleted", "c.killed", "a.destroyed",
                  "OnEntityDeleted 11", "b.deleted", "b.destroyed", "OnEntityDeleted 12", "c.deleted", "c.destroyed",
                  "OnEntityDeleted 13", "ApplyCameraShake", "tick 2", "DeleteKilled", "ApplyCameraShake"}},
        KillCase{"KilledByTheLastOnesOnDeletedWaitsForTheNextTick",
                 [](RecordingEntity& a, RecordingEntity&, RecordingEntity& c) {
                   a.onTick = [](RecordingEntity& self) {
                     self.onTick = nullptr;
                     self.Kill();
                   };
                   // Here a is the sole entity on the kill list, so the walk is already at its end
                   // when c is added, and c is deleted in tick 2.
                   a.onDeleted = [&c](RecordingEntity&) { c.Kill(); };
                 },
                 {"tick 1", "a.killed", "DeleteKilled", "a.deleted", "c.killed", "a.destroyed", "OnEntityDeleted 11",
                  "ApplyCameraShake", "tick 2", "DeleteKilled", "c.deleted", "c.destroyed", "OnEntityDeleted 13",
                  "ApplyCameraShake"}},
        KillCase{"KilledByAnotherDestructor",
                 [](RecordingEntity& a, RecordingEntity& b, RecordingEntity&) {
                   a.onTick = [&b](RecordingEntity& self) {
                     self.onTick = nullptr;
                     self.Kill();
                     b.Kill();
                   };
                   a.onDestroyed = [&b](RecordingEntity&) { b.Kill(); };
                 },
                 // b is taken off the kill list ahead of the walk and appended again behind it.
                 {"tick 1", "a.killed", "b.killed", "DeleteKilled", "a.deleted", "a.destroyed", "b.killed",
                  "OnEntityDeleted 11", "ApplyCameraShake", "tick 2", "DeleteKilled", "b.deleted", "b.destroyed",
                  "OnEntityDeleted 12", "ApplyCameraShake"}}),
    [](const auto& info) { return info.param.name; });

// The culled hook runs while the entity is still alive and before the kill. Culling deletes
// nothing by itself: the entity is left on the kill list.
TEST(EnvTest, CullEntityCallsOnCulledThenKills) {
  Log log;
  K2d::Env env;
  K2d::EntityList list;
  auto* e = new RecordingEntity(&env, &log, "e");
  list.Add(e);
  EXPECT_TRUE(env.CullEntity(e));
  EXPECT_EQ(log, (Log{"e.culled", "e.killed"}));
  EXPECT_EQ(e->GetEntityList(), &env.GetKillList());
}

TEST(EnvTest, DestructionDeletesTheKillListWithoutTheDeleteHooks) {
  Log log;
  {
    // The inner scope ends the environment while the log still exists.
    RecordingEnv env(&log);
    (new RecordingEntity(&env, &log, "e", 5))->Kill();
    // Drops the line of the kill itself. What follows is the destructor's line alone, with neither
    // the entity's deleted hook nor OnEntityDeleted 5.
    log.clear();
  }
  EXPECT_EQ(log, (Log{"e.destroyed"}));
}

}  // namespace
