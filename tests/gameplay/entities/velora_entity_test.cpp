// The game entity base: the move against map and solids, carry, categories,
// squeeze, gravity and the snap to the cell grid, on small generated levels.
#include <gtest/gtest.h>

#include "engine/k2d/camera.h"
#include "gameplay/entities/point_distance.h"
#include "gameplay_fixtures.h"

namespace {

using GameplayTest::FakeTeam;
using GameplayTest::Level;
using GameplayTest::Px;
using GameplayTest::TestEntity;

// A 16x16 solid centred on its position, registered with the level.
TestEntity* AddSolid(Level& level, int x, int y, std::uint8_t kind, std::uint32_t type = 1, bool platformList = false) {
  // The solid is made with new and handed back as a raw pointer, so a test can change its velocity
  // or delete it afterwards. Placed at (50, 50) its box covers 42 to 58 on both axes.
  auto* solid = new TestEntity(&level.env, nullptr);
  solid->SetId(type);
  solid->boxes[0] = {-8, -8, 8, 8};
  solid->Place(x, y);
  if (platformList) {
    level.env.AddPlatform(solid, kind);
  } else {
    level.env.AddSolid(solid, kind);
  }
  return solid;
}

TEST(VeloraEntity, ConstructorDefaults) {
  Level level;
  TestEntity entity(&level.env, nullptr);
  EXPECT_TRUE(entity.IsMapCollisionEnabled());
  EXPECT_TRUE(entity.IsSolidCollisionEnabled());
  EXPECT_TRUE(entity.IsGravityEnabled());
  // 3 is both category bits, 1 and 2, so a new entity meets solids of either category until its
  // mask is narrowed.
  EXPECT_EQ(entity.GetSolidCategoryMask(), 3u);
  EXPECT_EQ(entity.GetMaxVelocity().y, Px(8));
  EXPECT_EQ(entity.GetTileCollider().selectMode, MapProbe::kSelectClassBits);
  EXPECT_EQ(entity.GetTileCollider().selectValue, 4u);
  EXPECT_EQ(entity.GetTileCollider().layer, &level.env.GetCollisionMap()->GetLayer());
}

TEST(VeloraEntity, TakesTypePositionAndFlipsFromItsSpawnPoint) {
  Level level;
  SceneObject record;
  record.bytes[12] = 33;
  record.bytes[14] = 40;  // x 40
  // y is stored low byte first: 0x2C is 44, and 44 + 1 * 256 = 300.
  record.bytes[16] = 0x2C, record.bytes[17] = 0x01;  // y 300
  // Only the x flip is set, so the y flip checked below has to stay false.
  record.bytes[6] = SceneObject::kFlagFlipX;
  VeloraSP point(&level.env, nullptr, record);
  TestEntity entity(&level.env, &point);
  EXPECT_EQ(entity.GetId(), 33u);
  EXPECT_EQ(entity.GetX(), Px(40));
  EXPECT_EQ(entity.GetY(), Px(300));
  EXPECT_TRUE(entity.IsFacingLeft());
  EXPECT_FALSE(entity.IsFlippedY());
  EXPECT_EQ(entity.GetSpawnPoint(), &point);
}

TEST(VeloraEntity, DestructorTakesASolidOutOfItsList) {
  Level level;
  TestEntity* solid = AddSolid(level, 50, 50, VeloraEnvMain::kSolidAllSides);
  EXPECT_EQ(solid->GetSolidKind(), 1);
  // Deleted while still registered: the destructor has to unlink it, or the list would keep a
  // pointer to freed memory.
  delete solid;
  EXPECT_TRUE(level.env.GetSolidList().IsEmpty());
}

// Carry velocity handed on by a solid decays by 0.1 pixel per frame without contact.
TEST(VeloraEntity, CarryDecaysWithoutSolidContact) {
  for (const Fixed sign : {1, -1}) {
    Level level;
    TestEntity entity(&level.env, nullptr);
    entity.Place(40, 40);
    // The y part starts non-zero to show that it is dropped in the first frame, while x fades step
    // by step.
    entity.GetCarryVelocity() = Vec2Fx(1000 * sign, 777);
    std::vector<Fixed> seen;
    for (int frame = 0; frame < 3; ++frame) {
      entity.MoveWithCollision();
      seen.push_back(entity.GetCarryVelocity().x);
      EXPECT_EQ(entity.GetCarryVelocity().y, 0);
    }
    // A tenth of a pixel is 409 in units of 1/4096: 1000 - 409 = 591, 591 - 409 = 182, and the
    // third step stops at 0 instead of crossing to -227. The negative run mirrors this.
    EXPECT_EQ(seen, (std::vector<Fixed>{591 * sign, 182 * sign, 0}));
  }
}

TEST(VeloraEntity, StandingOnTwoSolidsAveragesTheirVelocities) {
  Level level;
  // The two boxes overlap between x 104 and 108 and share the top edge y 100, so a mover at x 106
  // stands on both at once.
  TestEntity* a = AddSolid(level, 100, 108, VeloraEnvMain::kSolidAllSides);
  TestEntity* b = AddSolid(level, 112, 108, VeloraEnvMain::kSolidAllSides);
  a->GetVelocity() = Vec2Fx(2048, 0);
  b->GetVelocity() = Vec2Fx(4096, 0);
  b->GetCarryVelocity() = Vec2Fx(1024, 0);
  TestEntity mover(&level.env, nullptr);
  mover.PlaceFrom(106, 98, 106, 100);
  mover.MoveWithCollision();
  EXPECT_EQ(mover.GetSolidContactFlags(), 8);
  // A solid that is carried itself hands on its velocity plus its own carry. So b counts as 5120,
  // and with the 2048 of a the sum 7168 is halved to 3584.
  EXPECT_EQ(mover.GetCarryVelocity().x, (2048 + 4096 + 1024) / 2);
  EXPECT_EQ(mover.GetY(), Px(99));
  // The contact is written to both sides: the mover has bit 8 for something below it, the solid
  // bit 4 for something above it.
  EXPECT_EQ(a->GetSolidContactFlags(), 4);
}

struct SolidCase {
  const char* name;
  // Kind 1 blocks from every side; kind 2 only catches a mover that comes down onto its top.
  std::uint8_t kind;
  std::uint32_t solidType;
  // Category bits the mover reacts to. With mask 2 it falls through a type 49 solid, which is
  // category 1, but stands on types 8 and 73, which are category 2.
  std::uint32_t moverMask;
  int prevX, prevY, x, y;  // the mover's feet; the solid is 16x16 around (100, 108)
  std::uint8_t contact;    // the mover's solid contact bits
  int endX, endY;
};

class SolidContact : public testing::TestWithParam<SolidCase> {};

// Each case makes one move against one solid and compares the contact bits and the resting place.
// A landed mover rests with its feet at y 99, one pixel above the top edge at 100.
TEST_P(SolidContact, PushesLandsOrLetsPass) {
  const SolidCase& c = GetParam();
  Level level;
  AddSolid(level, 100, 108, c.kind, c.solidType);
  TestEntity mover(&level.env, nullptr);
  mover.SetSolidCategoryMask(c.moverMask);
  // Both positions matter: the one-way solid catches a mover going from y 97 to 101 and ignores
  // one going from 135 to 128. The test sets no velocity, so the two positions alone tell the
  // cases apart.
  mover.PlaceFrom(c.prevX, c.prevY, c.x, c.y);
  mover.MoveWithCollision();
  EXPECT_EQ(mover.GetSolidContactFlags(), c.contact);
  EXPECT_EQ(mover.GetX(), Px(c.endX));
  EXPECT_EQ(mover.GetY(), Px(c.endY));
}

// Solid box: x 92..108, y 100..116.
INSTANTIATE_TEST_SUITE_P(
    Solids, SolidContact,
    testing::Values(SolidCase{"LandsOnTop", 1, 1, 3, 100, 97, 100, 101, 8, 100, 99},
                    SolidCase{"PushedOutOfTheLeftSide", 1, 1, 3, 84, 110, 87, 110, 2, 87, 110},
                    SolidCase{"StopsBelowAndIsNudgedDown", 1, 1, 3, 100, 135, 100, 131, 4, 100, 134},
                    SolidCase{"OneWayLands", 2, 1, 3, 100, 97, 100, 101, 8, 100, 99},
                    SolidCase{"OneWayLetsASideWalkerPass", 2, 1, 3, 86, 110, 90, 110, 0, 90, 110},
                    SolidCase{"OneWayLetsAJumperThroughFromBelow", 2, 1, 3, 100, 135, 100, 128, 0, 100, 128},
                    SolidCase{"EnemyWalksThroughAMovingPlatform", 1, 49, 2, 100, 97, 100, 101, 0, 100, 101},
                    SolidCase{"GirlStandsOnAMovingPlatform", 1, 49, 3, 100, 97, 100, 101, 8, 100, 99},
                    SolidCase{"EnemyStandsOnASwordPlatform", 2, 73, 2, 100, 97, 100, 101, 8, 100, 99},
                    SolidCase{"EnemyStandsOnABreakableBlock", 1, 8, 2, 100, 97, 100, 101, 8, 100, 99}),
    [](const testing::TestParamInfo<SolidCase>& info) { return std::string(info.param.name); });

// The category decides which movers a solid affects, by way of their category mask. The second
// list includes close neighbours such as 7, 12 and 62, so a range drawn too wide would show up.
TEST(VeloraEntity, SolidCategories) {
  for (std::uint32_t type : {8u, 9u, 11u, 52u, 63u, 73u}) EXPECT_EQ(SolidCategoryForType(type), 2u) << type;
  for (std::uint32_t type : {0u, 7u, 12u, 16u, 49u, 62u, 255u}) EXPECT_EQ(SolidCategoryForType(type), 1u) << type;
}

// A sideways-only solid stops a mover walking into it (x back to the previous x),
// never lands one, and pushes the arrow out instead of stopping it.
TEST(VeloraEntity, SidewaysOnlySolidStopsExceptTheArrow) {
  struct Case {
    std::uint32_t moverType;
    int endX;
  };
  // Both movers walk from x 84 to 90 into the box that starts at 92. The ordinary one is put back
  // to 84, its previous x; the arrow is only moved out of the overlap, to 87, and so keeps part of
  // its step.
  for (const Case c : {Case{1, 84}, Case{VeloraEntity::kTypeBow, 87}}) {
    Level level;
    TestEntity* solid = AddSolid(level, 100, 108, VeloraEnvMain::kSolidAllSides);
    solid->SetSidewaysOnlySolid(true);
    TestEntity mover(&level.env, nullptr);
    mover.SetId(c.moverType);
    mover.PlaceFrom(84, 110, 90, 110);
    mover.MoveWithCollision();
    EXPECT_EQ(mover.GetX(), Px(c.endX)) << c.moverType;
    EXPECT_EQ(mover.GetSolidContactFlags(), 2) << c.moverType;
  }
  // The same fall onto an ordinary solid ends at y 99 with bit 8 set. Here the mover keeps y 101
  // and no bit is set.
  Level level;
  AddSolid(level, 100, 108, VeloraEnvMain::kSolidAllSides)->SetSidewaysOnlySolid(true);
  TestEntity faller(&level.env, nullptr);
  faller.PlaceFrom(100, 97, 100, 101);
  faller.MoveWithCollision();
  EXPECT_EQ(faller.GetSolidContactFlags(), 0);
  EXPECT_EQ(faller.GetY(), Px(101));
}

// Pushed by a solid into a wall of the map: the solid learns it squeezes, the mover that it is squeezed.
TEST(VeloraEntity, WedgedMoverSetsTheSqueezeBits) {
  // Wall cells at column 12: world x 96..103.
  std::vector<std::string> rows(16, std::string(12, '.') + "#");
  // Cells are 8 pixels wide, so column 12 starts at 12 * 8 = 96, and 16 rows make the wall 128
  // pixels high.
  Level level(rows);
  TestEntity* solid = AddSolid(level, 72, 60, VeloraEnvMain::kSolidAllSides);
  TestEntity mover(&level.env, nullptr);
  // At x 87 this box spans 79 to 95. It overlaps the solid, which ends at 80, while its right edge
  // already touches the wall at 96, so there is no room to be pushed into.
  mover.boxes[0] = {-8, -16, 8, 0};
  // Previous and new position are equal, so the squeeze comes from the solid and not from the
  // mover's own walking.
  mover.PlaceFrom(87, 68, 87, 68);
  mover.MoveWithCollision();
  // 2 is the right-hand bit: the mover that cannot give way stands to the right of the solid.
  EXPECT_EQ(solid->GetSqueezeBlockBits(), 2);
  EXPECT_TRUE(mover.IsSqueezed());
  // Only the side bits are compared, 1 for left and 2 for right. The solid on one side and the
  // wall on the other set both.
  EXPECT_EQ(mover.GetMapContactFlags() & 3, 3);
}

struct MoveCase {
  const char* name;
  std::vector<std::string> rows;
  int prevX, prevY, x, y;
  Fixed vy;
  std::uint8_t contact;
  int endX, endY;
  Fixed endVy;
};

class MoveWithMap : public testing::TestWithParam<MoveCase> {};

// MoveWithCollision corrects a step that has already been made and does not add the velocity to
// the position: FallsFreely has a speed of 4 pixels and still ends at the y 44 it was placed at.
// Contact with floor or ceiling also sets the vertical speed to 0.
TEST_P(MoveWithMap, StopsAtTheMap) {
  const MoveCase& c = GetParam();
  Level level(c.rows);
  TestEntity entity(&level.env, nullptr);
  entity.PlaceFrom(c.prevX, c.prevY, c.x, c.y);
  entity.GetVelocity().y = c.vy;
  entity.MoveWithCollision();
  EXPECT_EQ(entity.GetMapContactFlags(), c.contact);
  EXPECT_EQ(entity.GetX(), Px(c.endX));
  EXPECT_EQ(entity.GetY(), Px(c.endY));
  EXPECT_EQ(entity.GetVelocity().y, c.endVy);
}

// Ten empty rows of 8 pixels put the ground at y 80, so feet that sank to 82 are lifted to 79, the
// last free pixel row.
std::vector<std::string> Floor() {  // ground from world y 80
  std::vector<std::string> rows(10, "");
  rows.push_back("################");
  return rows;
}
// Four rows of 8 pixels fill y 0 to 31.
std::vector<std::string> Ceiling() {  // solid rows to world y 31
  return {"################", "################", "################", "################"};
}
// The ninth character is column 8, and 8 * 8 = 64. A mover stepping to x 62 is set back to 59.
std::vector<std::string> Wall() {  // a wall at world x 64..71
  return std::vector<std::string>(16, "........#");
}

INSTANTIATE_TEST_SUITE_P(
    Map, MoveWithMap,
    testing::Values(MoveCase{"FallsFreely", {}, 40, 40, 40, 44, Px(4), 0, 40, 44, Px(4)},
                    MoveCase{"LandsOnTheFloor", Floor(), 40, 76, 40, 82, Px(6), 8, 40, 79, 0},
                    MoveCase{"StopsAtTheCeiling", Ceiling(), 40, 52, 40, 46, -Px(6), 4, 40, 48, 0},
                    MoveCase{"StopsAtTheWall", Wall(), 58, 60, 62, 60, 0, 2, 59, 60, 0}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

TEST(VeloraEntity, WithoutEnvironmentOrMapCollisionNothingMoves) {
  TestEntity alone(nullptr, nullptr);
  alone.Place(10, 10);
  // An odd value put in beforehand shows that the call returns without even clearing the bits.
  alone.GetMapContactFlags() = 5;
  alone.MoveWithCollision();
  EXPECT_EQ(alone.GetMapContactFlags(), 5);
  EXPECT_FALSE(alone.IsOnScreen());

  Level level(Floor());
  TestEntity off(&level.env, nullptr);
  off.SetMapCollisionEnabled(false);
  off.PlaceFrom(40, 76, 40, 82);
  // With map collision off the old bits survive as well, and the feet stay at y 82, inside the
  // ground that starts at 80.
  off.GetMapContactFlags() = 3;
  off.MoveWithCollision();
  EXPECT_EQ(off.GetMapContactFlags(), 3);
  EXPECT_EQ(off.GetY(), Px(82));
}

TEST(VeloraEntity, ZeroBoxClearsTheBitsAndStops) {
  Level level(Floor());
  TestEntity entity(&level.env, nullptr);
  // Top and bottom are both 0, so the box has a width but no height. Unlike the two early exits in
  // the test before, this one clears the contact bits first, from 9 to 0, and then leaves the
  // position alone.
  entity.boxes[0] = {-4, 0, 4, 0};
  entity.PlaceFrom(40, 76, 40, 82);
  entity.GetMapContactFlags() = 9;
  entity.MoveWithCollision();
  EXPECT_EQ(entity.GetMapContactFlags(), 0);
  EXPECT_EQ(entity.GetY(), Px(82));
  K2d::CollisionBox other;
  other.right = 10, other.bottom = 10;
  EXPECT_FALSE(entity.TestCollision(0, other));
  EXPECT_FALSE(entity.TestRotatedCollision(0, other));
  K2d::CollisionBox box;
  entity.GetCollisionBox(box, 0);
  EXPECT_FALSE(entity.BoxesOverlap(box, other));
}

TEST(VeloraEntity, IsOnScreenNeedsACameraThatSeesIt) {
  Level level;
  TestEntity entity(&level.env, nullptr);
  EXPECT_FALSE(entity.IsOnScreen());  // no camera yet
  level.env.SetCamera(new K2d::Camera());
  entity.Place(100, 100);
  EXPECT_TRUE(entity.IsOnScreen());
  // x 1000 is outside the view that still shows x 100.
  entity.Place(1000, 100);
  EXPECT_FALSE(entity.IsOnScreen());
}

TEST(VeloraEntity, BlockedAxesPutThePreviousPositionBack) {
  Level level;
  TestEntity entity(&level.env, nullptr);
  entity.PlaceFrom(10, 20, 14, 26);
  // The bits are laid out like the contact bits: 2 puts back x only, here from 14 to 10, and 8
  // puts back y only. The call uses them up, so they read 0 afterwards.
  entity.GetBlockedAxes() = 2;
  entity.RestoreBlockedAxes();
  EXPECT_EQ(entity.GetPosition(), Vec2Fx(Px(10), Px(26)));
  EXPECT_EQ(entity.GetBlockedAxes(), 0);
  entity.PlaceFrom(10, 20, 14, 26);
  entity.GetBlockedAxes() = 8;
  entity.RestoreBlockedAxes();
  EXPECT_EQ(entity.GetPosition(), Vec2Fx(Px(14), Px(20)));
  // With map collision off nothing is restored, and the pending bit is kept.
  entity.GetBlockedAxes() = 1;
  entity.SetMapCollisionEnabled(false);
  entity.RestoreBlockedAxes();
  EXPECT_EQ(entity.GetBlockedAxes(), 1);
}

TEST(VeloraEntity, GravityByState) {
  struct Case {
    std::uint8_t state;
    // The downward acceleration ApplyGravity sets, in 1/4096 pixel: 8192 is 2 pixels per frame,
    // 1024 a quarter of a pixel.
    Fixed applied;
    // The value RampGravity reaches. It can differ from the applied one: state 7 gets no gravity
    // from ApplyGravity but still ramps to 8192.
    Fixed rampCap;
  };
  const Case cases[] = {{2, 8192, 8192},  {6, 2048, 1024},  {7, 0, 8192},    {8, 1024, 1024}, {11, 1024, 1024},
                        {16, 1024, 1024}, {17, 1024, 8192}, {20, 2048, 1024}, {21, 1024, 1024}, {32, 8192, 8192}};
  for (const Case& c : cases) {
    TestEntity entity(nullptr, nullptr);
    entity.SetState(c.state);
    entity.ApplyGravity();
    EXPECT_EQ(entity.GetAcceleration().y, c.applied) << int(c.state);
    // Cleared by hand so that the ramp starts from zero and not from what ApplyGravity left.
    entity.GetAcceleration().y = 0;
    entity.RampGravity();
    EXPECT_EQ(entity.GetAcceleration().y, c.rampCap == 1024 ? 1024 : 8192) << int(c.state);
    // A second call must not go beyond the cap.
    entity.RampGravity();
    EXPECT_EQ(entity.GetAcceleration().y, c.rampCap) << int(c.state);
    // Switching gravity off also wipes the acceleration already built up; otherwise the entity
    // would go on speeding up.
    entity.SetGravityEnabled(false);
    EXPECT_EQ(entity.GetAcceleration().y, 0) << int(c.state);
  }
}

TEST(VeloraEntity, FallIsHeldAtEightPixelsPerFrame) {
  TestEntity entity(nullptr, nullptr);
  // One pixel below the limit, so a gravity step of a pixel or more runs into the cap of 8 that
  // the constructor sets.
  entity.GetVelocity().y = Px(7);
  entity.ApplyGravity();
  entity.Move();
  EXPECT_EQ(entity.GetVelocity().y, Px(8));
}

TEST(VeloraEntity, SnapToCellGrid) {
  struct Case {
    int x, dx, expected;
  };
  // Negative positions floor first: -3 px lies in the cell from -16 and rounds up to 0.
  for (const Case c : {Case{23, 0, 16}, Case{24, 0, 32}, Case{25, 0, 32}, Case{16, 0, 16}, Case{25, 3, 35},
                       Case{-3, 0, 0}, Case{-9, 0, -16}, Case{-24, 0, -16}}) {
    TestEntity entity(nullptr, nullptr);
    // The extra 100 on x is a fraction of a pixel, which the snap has to drop.
    entity.SetPosition(Vec2Fx(Px(c.x) + 100, Px(c.x)));
    // Rounds to the nearest multiple of 16, with halves going up: 23 goes to 16, 24 to 32. The
    // offset is added after rounding, so 25 with an offset of 3 gives 32 + 3 = 35. y gets no
    // offset, hence expected - dx below.
    entity.SnapToCellGrid(c.dx, 0);
    EXPECT_EQ(entity.GetX(), Px(c.expected)) << c.x << " " << c.dx;
    EXPECT_EQ(entity.GetY(), Px(c.expected - c.dx)) << c.x;
  }
}

// The girl under a solid is carried by it; in her states 32, 33 and 35 she is not nudged down.
TEST(VeloraEntity, CurrentGirlBelowASolid) {
  for (const std::uint8_t state : {2, 32}) {
    Level level;
    FakeTeam team;
    TestEntity* solid = AddSolid(level, 100, 108, VeloraEnvMain::kSolidAllSides);
    solid->GetVelocity() = Vec2Fx(3000, 0);
    TestEntity girl(&level.env, nullptr);
    // This makes the entity the current girl; without it she would be an ordinary mover.
    team.girl = &girl;
    girl.SetState(state);
    girl.PlaceFrom(100, 135, 100, 131);
    girl.MoveWithCollision();
    EXPECT_EQ(girl.GetSolidContactFlags(), 4);
    EXPECT_EQ(girl.GetCarryVelocity().x, 3000);
    // The nudge is one pixel: 133 is just clear of the solid, 134 is after the nudge.
    EXPECT_EQ(girl.GetY(), Px(state == 32 ? 133 : 134));
  }
}

TEST(PointDistance, RoundsToTheNearestUnit) {
  EXPECT_EQ(PointDistance(Vec2Fx(0, 0), Vec2Fx(Px(3), Px(4))), Px(5));
  EXPECT_EQ(PointDistance(Vec2Fx(Px(-3), 0), Vec2Fx(0, Px(-4))), Px(5));
  // The exact value is about 5792.6, so cutting off the fraction would give 5792 and fail.
  EXPECT_EQ(PointDistance(Vec2Fx(0, 0), Vec2Fx(Px(1), Px(1))), 5793);  // 1.41421 * 4096
}

}  // namespace
