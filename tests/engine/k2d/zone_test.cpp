/*
 * Covers rectangular zones and the cull pass that uses them. A zone is either fixed or tied to a
 * camera, and a camera zone moves only when Update is called on it or on its list. The cull pass
 * keeps an entity whose anchor point lies in at least one zone, or which is marked as not
 * cullable. Other entities leave the list and are killed, and the environment is told to delete
 * the killed ones afterwards. RecordingEntity writes these events to a log, which shows their
 * order.
 */
#include "engine/k2d/zone.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/k2d/camera.h"
#include "engine/k2d/cull_controller.h"
#include "engine/k2d/zone_list.h"
#include "recording_entity.h"
#include "runtime/render/renderer.h"

namespace {

using K2dTest::Log;
using K2dTest::RecordingEntity;

constexpr Fixed Px(int pixels) { return pixels * kFxOne; }
Vec2Fx PxV(int x, int y) { return {Px(x), Px(y)}; }

TEST(ZoneTest, FixedZoneKeepsItsSizeWhenMoved) {
  K2d::Zone zone(PxV(10, 20), PxV(100, 50));
  EXPECT_EQ(static_cast<K2d::Rect&>(zone), K2d::Rect(Px(10), Px(20), Px(110), Px(70)));
  // Moving shifts both corners: -5 + 100 = 95 and 7 + 50 = 57. SetSize then keeps the near corner
  // and moves only the far one.
  zone.SetPosition(PxV(-5, 7));
  EXPECT_EQ(static_cast<K2d::Rect&>(zone), K2d::Rect(Px(-5), Px(7), Px(95), Px(57)));
  zone.SetSize(PxV(1, 2));
  EXPECT_EQ(static_cast<K2d::Rect&>(zone), K2d::Rect(Px(-5), Px(7), Px(-4), Px(9)));
  zone.Update();  // no camera: stays
  EXPECT_EQ(static_cast<K2d::Rect&>(zone), K2d::Rect(Px(-5), Px(7), Px(-4), Px(9)));
}

TEST(ZoneTest, FollowingZoneTracksTheCameraAtItsOffset) {
  K2d::Camera camera;
  camera.SetPosition(PxV(100, 200));
  K2d::Zone zone(&camera, PxV(-10, -20), PxV(50, 60));
  // The constructor already places the zone: 100 - 10 = 90 and 200 - 20 = 180, with the size added
  // for the far corner.
  EXPECT_EQ(static_cast<K2d::Rect&>(zone), K2d::Rect(Px(90), Px(180), Px(140), Px(240)));
  camera.SetPosition(PxV(300, 0));
  EXPECT_EQ(zone.x1, Px(90));  // only Update moves it
  zone.Update();
  EXPECT_EQ(static_cast<K2d::Rect&>(zone), K2d::Rect(Px(290), Px(-20), Px(340), Px(40)));
  EXPECT_EQ(zone.GetSize(), PxV(50, 60));
}

TEST(ZoneTest, ListDeletesItsZonesAndUpdatesThemInOrder) {
  // The camera is declared before the list and so outlives it; the following zone holds a pointer
  // to it.
  K2d::Camera camera;
  K2d::ZoneList list;
  K2d::Zone* pFixed = list.AddZone(PxV(0, 0), PxV(10, 10));
  K2d::Zone* pFollow = list.AddFollowZone(&camera, PxV(1, 1), PxV(2, 2));
  EXPECT_EQ(list.GetFirst(), pFixed);
  EXPECT_EQ(list.GetLast(), pFollow);
  EXPECT_EQ(pFixed->m_pNext, pFollow);
  EXPECT_EQ(pFollow->m_pPrevious, pFixed);
  camera.SetPosition(PxV(50, 60));
  list.Update();
  EXPECT_EQ(pFollow->x1, Px(51));
  EXPECT_EQ(pFixed->x1, 0);
}

struct CameraZoneCase {
  const char* name;
  int screenWidth;
  Vec2Fx camera;
  Vec2Fx margin;
  K2d::Rect expected;
};

class CameraZoneTest : public ::testing::TestWithParam<CameraZoneCase> {
 protected:
  // The screen size is global state, so it goes back to 640x480 for the tests that run later.
  void TearDown() override { SetScreenSize(640, 480); }
};

TEST_P(CameraZoneTest, CoversTheViewGrownByTheMargin) {
  const CameraZoneCase& c = GetParam();
  SetScreenSize(c.screenWidth, 480);
  K2d::Camera camera;
  K2d::ZoneList list;
  K2d::Zone* pZone = list.AddCameraZone(&camera, c.margin);
  // The camera moves after the zone was added, so the expected rectangle can only come from the
  // list's Update.
  camera.SetPosition(c.camera);
  list.Update();
  EXPECT_EQ(static_cast<K2d::Rect&>(*pZone), c.expected);
}

// The view is half the screen size in pixels. For a width of 854 it spans 427, so the right edge
// is 1000 + 427 + 384 = 1811, and the bottom edge is 500 + 240 + 384 = 1124.
INSTANTIATE_TEST_SUITE_P(
    Margins, CameraZoneTest,
    ::testing::Values(
        CameraZoneCase{"Cull160", 640, PxV(1000, 500), PxV(160, 160), {Px(840), Px(340), Px(1480), Px(900)}},
        CameraZoneCase{"Cull384Wide", 854, PxV(1000, 500), PxV(384, 384), {Px(616), Px(116), Px(1811), Px(1124)}},
        CameraZoneCase{"Spawn96", 640, PxV(0, 0), PxV(96, 96), {Px(-96), Px(-96), Px(416), Px(336)}},
        CameraZoneCase{"NoMargin", 640, PxV(7, 9), PxV(0, 0), {Px(7), Px(9), Px(327), Px(249)}}),
    [](const auto& info) { return std::string(info.param.name); });

// The cull pass over one entity: where it stands, its flag, which zones exist.
struct CullCase {
  const char* name;
  Vec2Fx position;
  bool neverCulled;
  std::vector<K2d::Rect> zones;
  bool culled;
};

class CullPassTest : public ::testing::TestWithParam<CullCase> {};

TEST_P(CullPassTest, CullsOnlyWhatNoZoneHolds) {
  const CullCase& c = GetParam();
  Log log;
  K2d::Env env;
  K2d::EntityList list;
  auto* pEntity = new RecordingEntity(&env, &log, "e");
  pEntity->SetPosition(c.position);
  pEntity->SetCullable(!c.neverCulled);
  // Bounds far from the anchor: only the anchor point counts.
  pEntity->bounds = K2d::Rect(Px(-100000), Px(-100000), Px(100000), Px(100000));
  list.Add(pEntity);
  Qex::CullController controller;
  // AddZone takes a position and a size, so the corners are converted here.
  for (const K2d::Rect& r : c.zones) controller.AddZone({r.x1, r.y1}, {r.x2 - r.x1, r.y2 - r.y1});
  controller.UpdateZones();
  controller.CullEntities(list);
  const bool culled = list.IsEmpty();
  EXPECT_EQ(culled, c.culled);
  EXPECT_EQ(log, culled ? (Log{"e.culled", "e.killed"}) : Log{});
  // A culled entity has left the list, so it is freed through the environment; one that was kept
  // is still in the list and is deleted there.
  env.DeleteKilled();
  if (!culled) list.DeleteAll();
}

const K2d::Rect kZoneA{Px(0), Px(0), Px(100), Px(100)};
const K2d::Rect kZoneB{Px(500), Px(0), Px(600), Px(100)};

// Both edges belong to a zone, and one raw step past the far edge is outside. BetweenZones stands
// at 300, in the gap from 100 to 500, so zones are tested one by one and not as one enclosing
// rectangle.
INSTANTIATE_TEST_SUITE_P(
    Cases, CullPassTest,
    ::testing::Values(CullCase{"Inside", PxV(50, 50), false, {kZoneA}, false},
                      CullCase{"OnTheFarEdge", PxV(100, 100), false, {kZoneA}, false},
                      CullCase{"OnTheNearEdge", PxV(0, 0), false, {kZoneA}, false},
                      CullCase{"OneStepPastTheFarEdge", {Px(100) + 1, Px(50)}, false, {kZoneA}, true},
                      CullCase{"InTheSecondZone", PxV(550, 50), false, {kZoneA, kZoneB}, false},
                      CullCase{"BetweenZones", PxV(300, 50), false, {kZoneA, kZoneB}, true},
                      CullCase{"NeverCulledFarAway", PxV(90000, 90000), true, {kZoneA}, false},
                      CullCase{"NoZoneCullsEverything", PxV(50, 50), false, {}, true},
                      CullCase{"NoZoneKeepsNeverCulled", PxV(50, 50), true, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// An environment whose cull of one entity also kills another.
class CullAlsoKills : public K2d::Env {
 public:
  bool CullEntity(K2d::Entity* pEntity) override {
    const bool culled = K2d::Env::CullEntity(pEntity);
    // The exchange clears m_pVictim before the kill, so the victim is killed once although this
    // runs for each culled entity.
    if (K2d::Entity* pVictim = std::exchange(m_pVictim, nullptr)) KillEntity(pVictim);
    return culled;
  }
  K2d::Entity* m_pVictim = nullptr;
};

TEST(CullWalkTest, AnOnCulledThatKillsTheNextEntityDoesNotEndTheWalk) {
  Log log;
  CullAlsoKills env;
  K2d::EntityList list;
  auto* x = new RecordingEntity(&env, &log, "x");
  auto* y = new RecordingEntity(&env, &log, "y");
  auto* z = new RecordingEntity(&env, &log, "z");
  for (RecordingEntity* e : {x, y, z}) {
    e->SetPosition(PxV(1000, 0));
    list.Add(e);
  }
  env.m_pVictim = y;
  Qex::CullController controller;
  controller.AddZone(PxV(0, 0), PxV(10, 10));
  controller.CullEntities(list);
  // Culling x also kills y, the entity the walk would visit next. y is therefore killed without
  // being culled, and the walk must still reach z instead of following a link out of the removed
  // y.
  EXPECT_EQ(log, (Log{"x.culled", "x.killed", "y.killed", "z.culled", "z.killed"}));
  EXPECT_TRUE(list.IsEmpty());
  env.DeleteKilled();
}

}  // namespace
