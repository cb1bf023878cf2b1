/*
 * Checks one entity at a time: delayed state changes, movement within velocity limits, flags, draw
 * routing, the base collision box and the notice sent on a kill. A requested state is entered at
 * the next tick, where the tick hook, the enter hook and the update log in that order. State and
 * movement are driven by tables in which each row gives the whole expected outcome.
 */
#include "engine/k2d/entity.h"

#include <gtest/gtest.h>

#include "engine/k2d/spawn_point.h"
#include "recording_entity.h"

namespace {

using K2dTest::Log;
using K2dTest::RecordingEntity;

struct StateCase {
  const char* name;
  std::function<void(RecordingEntity&)> request;  // made after the first tick
  std::function<void(RecordingEntity&)> inInit;   // run by the enter hook of the second tick
  Log expectedSecondTick;
  int enteredState;
  // The entering tick counts as 1, so a state that merely stays is at 2 after the second tick.
  std::uint32_t framesInState;
};

class EntityStateTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(EntityStateTest, EntersRequestedStatesAtTheNextTick) {
  Log log;
  RecordingEntity e(nullptr, &log, "e");
  e.Tick();
  EXPECT_EQ(log, (Log{"e.tick", "e.init 1 from 0", "e.update 1"}));
  EXPECT_EQ(e.GetFramesInState(), 1u);
  log.clear();
  GetParam().request(e);
  // Limits the extra request to the first enter hook after this point. The hook is installed after
  // the first tick, so the initial entry into state 1 does not use it up.
  bool once = true;
  e.onInitState = [&](RecordingEntity& self) {
    if (once && GetParam().inInit) GetParam().inInit(self);
    once = false;
  };
  e.Tick();
  EXPECT_EQ(log, GetParam().expectedSecondTick);
  EXPECT_EQ(e.GetEnteredState(), GetParam().enteredState);
  EXPECT_EQ(e.GetFramesInState(), GetParam().framesInState);
  EXPECT_FALSE(e.IsReEnterSet());
}

// In the row with a request inside the hook, the hook of state 5 asks for 7. The update of the
// same tick already runs 7, no init 7 line appears, and the frame count of the new state is 1.
INSTANTIATE_TEST_SUITE_P(
    Requests, EntityStateTest,
    ::testing::Values(
        StateCase{"SameStateStays", [](RecordingEntity& e) { e.SetState(1, false); }, nullptr,
                  {"e.tick", "e.update 1"}, 1, 2},
        StateCase{"SameStateReEntered", [](RecordingEntity& e) { e.SetState(1, true); }, nullptr,
                  {"e.tick", "e.init 1 from 1", "e.update 1"}, 1, 1},
        StateCase{"NewStateSeesTheOldOne", [](RecordingEntity& e) { e.SetState(5, false); }, nullptr,
                  {"e.tick", "e.init 5 from 1", "e.update 5"}, 5, 1},
        StateCase{"LastRequestCounts",
                  [](RecordingEntity& e) {
                    // The second request replaces the first before a tick sees either, so 5 is
                    // never entered and the hook reports 6 from 1.
                    e.SetState(5, false);
                    e.SetState(6, false);
                  },
                  nullptr, {"e.tick", "e.init 6 from 1", "e.update 6"}, 6, 1},
        StateCase{"RequestInsideTheHookIsEnteredWithoutItsHook", [](RecordingEntity& e) { e.SetState(5, false); },
                  [](RecordingEntity& e) { e.SetState(7, false); }, {"e.tick", "e.init 5 from 1", "e.update 7"}, 7, 1},
        StateCase{"PlainRequestKeepsReEnter",
                  [](RecordingEntity& e) {
                    // The form without a second argument leaves the earlier re-enter request
                    // standing, so state 1 is entered again from itself.
                    e.SetState(1, true);
                    e.SetState(1);
                  },
                  nullptr, {"e.tick", "e.init 1 from 1", "e.update 1"}, 1, 1}),
    [](const auto& info) { return info.param.name; });

// A new entity has state 1 requested and 0 entered, so an entry is pending from the start.
// Applying it runs the enter hook without a tick or an update, and a second call finds nothing
// left to do.
TEST(EntityTest, ApplyStateChangeRunsAPendingEntryAtOnce) {
  Log log;
  RecordingEntity e(nullptr, &log, "e");
  e.ApplyStateChange();
  EXPECT_EQ(log, (Log{"e.init 1 from 0"}));
  EXPECT_EQ(e.GetEnteredState(), 1);
  e.ApplyStateChange();
  EXPECT_EQ(log.size(), 1u);
}

TEST(EntityTest, ConstructionDefaults) {
  K2d::Entity e(nullptr);
  EXPECT_EQ(e.GetState(), 1);
  EXPECT_EQ(e.GetEnteredState(), 0);
  EXPECT_EQ(e.GetMaxVelocity(), Vec2Fx::kMax);
  EXPECT_EQ(e.GetMinVelocity(), Vec2Fx::kMin);
  EXPECT_EQ(e.GetScale(), Vec2Fx::kOne);
  EXPECT_EQ(e.GetAlpha(), 31);
  EXPECT_EQ(e.GetFlags(), 0u);
  EXPECT_EQ(e.GetKindBits(), 0u);
  EXPECT_EQ(e.GetEntityList(), nullptr);
  EXPECT_EQ(e.GetDrawEngine(), K2d::kDrawEngineNone);
}

// A row describes motion along x alone, and the length of its velocity list sets the number of
// steps.
struct MoveCase {
  const char* name;
  Fixed velocity, acceleration, minimum, maximum, position;
  std::vector<Fixed> velocities;  // after each tick
  Fixed finalPosition;
};

class EntityMoveTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(EntityMoveTest, StepsVelocityInsideItsLimitsOnly) {
  const MoveCase& c = GetParam();
  K2d::Entity e(nullptr);
  e.GetVelocity().x = c.velocity;
  e.GetAcceleration().x = c.acceleration;
  e.GetMinVelocity().x = c.minimum;
  e.GetMaxVelocity().x = c.maximum;
  e.SetPosition({c.position, 7});
  std::vector<Fixed> seen;
  Fixed before = c.position;
  for (std::size_t i = 0; i < c.velocities.size(); ++i) {
    // Keeps x from just before the latest step, which is what the previous position must hold
    // after the loop.
    before = e.GetX();
    e.Move();
    seen.push_back(e.GetVelocityX());
  }
  EXPECT_EQ(seen, c.velocities);
  EXPECT_EQ(e.GetX(), c.finalPosition);
  EXPECT_EQ(e.GetPreviousPosition().x, before);
  EXPECT_EQ(e.GetY(), 7);  // y had nothing to add
}

constexpr Fixed kMaxFx = 0x7FFFFFFF;
// The literal is unsigned, and the cast turns its bit pattern into the lowest signed 32-bit value.
constexpr Fixed kMinFx = static_cast<Fixed>(0x80000000u);

// The position advances by the velocity after clamping: with acceleration 3 and maximum 4 the
// velocities are 3, 4, 4 and the position ends at 11. A velocity already outside its limits is not
// pulled back, so 5 with limits -2 to 2 stays 5 and gives 15. Velocity stops at the ends of the
// 32-bit range, whereas position wraps: two steps of 0x7FFFFFFF give 0xFFFFFFFE.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntityMoveTest,
    ::testing::Values(MoveCase{"SetOutsideLimitsIsLeftAlone", 5, 1, -2, 2, 0, {5, 5, 5}, 15},
                      MoveCase{"ClampedAtTheMaximum", 0, 3, kMinFx, 4, 0, {3, 4, 4}, 11},
                      MoveCase{"ClampedAtTheMinimum", 0, -3, -4, kMaxFx, 0, {-3, -4, -4}, -11},
                      MoveCase{"NearTheTopDoesNotOverflow", kMaxFx - 16, 256, kMinFx, kMaxFx, 0, {kMaxFx, kMaxFx},
                               static_cast<Fixed>(0xFFFFFFFEu)},
                      MoveCase{"NearTheBottomDoesNotOverflow", kMinFx + 16, -256, kMinFx, kMaxFx, 0, {kMinFx},
                               kMinFx},
                      MoveCase{"PositionWrapsAt32Bits", 1, 0, kMinFx, kMaxFx, kMaxFx, {1}, kMinFx}),
    [](const auto& info) { return info.param.name; });

