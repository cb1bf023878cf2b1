/*
 * Drives the stone chip effect through the fixture's effect list over a small generated room. The
 * first update emits all eight chips; the tests then overwrite single chips in the emitter's
 * particle array and run further updates to watch gravity, map contact and the end of the effect.
 * The list needs its collision map and near cull zones set before updates, as contact and early
 * removal depend on them.
 */
#include <gtest/gtest.h>

#include "effects_fixture.h"
#include "engine/collision/map_fixtures.h"
#include "engine/k2d/cull_zone_list.h"
#include "gameplay/effects/effect_stone_hit_ground.h"

namespace {

constexpr Fixed Px(int pixels) { return pixels * kFxOne; }

// One block of 8-px world cells: a rock column at x 96..111 (y 16..79) standing on a
// one-way floor at y 80..95.
std::vector<std::string> RoomRows() {
  std::vector<std::string> rows(16, "................");
  for (int r = 2; r < 10; ++r) rows[r] = "............##..";
  rows[10] = rows[11] = "================";
  return rows;
}

class StoneChipsTest : public EffectsTest::EffectsFixture {
 protected:
  void SetUp() override {
    EffectsFixture::SetUp();
    list->SetCollisionMap(&room.map);
    // The list gets the address of the fixture's zones, so a test can move the zone afterwards and
    // the next update sees it. The zone starts out covering the whole 128 px room.
    list->SetNearCullZones(&zones);
    zones.AddZone(Vec2Fx(), Vec2Fx(Px(128), Px(128)));
  }
  // The box is in whole pixels around (40, 40), so it spans 36..44 on both axes, clear of the rock
  // and the floor.
  EffectStoneHitGround* Make() {
    K2d::CollisionBox box;
    box.x = 40;
    box.y = 40;
    box.left = -4;
    box.right = 4;
    box.top = -4;
    box.bottom = 4;
    return new EffectStoneHitGround(list.get(), box);
  }
  static EmitterParticle& Chip(EffectStoneHitGround* e, int i) { return e->GetEmitter().GetLogic().GetParticles()[i]; }

  CollisionTest::TestMap room{1, 1, RoomRows()};
  Qex::CullZoneList zones;
};

TEST_F(StoneChipsTest, EmitsEightChipsAtOnceInsideTheBoxFlyingUp) {
  EffectStoneHitGround* e = Make();
  list->UpdateEffects();
  const K2d::EmitterLogic& logic = e->GetEmitter().GetLogic();
  // No free record means that all eight particles are in use, so reading indices 0 to 7 is valid.
  EXPECT_EQ(logic.GetFreeRecords(), 0);
  EXPECT_EQ(e->GetRefCount(), 1u);
  for (int i = 0; i < 8; ++i) {
    const EmitterParticle& p = logic.GetParticles()[i];
    EXPECT_LT(p.velocity.y, 0) << i;
    EXPECT_GE(p.position.x, Px(36) - Px(2)) << i;
    EXPECT_LE(p.position.x, Px(44) + Px(2)) << i;
  }
  list->UpdateEffects();
  EXPECT_EQ(logic.GetFreeRecords(), 0);  // nothing more is emitted
}

TEST_F(StoneChipsTest, ChipsStopWhereTheyMetTheMapAndLieStill) {
  EffectStoneHitGround* e = Make();
  list->UpdateEffects();
  // Putting every chip at one open point first makes the outcome independent of where the emitter
  // placed it.
  for (int i = 0; i < 8; ++i) {
    Chip(e, i).position = Vec2Fx(Px(40), Px(40));
    Chip(e, i).velocity = Vec2Fx(Px(1), -Px(2));
  }
  // A point chip inside rock is pushed out through the map's all-sides pass, which
  // reports the vertical side: it stops as on a floor.
  EmitterParticle& rock = Chip(e, 0);
  rock.position = Vec2Fx(Px(97), Px(40));
  rock.velocity = Vec2Fx(Px(2), -Px(1));
  rock.angularVelocity = 1000;
  EmitterParticle& landed = Chip(e, 1);
  landed.position = Vec2Fx(Px(40) + kFxHalf, Px(81));
  landed.velocity = Vec2Fx(kFxHalf, Px(1));
  landed.angularVelocity = -1000;
  list->UpdateEffects();

  // Rest is the set position minus the velocity after one gravity step of a quarter pixel. The
  // rock chip has y velocity -1 + 0.25 = -0.75, so it rests at (97 - 2, 40 + 0.75) = (95, 40.75),
  // just left of the rock.
  const Vec2Fx rockRest(Px(97) - Px(2), Px(40) + Px(1) - kFxOne / 4);
  // Here the y velocity is 1 + 0.25, giving (40, 79.75), just above the floor at 80.
  const Vec2Fx floorRest(Px(40), Px(81) - Px(1) - kFxOne / 4);
  EXPECT_EQ(rock.velocity, Vec2Fx());
  EXPECT_EQ(rock.angularVelocity, 0);
  EXPECT_EQ(rock.position, rockRest);
  EXPECT_EQ(landed.velocity, Vec2Fx());
  EXPECT_EQ(landed.angularVelocity, 0);
  // Stepped back by the velocity it had (gravity included), then still.
  EXPECT_EQ(landed.position, floorRest);
  for (int i = 0; i < 10; ++i) list->UpdateEffects();
  EXPECT_EQ(landed.position, floorRest);
  EXPECT_EQ(rock.position, rockRest);
  // A chip in the open only falls faster.
  EXPECT_EQ(Chip(e, 2).velocity.y, -Px(2) + 11 * (kFxOne / 4));
}

TEST_F(StoneChipsTest, FadesOutAndEndsOnTheFiftyNinthUpdate) {
  EffectStoneHitGround* e = Make();
  for (int i = 0; i < 58; ++i) list->UpdateEffects();
  ASSERT_EQ(list->GetCount(), 1u);
  // The effect is read only while the list still counts it; after the next update the pointer is
  // not used.
  EXPECT_TRUE(e->GetTimer().IsRunning());
  list->UpdateEffects();
  EXPECT_EQ(list->GetCount(), 0u);
}

TEST_F(StoneChipsTest, EndsAsSoonAsNoCullZoneMeetsTheChips) {
  // The zone now covers x 1000..1127, far from chips near x 40.
  zones.GetFirst()->Translate(Vec2Fx(Px(1000), 0));
  Make();
  list->UpdateEffects();
  EXPECT_EQ(list->GetCount(), 0u);
}

TEST_F(StoneChipsTest, WithoutAMapTheChipsFlyThrough) {
  list->SetCollisionMap(nullptr);
  EffectStoneHitGround* e = Make();
  list->UpdateEffects();
  Chip(e, 0).position = Vec2Fx(Px(97), Px(40));
  Chip(e, 0).velocity = Vec2Fx(Px(2), 0);
  list->UpdateEffects();
  EXPECT_EQ(Chip(e, 0).velocity.x, Px(2));
}

}  // namespace
