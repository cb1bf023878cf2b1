// The enemy base: touch, projectile hits, the fade-out removal, bravery points,
// facing and the map probes, on small generated levels with a team of test entities.
#include <gtest/gtest.h>

#include "engine/k2d/camera.h"
#include "gameplay/entities/projectile.h"
#include "gameplay_fixtures.h"

namespace {

using GameplayTest::BoxedEntity;
using GameplayTest::FakeTeam;
using GameplayTest::Level;
using GameplayTest::Px;
using GameplayTest::TestEntity;

// An enemy with fixed boxes that logs the damage of each hit.
class TestEnemy : public BoxedEntity<VeloraEnemy> {
 public:
  using BoxedEntity<VeloraEnemy>::BoxedEntity;
  void OnHit(Fixed damage) override {
    hits.push_back(damage);
    // Passing the hit on keeps the base class's own reaction to it in play; the log only adds to
    // it.
    VeloraEnemy::OnHit(damage);
  }
  std::vector<Fixed> hits;
};

// Counts impacts without calling the base, so a projectile that has hit stays active and can hit
// the next enemy in the same test.
class TestProjectile : public BoxedEntity<Projectile> {
 public:
  using BoxedEntity<Projectile>::BoxedEntity;
  void OnImpact() override { ++impacts; }
  int impacts = 0;
};

// Places the enemy with equal previous and current positions, so it has no movement behind it, and
// adds it to the environment's enemy list. The default type 5 takes the ordinary touch path,
// unlike type 62 in the touch cases. Callers do not delete the result.
TestEnemy* AddEnemy(Level& level, int x, int y, std::uint32_t type = 5) {
  auto* enemy = new TestEnemy(&level.env, nullptr);
  enemy->SetId(type);
  enemy->Place(x, y);
  level.env.GetEnemyList().Add(enemy);
  return enemy;
}

TEST(VeloraEnemy, ConstructorDefaults) {
  Level level;
  TestEnemy enemy(&level.env, nullptr);
  EXPECT_EQ(enemy.GetSolidCategoryMask(), 2u);
  // Damage is fixed point, so 10 points are Px(10), the same scale as positions.
  EXPECT_EQ(enemy.GetContactDamage(), Px(10));
  EXPECT_EQ(enemy.GetRemovalCountdown(), 60);
  EXPECT_TRUE(enemy.IsVulnerable());
  EXPECT_FALSE(enemy.HasTouchedPlayer());
}

// One touch situation and its result. A touch can be registered without damage, so `touched` and
// `damagedCharacter` are separate; `damageType` is checked only when someone is hurt.
struct TouchCase {
  const char* name;
  std::uint32_t enemyType;
  bool girlCombat;
  bool catOut;
  bool girlTouches;
  bool touched;
  int damagedCharacter;  // 0 none, 1 girl, 2 cat
  std::uint32_t damageType;
};

class Touch : public testing::TestWithParam<TouchCase> {};

TEST_P(Touch, HurtsTheCharacterItTouches) {
  const TouchCase& c = GetParam();
  Level level;
  FakeTeam team;
  TestEntity girl(&level.env, nullptr);
  TestEntity cat(&level.env, nullptr);
  girl.Place(c.girlTouches ? 50 : 150, 50);
  // The cat at x 52 always overlaps the enemy at x 50, since both bodies are 8 px wide (48..56
  // against 46..54). Whether it counts therefore depends only on the team's flags. The girl at x
  // 150 is well out of reach.
  cat.Place(52, 50);
  team.girl = &girl;
  team.cat = &cat;
  team.catOut = c.catOut;
  team.girlCombat = c.girlCombat;
  TestEnemy* enemy = AddEnemy(level, 50, 50, c.enemyType);
  EXPECT_EQ(enemy->TestTouchPlayer(), c.touched);
  EXPECT_EQ(enemy->HasTouchedPlayer(), c.touched);
  if (c.damagedCharacter == 0) {
    EXPECT_TRUE(team.damage.empty());
  } else {
    ASSERT_EQ(team.damage.size(), 1u);
    EXPECT_EQ(team.damage[0].character, c.damagedCharacter == 1 ? &girl : &cat);
    EXPECT_EQ(team.damage[0].amount, Px(10));
    EXPECT_EQ(team.damage[0].type, c.damageType);
  }
}

// The girl is the one tested while her combat is on, even if the cat is out and touching. With her
// combat off, only a cat that is out counts. Damage to the girl carries the enemy's type, damage
// to the cat carries 0, and type 62 spares the girl but not the cat.
INSTANTIATE_TEST_SUITE_P(
    Characters, Touch,
    testing::Values(TouchCase{"GirlTakesTheContactDamage", 5, true, false, true, true, 1, 5},
                    TouchCase{"PegOnlyMarksTheTouch", 62, true, false, true, true, 0, 0},
                    TouchCase{"GirlOutOfReach", 5, true, true, false, false, 0, 0},
                    TouchCase{"CombatOffOnlyTheCatCounts", 5, false, true, true, true, 2, 0},
                    TouchCase{"CatTouchingThePegIsHurt", 62, false, true, true, true, 2, 0},
                    TouchCase{"CombatOffNoCat", 5, false, false, true, false, 0, 0}),
    [](const testing::TestParamInfo<TouchCase>& info) { return std::string(info.param.name); });

// A FakeTeam registers itself as the team link when constructed and clears the link when
// destroyed. None is built here, so the queries run with no team at all.
TEST(VeloraEnemy, NoTeamMeansNoGirl) {
  Level level;
  TestEnemy* enemy = AddEnemy(level, 50, 50);
  EXPECT_FALSE(enemy->TestTouchPlayer());
  EXPECT_FALSE(enemy->IsFacingPlayer());
  EXPECT_FALSE(enemy->IsPlayerAheadWithin(Px(100)));
  enemy->AwardBraveryPoints(5);  // nothing to award to, and no crash
  EXPECT_TRUE(enemy->GetSolidContactFlags() == 0);
}

TEST(VeloraEnemy, OnlyTheFirstActiveProjectileHits) {
  Level level;
  TestEnemy* enemy = AddEnemy(level, 50, 50);
  // The projectiles enter the environment's list on construction. The inactive one is made first,
  // so it would take the hit if the active flag were ignored. At y 45 a 16 px high box spans
  // 29..45 and overlaps the enemy's 34..50.
  auto* inactive = new TestProjectile(&level.env, Vec2Fx(Px(50), Px(45)), Angle{0}, 0);
  inactive->SetActive(false);
  auto* first = new TestProjectile(&level.env, Vec2Fx(Px(50), Px(45)), Angle{0}, 0);
  auto* second = new TestProjectile(&level.env, Vec2Fx(Px(50), Px(45)), Angle{0}, 0);
  auto* far = new TestProjectile(&level.env, Vec2Fx(Px(150), Px(45)), Angle{0}, 0);
  EXPECT_TRUE(enemy->TestProjectileHits());
  EXPECT_EQ(inactive->impacts, 0);
  EXPECT_EQ(first->impacts, 1);
  EXPECT_EQ(second->impacts, 0);
  EXPECT_EQ(far->impacts, 0);
  EXPECT_EQ(enemy->hits, (std::vector<Fixed>{Px(10)}));
  EXPECT_EQ(enemy->GetState(), VeloraEnemy::kStateHurt);

  // Not vulnerable: the projectile still lands, the hurt state does not follow.
  TestEnemy* shielded = AddEnemy(level, 50, 50);
  shielded->SetVulnerable(false);
  EXPECT_TRUE(shielded->TestProjectileHits());
  // The first projectile hits again because the test class leaves it active; the second is still
  // passed over.
  EXPECT_EQ(first->impacts, 2);
  EXPECT_NE(shielded->GetState(), VeloraEnemy::kStateHurt);
  shielded->SetProjectileHitsEnabled(false);
  EXPECT_FALSE(shielded->TestProjectileHits());
}

// Each Kill call is one step of the fade, so the enemy has to be asked every frame. With the
// default countdown of 60 it stays in the enemy list for 59 calls, its alpha falling from 30 to 1,
// and the 60th call sets alpha 0 and moves it to the kill list.
TEST(VeloraEnemy, KillFadesOnScreenThenRemoves) {
  Level level;
  // Without a camera the enemy would count as off screen and be removed by the first call.
  level.env.SetCamera(new K2d::Camera());
  SceneObject record;
  record.bytes[12] = 5;
  VeloraSP point(&level.env, nullptr, record);
  auto* enemy = new TestEnemy(&level.env, &point);
  enemy->Place(100, 100);
  level.env.GetEnemyList().Add(enemy);
  std::vector<int> alphas;
  for (int frame = 0; frame < 59; ++frame) {
    enemy->Kill();
    alphas.push_back(enemy->GetAlpha());
    ASSERT_EQ(enemy->GetEntityList(), &level.env.GetEnemyList()) << frame;
  }
  EXPECT_EQ(alphas.front(), 30);
  EXPECT_EQ(alphas.back(), 1);
  // The spawn point is told of the removal only when the fade ends, so until then its answer is
  // unchanged.
  EXPECT_TRUE(point.MaySpawn());
  enemy->Kill();
  EXPECT_EQ(enemy->GetAlpha(), 0);
  EXPECT_EQ(enemy->GetEntityList(), &level.env.GetKillList());
  EXPECT_FALSE(point.MaySpawn());  // record byte 1 is 0: never again
  enemy->Kill();                   // asked again in the same tick: still waiting once in the kill list
  level.env.DeleteKilled();
  EXPECT_TRUE(level.env.GetKillList().IsEmpty());
}

TEST(VeloraEnemy, KillOffScreenRemovesAtOnceAndMayRespawn) {
  Level level;  // no camera: nothing is on screen
  SceneObject record;
  record.bytes[1] = 1;  // may respawn
  VeloraSP point(&level.env, nullptr, record);
  auto* enemy = new TestEnemy(&level.env, &point);
  level.env.GetEnemyList().Add(enemy);
  enemy->Kill();
  EXPECT_EQ(enemy->GetEntityList(), &level.env.GetKillList());
  EXPECT_TRUE(point.MaySpawn());

  auto* quick = new TestEnemy(&level.env, nullptr);
  level.env.GetEnemyList().Add(quick);
  level.env.SetCamera(new K2d::Camera());
  quick->Place(100, 100);
  // The camera and position match the fading case above, so the spent countdown alone is what
  // makes this removal immediate.
  quick->GetRemovalCountdown() = 0;
  quick->Kill();
  EXPECT_EQ(quick->GetEntityList(), &level.env.GetKillList());
}

TEST(VeloraEnemy, HazardCellStartsTheRemovalAtFullHealth) {
  // Hazard cells from world y 96; the enemy stands in one.
  std::vector<std::string> rows(12, "");
  rows.push_back("!!!!!!!!!!!!!!!!");
  Level level(rows);
  // The feet at y 100 fall in row 100 / 8 = 12, the hazard row. There is no camera, so the removal
  // completes within the single Tick.
  TestEnemy* enemy = AddEnemy(level, 40, 100);
  enemy->SetHealth(30);
  // With map collision off, the map cannot push the enemy out of the cell.
  enemy->SetMapCollisionEnabled(false);
  enemy->Tick();
  EXPECT_EQ(enemy->GetEntityList(), &level.env.GetKillList());
  // SetHealth takes whole points while the stored health reads back in fixed point.
  EXPECT_EQ(enemy->GetLastHealth(), Px(30));
}

TEST(VeloraEnemy, BraveryPointsGoToTheGaugeWithTheirEffect) {
  Level level;
  FakeTeam team;
  TestEnemy* enemy = AddEnemy(level, 70, 80);
  enemy->AwardBraveryPoints(5);
  // The gauge receives the points in fixed point, while the effect gets the plain number 5 and the
  // enemy's position.
  EXPECT_EQ(team.gauge, Px(5));
  ASSERT_EQ(team.shown.size(), 1u);
  EXPECT_EQ(team.shown[0].first, Vec2Fx(Px(70), Px(80)));
  EXPECT_EQ(team.shown[0].second, 5);
}

TEST(VeloraEnemy, Facing) {
  struct Case {
    int ownX, targetX;
    bool facingLeft;
    bool facing;
  };
  // The last two cases put the target at the enemy's own x, which counts as faced in either
  // direction.
  for (const Case c : {Case{50, 80, false, true}, Case{50, 20, false, false}, Case{50, 20, true, true},
                       Case{50, 80, true, false}, Case{50, 50, false, true}, Case{50, 50, true, true}}) {
    // Level and team are rebuilt for each case, so no enemy or team link carries over to the next
    // one.
    Level level;
    FakeTeam team;
    TestEntity girl(&level.env, nullptr);
    girl.Place(c.targetX, 0);
    team.girl = &girl;
    TestEnemy* enemy = AddEnemy(level, c.ownX, 0);
    enemy->SetFlipX(c.facingLeft);
    EXPECT_EQ(enemy->IsFacingPosition(Px(c.targetX)), c.facing) << c.ownX << " " << c.targetX << " " << c.facingLeft;
    EXPECT_EQ(enemy->IsFacingPlayer(), c.facing);
  }
}

// The answer is 0 while the timer still runs, 1 on the call that uses it up and 2 on calls after
// that. Starting from 2, three calls give 0, 1, 2, and the unsigned timer stays at 0 instead of
// wrapping.
TEST(VeloraEnemy, StepTimer) {
  std::uint32_t timer = 2;
  // 9 is none of the possible answers, so the first 0 proves that the answer was written.
  std::uint8_t answer = 9;
  std::vector<int> answers;
  for (int i = 0; i < 3; ++i) {
    VeloraEnemy::StepTimer(timer, answer);
    answers.push_back(answer);
  }
  EXPECT_EQ(answers, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(timer, 0u);
}

TEST(VeloraEnemy, FaceTowardAndTurnAround) {
  TestEnemy enemy(nullptr, nullptr);
  enemy.Place(50, 0);
  // A target at the enemy's own x turns it left; one pixel further right is enough to turn it
  // right.
  enemy.FaceTowardX(Px(50));
  EXPECT_TRUE(enemy.IsFacingLeft());
  enemy.FaceTowardX(Px(51));
  EXPECT_TRUE(enemy.IsFacingRight());
  enemy.TurnAround();
  EXPECT_TRUE(enemy.IsFacingLeft());
}

TEST(VeloraEnemy, PlayerAheadWithin) {
  Level level;
  FakeTeam team;
  TestEntity girl(&level.env, nullptr);
  team.girl = &girl;
  TestEnemy* enemy = AddEnemy(level, 100, 0);
  girl.Place(130, 0);
  EXPECT_TRUE(enemy->IsPlayerAheadWithin(Px(40)));
  // The sign of the distance is ignored, so -40 px reaches as far as 40.
  EXPECT_TRUE(enemy->IsPlayerAheadWithin(-Px(40)));
  // The limit itself is excluded: the girl is exactly 30 px away.
  EXPECT_FALSE(enemy->IsPlayerAheadWithin(Px(30)));
  enemy->FaceLeft();
  EXPECT_FALSE(enemy->IsPlayerAheadWithin(Px(40)));
  girl.Place(100, 0);
  // At distance zero she is not ahead, although the facing test accepts an equal x.
  EXPECT_FALSE(enemy->IsPlayerAheadWithin(Px(40)));
}

// A full turn is 65536 units, starting at right and growing towards down because y points down:
// 16384 is down, 32768 left and 49152 up. The point is both input and output: the offset is added
// to it in place, and the angle runs from the enemy to the moved point.
TEST(VeloraEnemy, AngleToPoint) {
  struct Case {
    int dx, dy;
    Angle angle;
  };
  for (const Case c : {Case{10, 0, 0}, Case{0, 10, 16384}, Case{-10, 0, 32768}, Case{0, -10, 49152}, Case{10, 10, 8192}}) {
    TestEnemy enemy(nullptr, nullptr);
    enemy.Place(20, 30);
    Vec2Fx point(Px(20), Px(30));
    EXPECT_EQ(enemy.AngleToPoint(point, Px(c.dx), Px(c.dy)), c.angle) << c.dx << " " << c.dy;
    EXPECT_EQ(point, Vec2Fx(Px(20 + c.dx), Px(30 + c.dy)));
  }
}

// Map probes: cells are 8 world pixels; the enemy stands at (x, y) with its feet at y.
struct ProbeCase {
  const char* name;
  std::vector<std::string> rows;
  std::uint16_t widthBlocks, heightBlocks;
  int x, y;
  bool facingLeft;
  bool groundAhead;  // IsGroundAhead(0, 16, 3)
  // 0 is no wall, 1 a wall on the left, 2 a wall on the right.
  int wall;          // TestWallAhead(0, 16)
  // 0 means ground ahead and 3 a floor found by the third probe; 10 stands for no floor found and
  // 100 for a hazard at the bottom.
  int drop;          // ProbeDropAhead(16, 1)
  bool hazard;       // IsInHazardCell
};

class Probes : public testing::TestWithParam<ProbeCase> {};

TEST_P(Probes, ReadTheMapAhead) {
  const ProbeCase& c = GetParam();
  Level level(c.rows, c.widthBlocks, c.heightBlocks);
  TestEnemy* enemy = AddEnemy(level, c.x, c.y);
  enemy->SetFlipX(c.facingLeft);
  EXPECT_EQ(enemy->IsGroundAhead(0, 16, 3), c.groundAhead);
  EXPECT_EQ(enemy->TestWallAhead(0, 16), c.wall);
  EXPECT_EQ(enemy->ProbeDropAhead(16, 1), c.drop);
  // With 0 as the second argument the probe only tells whether there is a drop, so 3, 10 and 100
  // all become 1.
  EXPECT_EQ(enemy->ProbeDropAhead(16, 0), c.drop > 0 ? 1 : 0);
  EXPECT_EQ(enemy->IsInHazardCell(), c.hazard);
}

// Rows of 8 px; the ground row at world y 64 (row 8) under x 0..63 (columns 0..7).
std::vector<std::string> Ledge() { return {"", "", "", "", "", "", "", "", "########", "########"}; }
// A pit of three 32-px probes (12 rows) right of x 64, then ground.
std::vector<std::string> Pit(char floor) {
  // The pit floor is in rows 21 and 22, from y 168. One block is only 128 px high, so maps built
  // from these rows need two blocks of height.
  std::vector<std::string> rows(8, "");
  for (int r = 8; r < 21; ++r) rows.push_back("########........");
  rows.push_back(std::string(8, '#') + std::string(8, floor));
  rows.push_back(std::string(8, '#') + std::string(8, floor));
  return rows;
}
// A wall at x 56..63 above ground rows at y 64..79.
std::vector<std::string> WallAhead() {
  std::vector<std::string> rows(8, ".......#");
  rows.push_back("################");
  rows.push_back("################");
  return rows;
}

// The probes look 16 px ahead. From x 56 facing right that is x 72, past the ledge that ends at
// 63; facing left it is x 40, still on the ground. From x 40 it is x 56, the first column of the
// wall, and from x 72 facing left it is x 56 again. At the right edge 120 + 16 = 136 lies outside
// the 128 px map.
INSTANTIATE_TEST_SUITE_P(
    Maps, Probes,
    testing::Values(ProbeCase{"GroundAhead", Ledge(), 1, 1, 20, 63, false, true, 0, 0, false},
                    ProbeCase{"LedgeAhead", Ledge(), 1, 1, 56, 63, false, false, 0, 10, false},
                    ProbeCase{"LedgeBehindFacingLeft", Ledge(), 1, 1, 56, 63, true, true, 0, 0, false},
                    ProbeCase{"WallAheadRight", WallAhead(), 1, 1, 40, 63, false, true, 2, 0, false},
                    ProbeCase{"WallAheadLeft", WallAhead(), 1, 1, 72, 63, true, true, 1, 0, false},
                    ProbeCase{"ThreeProbePit", Pit('#'), 1, 2, 56, 63, false, false, 0, 3, false},
                    ProbeCase{"HazardPit", Pit('!'), 1, 2, 56, 63, false, false, 0, 100, false},
                    ProbeCase{"StandingInAHazard", {"", "", "", "", "", "", "", "!!!!"}, 1, 1, 20, 60, false, false, 0,
                              10, true},
                    // Past the right and bottom edges every cell reads empty.
                    ProbeCase{"RightEdge", {"", "", "", "", "", "", "", "", "################"}, 1, 1, 120, 63, false,
                              false, 0, 10, false},
                    ProbeCase{"BottomEdge", std::vector<std::string>(16, "################"), 1, 1, 20, 127, false,
                              false, 2, 10, false}),
    [](const testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

// The first argument of the ground and wall tests picks the source: 0 reads map cells, 1 reads the
// contact flags, and the other values tried here answer no. Writing the flags directly lets this
// run without an environment or a Tick. Flag 1 is contact on the left and flag 2 on the right,
// matching the wall results.
TEST(VeloraEnemy, ProbesByContactBits) {
  TestEnemy enemy(nullptr, nullptr);
  enemy.GetMapContactFlags() = 8 | 4 | 1;
  EXPECT_TRUE(enemy.IsGroundAhead(1, 0, 0));
  EXPECT_FALSE(enemy.IsGroundAhead(2, 0, 0));
  EXPECT_TRUE(enemy.IsTouchingCeiling());
  EXPECT_EQ(enemy.TestWallAhead(1, 0), 1);
  enemy.GetMapContactFlags() = 2;
  EXPECT_EQ(enemy.TestWallAhead(1, 0), 2);
  EXPECT_EQ(enemy.TestWallAhead(5, 0), 0);
  EXPECT_EQ(enemy.ProbeDropAhead(0, 7), 0);
  EXPECT_FALSE(enemy.IsInHazardCell());  // no environment: no map, nothing to stand in
}

// A zero vector means no landing, whether there is no gap to cross or the far side is too distant.
// Otherwise the result is the point on top of the ground found.
TEST(VeloraEnemy, FindLandingAcrossGap) {
  // Ground under x 0..63 and again from x 112; the enemy's feet at y 63.
  std::vector<std::string> rows(8, "");
  rows.push_back("########......##");
  rows.push_back("########......##");
  Level level(rows);
  TestEnemy* enemy = AddEnemy(level, 40, 63);
  EXPECT_EQ(enemy->FindLandingAcrossGap(Px(8), Px(100)), Vec2Fx::kZero);  // ground ahead: no gap
  // 24 px ahead is x 64 (gap); 40 px reaches x 80 (gap), 56 px x 96 (gap), 72 px x 112: ground.
  EXPECT_EQ(enemy->FindLandingAcrossGap(Px(24), Px(100)), Vec2Fx(Px(112), Px(64)));
  // The landing is 72 px ahead, so a limit of 60 ends the search before it.
  EXPECT_EQ(enemy->FindLandingAcrossGap(Px(24), Px(60)), Vec2Fx::kZero);  // beyond the limit
}

TEST(VeloraEnemy, FindClimbTargetAhead) {
  // A step 32 px high: wall cells at x 64..71 from y 32 to the ground at y 64.
  std::vector<std::string> rows(4, "");
  for (int r = 4; r < 8; ++r) rows.push_back("........#");
  rows.push_back("################");
  Level level(rows);
  TestEnemy* enemy = AddEnemy(level, 52, 63);
  EXPECT_EQ(enemy->FindClimbTargetAhead(Px(32), Px(200)), Vec2Fx::kZero);  // x 84: no wall there
  const Vec2Fx target = enemy->FindClimbTargetAhead(Px(16), Px(200));
  // 16 px ahead is x 68, inside the wall cell that starts at x 64. The result is that cell
  // column's left edge and the top of the step, not the probed x.
  EXPECT_EQ(target, Vec2Fx(Px(64), Px(32)));
  // The search must leave the enemy where it stood.
  EXPECT_EQ(enemy->GetY(), Px(63));
  EXPECT_EQ(enemy->FindClimbTargetAhead(Px(16), Px(40)), Vec2Fx::kZero);  // too high
}

}  // namespace