// Visible, cullable and on-screen test set a bit when they are switched off, so five calls give
// 0x1F. Clearing the x flip and making the entity visible again removes 0x01 and 0x04, leaving
// 0x1A.
TEST(EntityTest, FlagSettersAndDrawFlags) {
  K2d::Entity e(nullptr);
  e.SetFlipX(true);
  e.SetFlipY(true);
  e.SetVisible(false);
  e.SetCullable(false);
  e.SetOnScreenTest(false);
  EXPECT_EQ(e.GetFlags(), 0x1Fu);
  EXPECT_EQ(e.GetDrawFlags(), 0x30u);
  EXPECT_FALSE(e.IsCullable());
  e.SetFlipX(false);
  e.SetVisible(true);
  EXPECT_EQ(e.GetFlags(), 0x1Au);
  EXPECT_EQ(e.GetDrawFlags(), 0x20u);
  // One matching bit of the mask is enough: 0x02 is set here although 0x04 is not.
  EXPECT_TRUE(e.HasFlag(0x02 | 0x04));
  EXPECT_FALSE(e.HasFlag(0x01 | 0x04));
}

TEST(EntityTest, DrawMainAndSubFollowTheDrawEngine) {
  Log log;
  RecordingEntity e(nullptr, &log, "e");
  for (int engine : {K2d::kDrawEngineNone, K2d::kDrawEngineMain, K2d::kDrawEngineSub, K2d::kDrawEngineBoth}) {
    e.drawEngine = engine;
    e.DrawMain({});
    // The marks split the log by call: a draw before the single bar came from DrawMain, one
    // between the single and the double bar from DrawSub.
    log.push_back("|");
    e.DrawSub({});
    log.push_back("||");
  }
  EXPECT_EQ(log, (Log{"|", "||", "e.draw", "|", "||", "|", "e.draw", "||", "e.draw", "|", "e.draw", "||"}));
  K2d::Entity plain(nullptr);
  plain.DrawMain({});  // the base draws nothing and must not crash
}

TEST(EntityTest, BaseBoxIsEmptyAndTouchingBoxesOverlap) {
  K2d::Entity e(nullptr);
  // The position is far from zero to show that the base box does not follow the entity. Setting x
  // to 5 in the loop shows that the call overwrites what the box held, whatever the id.
  e.SetPosition({100 * kFxOne, 100 * kFxOne});
  for (int id : {0, 1, 2, 7}) {
    K2d::CollisionBox box;
    box.x = 5;
    e.GetCollisionBox(box, id);
    EXPECT_EQ(box, K2d::CollisionBox());
  }
  K2d::CollisionBox touching;
  touching.x = 0;
  touching.left = 0;
  touching.right = 10;
  EXPECT_TRUE(e.TestCollision(0, touching));  // the empty box at 0 touches the left edge
  touching.x = 1;
  EXPECT_FALSE(e.TestCollision(0, touching));
  touching.x = 0;
  EXPECT_TRUE(e.TestRotatedCollision(0, touching));
}

class CountingPoint : public K2d::SpawnPoint {
 public:
  CountingPoint() : K2d::SpawnPoint(0, 0) {}
  void Spawn() override {}
  void OnEntityKilled() override { ++killed; }
  int killed = 0;
};

// The second kill comes after the detachment, so the count stays at 1. Detaching also matters for
// the end of the test: the point is destroyed before the environment, which then deletes the
// entity from its kill list.
TEST(EntityTest, KillTellsTheSpawnPointUnlessDetached) {
  K2d::Env env;
  CountingPoint point;
  auto* pEntity = new K2d::Entity(&env);
  pEntity->SetSpawnPoint(&point);
  pEntity->Kill();
  EXPECT_EQ(point.killed, 1);
  EXPECT_EQ(pEntity->GetEntityList(), &env.GetKillList());
  pEntity->SetSpawnPoint(nullptr);
  pEntity->Kill();
  EXPECT_EQ(point.killed, 1);
}

}  // namespace
