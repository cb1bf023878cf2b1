/*
 * Exercises the path from a spawn point to a living entity. A controller keeps its points in a
 * grid or a list; UpdateZones compares them with the zones and maintains the active list, and
 * SpawnActive then calls Spawn on each active point. The tests cover grid sizes and node lookup
 * first, then activation with both containers, and finally an environment whose moving camera
 * spawns walkers and culls them. Points are handed over on adding, even when they are refused, and
 * mostly report through a shared log whose order is part of what is checked.
 */
#include "engine/k2d/spawn_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/k2d/camera.h"
#include "engine/k2d/cull_controller.h"
#include "engine/k2d/entity_list.h"
#include "engine/k2d/spawn_point.h"
#include "engine/k2d/spawn_point_grid.h"
#include "engine/k2d/spawn_point_list.h"
#include "recording_entity.h"
#include "runtime/render/renderer.h"
#include "support/death.h"

namespace {

using K2dTest::Log;
using K2dTest::RecordingEntity;

constexpr Fixed Px(int pixels) { return pixels * kFxOne; }
Vec2Fx PxV(int x, int y) { return {Px(x), Px(y)}; }

// A point that logs its hooks and counts its deletion.
class LoggingPoint : public K2d::SpawnPoint {
 public:
  // Starts enabled, so a test has to switch a point off explicitly. The log and the deletion
  // counter are both optional and borrowed.
  LoggingPoint(Log* pLog, std::string name, Vec2Fx position, int* pDeleted = nullptr)
      : K2d::SpawnPoint(0, 0), m_pLog(pLog), m_name(std::move(name)), m_pDeleted(pDeleted) {
    SetPosition(position);
    SetEnabled(true);
  }
  ~LoggingPoint() override {
    if (m_pDeleted) ++*m_pDeleted;
  }
  void Spawn() override { Record("spawn"); }
  // Logs, then lets the base class do the real work, so IsActive stays truthful.
  void Activate() override {
    Record("activate");
    K2d::SpawnPoint::Activate();
  }
  void Deactivate() override {
    Record("deactivate");
    K2d::SpawnPoint::Deactivate();
  }

 protected:
  void Record(const char* what) {
    if (m_pLog) m_pLog->push_back(m_name + "." + what);
  }
  Log* m_pLog;
  std::string m_name;
  int* m_pDeleted;
};

// ---- Grid construction -------------------------------------------------------

struct GridSizeCase {
  const char* name;
  K2d::Rect rect;
  std::uint32_t nodeSize;
  std::int32_t x;
  std::int32_t y;
};

class GridSizeTest : public ::testing::TestWithParam<GridSizeCase> {};

TEST_P(GridSizeTest, PartNodesCountWhole) {
  const GridSizeCase& c = GetParam();
  const Qex::SpawnPointGrid grid(c.nodeSize, c.rect);
  EXPECT_EQ(grid.GetGridSizeX(), c.x);
  EXPECT_EQ(grid.GetGridSizeY(), c.y);
  EXPECT_EQ(grid.GetNodeCount(), static_cast<std::uint32_t>(c.x * c.y));
  EXPECT_EQ(grid.GetOrigin(), Vec2Fx(c.rect.x1, c.rect.y1));
  // A new grid has no node objects yet; they are made when a point arrives.
  for (std::uint32_t i = 0; i < grid.GetNodeCount(); ++i) EXPECT_EQ(grid.GetNode(i), nullptr);
}

// Sizes are divided by the node size and rounded up: 1000 / 256 is 3.9 and gives 4, 300 / 256 is
// 1.2 and gives 2. What counts is the extent, not the coordinates, so -300 to -44 is 256 pixels
// and exactly one node.
INSTANTIATE_TEST_SUITE_P(
    Sizes, GridSizeTest,
    ::testing::Values(GridSizeCase{"Rect1000x300", {0, 0, Px(1000), Px(300)}, 256, 4, 2},
                      GridSizeCase{"ExactNodes", {0, 0, Px(512), Px(256)}, 256, 2, 1},
                      GridSizeCase{"OnePixelOverANode", {0, 0, Px(257), Px(256)}, 256, 2, 1},
                      GridSizeCase{"NegativeOrigin", {Px(-300), Px(-20), Px(-44), Px(1)}, 256, 1, 1},
                      GridSizeCase{"SmallNodes", {0, 0, Px(100), Px(30)}, 16, 7, 2},
                      GridSizeCase{"Level16000", {0, 0, Px(16000), Px(480)}, 256, 63, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// x and y are pixels when fromRect is set and node counts otherwise, matching the two
// constructors.
struct GridAssertCase {
  const char* name;
  std::int32_t x;
  std::int32_t y;
  std::uint32_t nodeSize;
  bool fromRect;
  const char* text;
};

class GridAssertDeathTest : public ::testing::TestWithParam<GridAssertCase> {};

TEST_P(GridAssertDeathTest, StopsWithTheCheckInOrder) {
  const GridAssertCase& c = GetParam();
  const auto make = [&c] {
    if (c.fromRect) {
      Qex::SpawnPointGrid grid(c.nodeSize, K2d::Rect(0, 0, Px(c.x), Px(c.y)));
    } else {
      Qex::SpawnPointGrid grid(c.x, c.y, c.nodeSize, Vec2Fx());
    }
  };
  // The anchor requires the assertion to be the first thing printed, so a case with several bad
  // values also proves which check comes first.
  EXPECT_DEATH(make(), "^" + TestSupport::Literal(c.text) + "\n");
}

// Width is checked before height and height before node size. With a node size of 0 over a
// rectangle, the constructor must get through its size calculation without dividing by zero and
// pass the first two checks before it stops at the third.
INSTANTIATE_TEST_SUITE_P(
    Checks, GridAssertDeathTest,
    ::testing::Values(
        GridAssertCase{"NoWidth", 0, 300, 256, true, "Assert( vGridSize.x > 0 ) K2d\\src\\QexSpawnPointGrid  : 61"},
        GridAssertCase{"NegativeWidth", -10, 300, 256, true,
                       "Assert( vGridSize.x > 0 ) K2d\\src\\QexSpawnPointGrid  : 61"},
        GridAssertCase{"NoHeight", 300, 0, 256, true, "Assert( vGridSize.y > 0 ) K2d\\src\\QexSpawnPointGrid  : 62"},
        GridAssertCase{"NothingAtAllNamesWidthFirst", 0, 0, 0, false,
                       "Assert( vGridSize.x > 0 ) K2d\\src\\QexSpawnPointGrid  : 61"},
        GridAssertCase{"NodeSizeZero", 4, 2, 0, false, "Assert( nodeSize > 0 ) K2d\\src\\QexSpawnPointGrid  : 63"},
        GridAssertCase{"NodeSizeZeroOverARect", 1000, 300, 0, true,
                       "Assert( nodeSize > 0 ) K2d\\src\\QexSpawnPointGrid  : 63"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Nodes of points ---------------------------------------------------------

struct NodeCase {
  const char* name;
  Vec2Fx position;
  std::uint32_t node;
};

class NodeIndexTest : public ::testing::TestWithParam<NodeCase> {};

// 4 x 2 nodes of 256 pixels from (100, 50).
TEST_P(NodeIndexTest, FindsTheCellOrNone) {
  const Qex::SpawnPointGrid grid(4, 2, 256, PxV(100, 50));
  EXPECT_EQ(grid.NodeIndexOf(GetParam().position), GetParam().node);
}

constexpr std::uint32_t kNone = Qex::SpawnPointGrid::kNoNode;

// Nodes are numbered along the rows, row * 4 + column. The second column starts at 100 + 256 = 356
// and the second row at 50 + 256 = 306, so (100, 306) is node 4. The near edges belong to the grid
// and the far ones, 1124 and 562, do not. One step left of or above the origin must give no node
// rather than round into node 0.
INSTANTIATE_TEST_SUITE_P(
    Cells, NodeIndexTest,
    ::testing::Values(NodeCase{"Origin", PxV(100, 50), 0}, NodeCase{"JustLeftOfOrigin", {Px(100) - 1, Px(50)}, kNone},
                      NodeCase{"JustAboveOrigin", {Px(100), Px(50) - 1}, kNone},
                      NodeCase{"LastOfFirstCell", {Px(356) - 1, Px(306) - 1}, 0},
                      NodeCase{"SecondCell", PxV(356, 50), 1}, NodeCase{"SecondRow", PxV(100, 306), 4},
                      NodeCase{"FarCorner", {Px(1124) - 1, Px(562) - 1}, 7},
                      NodeCase{"PastTheRight", PxV(1124, 50), kNone}, NodeCase{"PastTheBottom", PxV(100, 562), kNone},
                      NodeCase{"FarAwayDoesNotWrap", {0x7FFFFFFF, 0x7FFFFFFF}, kNone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpawnPointGridTest, MakesANodeOnlyWhereAPointArrives) {
  Qex::SpawnPointGrid grid(4, 2, 256, Vec2Fx());
  int deleted = 0;
  grid.Add(new LoggingPoint(nullptr, "a", PxV(300, 300), &deleted));
  grid.Add(new LoggingPoint(nullptr, "b", PxV(400, 500), &deleted));
  // Both points have 256 to 511 on each axis, so column 1 and row 1: node 1 * 4 + 1 = 5.
  for (std::uint32_t i = 0; i < grid.GetNodeCount(); ++i) EXPECT_EQ(grid.GetNode(i) != nullptr, i == 5) << i;
  Qex::SpawnPointGridNode* pNode = grid.GetNode(5);
  ASSERT_NE(pNode->GetFirst(), nullptr);
  // The first point's successor being the last one means the node holds exactly two.
  EXPECT_EQ(pNode->GetFirst()->m_pNext, pNode->GetLast());
  // Deletes the node along with its points, so pNode must not be used after this.
  grid.DeleteAll();
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(grid.GetNode(5), nullptr);
}

TEST(SpawnPointGridTest, APointOutsideTheGridIsDeletedAtOnceWithOneLine) {
  Qex::SpawnPointGrid grid(4, 2, 256, Vec2Fx());
  int deleted = 0;
  ::testing::internal::CaptureStderr();
  // Add takes ownership even when it refuses the point, so a caller must not keep using the
  // pointer without knowing that it was placed.
  grid.Add(new LoggingPoint(nullptr, "out", PxV(-1, 10), &deleted));
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(printed, "Spawn point at (-1, 10) lies outside the spawn grid; deleted\n");
  for (std::uint32_t i = 0; i < grid.GetNodeCount(); ++i) EXPECT_EQ(grid.GetNode(i), nullptr);
}

TEST(SpawnControllerTest, APointWithoutAContainerIsDeletedAtOnce) {
  Qex::SpawnController controller;
  int deleted = 0;
  ::testing::internal::CaptureStderr();
  controller.AddSpawnPoint(new LoggingPoint(nullptr, "lost", PxV(70, -3), &deleted));
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(printed, "Spawn point at (70, -3) given to a spawn controller without a container; deleted\n");
  controller.UpdateZones();  // no container: nothing to do, nothing to crash
  controller.SpawnActive();
}

// ---- Activation --------------------------------------------------------------

// A controller over a grid (or a list) from the origin, one fixed zone, points by name.
class ActivationTest : public ::testing::TestWithParam<bool> {
 protected:
  // The parameter picks the container. The same expectations hold for both, which keeps the grid's
  // node lookup from changing which points are activated or in what order. The grid spans 8 * 256
  // = 2048 pixels each way.
  void SetUp() override {
    if (GetParam()) {
      controller.CreateGrid(8, 8, 256, Vec2Fx());
    } else {
      controller.CreateList();
    }
  }
  // The controller owns the point; the returned pointer is for inspection and ends with it.
  LoggingPoint* Point(const char* name, Vec2Fx position) {
    auto* p = new LoggingPoint(&log, name, position);
    controller.AddSpawnPoint(p);
    return p;
  }
  // Declared before the controller and therefore destroyed after it, so the points' pointers to
  // the log stay valid.
  Log log;
  Qex::SpawnController controller;
};

TEST_P(ActivationTest, TheZoneEdgesAreInclusive) {
  // A zone takes a position and a size, so this one covers 300 to 500 by 300 to 400. The points
  // that miss do so by 1/4096 pixel.
  controller.AddZone(PxV(300, 300), PxV(200, 100));
  LoggingPoint* onFar = Point("onFar", PxV(500, 400));
  LoggingPoint* beyond = Point("beyond", {Px(500) + 1, Px(400)});
  LoggingPoint* onNear = Point("onNear", PxV(300, 300));
  LoggingPoint* below = Point("below", {Px(400), Px(400) + 1});
  controller.UpdateZones();
  EXPECT_TRUE(onFar->IsActive());
  EXPECT_FALSE(beyond->IsActive());
  EXPECT_TRUE(onNear->IsActive());
  EXPECT_FALSE(below->IsActive());
  EXPECT_EQ(log, (Log{"onFar.activate", "onNear.activate"}));
}

TEST_P(ActivationTest, OnlyEnabledPointsAreActivatedAndDeactivated) {
  K2d::Zone* pZone = controller.AddZone(PxV(0, 0), PxV(100, 100));
  LoggingPoint* a = Point("a", PxV(50, 50));
  LoggingPoint* b = Point("b", PxV(60, 60));
  LoggingPoint* off = Point("off", PxV(70, 70));
  off->SetEnabled(false);
  controller.UpdateZones();
  EXPECT_EQ(log, (Log{"a.activate", "b.activate"}));
  // An active point that is no longer enabled stays active outside every zone.
  b->SetEnabled(false);
  pZone->SetPosition(PxV(1000, 1000));
  log.clear();
  controller.UpdateZones();
  EXPECT_EQ(log, (Log{"a.deactivate"}));
  EXPECT_FALSE(a->IsActive());
  EXPECT_TRUE(b->IsActive());
  // First and last being the same point shows that a was unlinked and b alone remains.
  EXPECT_EQ(controller.GetFirstActive(), b);
  EXPECT_EQ(controller.GetLastActive(), b);
}

TEST_P(ActivationTest, LeaversGoBeforeNewcomersAndStayersAreLeftAlone) {
  K2d::Zone* pZone = controller.AddZone(PxV(0, 0), PxV(100, 100));
  Point("left", PxV(10, 10));
  Point("stays", PxV(90, 10));
  Point("enters", PxV(150, 10));
  controller.UpdateZones();
  // The zone now covers 80 to 180: x = 10 falls out, 90 stays and 150 comes in. The point that
  // stays gets no second activation, and the newcomer joins the active list behind it.
  pZone->SetPosition(PxV(80, 0));
  controller.UpdateZones();
  controller.SpawnActive();
  EXPECT_EQ(log, (Log{"left.activate", "stays.activate", "left.deactivate", "enters.activate", "stays.spawn",
                      "enters.spawn"}));
}

TEST_P(ActivationTest, ZonesAboveOrLeftOfTheOriginActivateNothing) {
  // The zones end at -1, on x here and on y in the next line. Clamping such a range to the grid's
  // first cells must not bring in the point at the origin.
  controller.AddZone(PxV(-500, 0), PxV(499, 2000));
  controller.AddZone(PxV(0, -500), PxV(2000, 499));
  Point("corner", PxV(0, 0));
  controller.UpdateZones();
  EXPECT_EQ(log, Log{});
}

TEST_P(ActivationTest, AZoneOverTheNearCornerActivatesWhatItCovers) {
  // Covers up to -500 + 800 = 300, so the point at 300 lies on the edge and the one at 301
  // outside.
  controller.AddZone(PxV(-500, -500), PxV(800, 800));
  Point("corner", PxV(0, 0));
  Point("inner", PxV(300, 300));
  Point("outer", PxV(301, 10));
  controller.UpdateZones();
  EXPECT_EQ(log, (Log{"corner.activate", "inner.activate"}));
}

TEST_P(ActivationTest, AZoneBeyondTheGridIsClampedToIt) {
  // The zone ends far past the grid's 2048 pixels, so the range of nodes searched has to stop at
  // the last one, where the point lies.
  controller.AddZone(PxV(1800, 1800), PxV(100000, 100000));
  Point("lastCell", PxV(2047, 2047));
  controller.UpdateZones();
  EXPECT_EQ(log, (Log{"lastCell.activate"}));
}

TEST_P(ActivationTest, DeletingAllPointsEmptiesTheActiveList) {
  controller.AddZone(PxV(0, 0), PxV(100, 100));
  Point("a", PxV(1, 1));
  controller.UpdateZones();
  ASSERT_NE(controller.GetFirstActive(), nullptr);
  // Active points are deleted without a deactivate call, so nothing further is logged and the
  // later calls find empty lists.
  controller.DeleteAllPoints();
  EXPECT_EQ(controller.GetFirstActive(), nullptr);
  controller.SpawnActive();
  controller.UpdateZones();
  EXPECT_EQ(log, (Log{"a.activate"}));
}

INSTANTIATE_TEST_SUITE_P(Containers, ActivationTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Grid" : "List"); });

// A point whose spawn takes it out of the active list.
class LeavingPoint : public LoggingPoint {
 public:
  LeavingPoint(Log* pLog, std::string name, Qex::SpawnController* pController)
      : LoggingPoint(pLog, std::move(name), Vec2Fx()), m_pController(pController) {}
  void Spawn() override {
    Record("spawn");
    // Unlinks this point while SpawnActive is still walking the active list, so the walk cannot
    // rely on the point's own link after Spawn returns.
    m_pController->DeactivatePoint(this);
  }

 private:
  Qex::SpawnController* m_pController;
};

TEST(SpawnControllerTest, APointLeavingTheActiveListInItsSpawnDoesNotEndTheWalk) {
  Log log;
  Qex::SpawnController controller;
  controller.CreateList();
  controller.AddZone(PxV(-10, -10), PxV(20, 20));
  auto* a = new LeavingPoint(&log, "a", &controller);
  auto* b = new LoggingPoint(&log, "b", Vec2Fx());
  controller.AddSpawnPoint(a);
  controller.AddSpawnPoint(b);
  controller.UpdateZones();
  log.clear();
  controller.SpawnActive();
  controller.SpawnActive();
  // The first walk logs a's spawn and departure and still reaches b; the second finds b alone.
  EXPECT_EQ(log, (Log{"a.spawn", "a.deactivate", "b.spawn", "b.spawn"}));
  EXPECT_EQ(controller.GetFirstActive(), b);
}

// ---- A level in motion -------------------------------------------------------

// A point that makes one walker per activation while its last one lives on.
class WalkerPoint : public LoggingPoint {
 public:
  WalkerPoint(Log* pLog, std::string name, Vec2Fx position, K2d::Env* pEnv, K2d::EntityList* pList)
      : LoggingPoint(pLog, std::move(name), position), m_pEnv(pEnv), m_pList(pList) {}
  // Called on each tick while the point is active, so the flag limits it to one walker per
  // activation. The entity is named after the point, P400 giving E400, and is told its spawn point
  // so that its end can be reported back.
  void Spawn() override {
    if (m_spawned) return;
    Record("spawn");
    auto* pEntity = new RecordingEntity(m_pEnv, m_pLog, "E" + m_name.substr(1));
    pEntity->SetPosition(m_position);
    pEntity->SetSpawnPoint(this);
    m_pList->Add(pEntity);
    m_spawned = m_alive = true;
  }
  void Activate() override {
    LoggingPoint::Activate();
    // Permits a new walker if the last one is gone. If it still lives, the flag stays set and
    // coming back into the zone does not make a second.
    m_spawned = m_alive;
  }
  void OnEntityKilled() override { m_alive = false; }

 private:
  K2d::Env* m_pEnv;
  K2d::EntityList* m_pList;
  bool m_spawned = false;
  bool m_alive = false;
};

// An environment with one spawn and one cull controller, its camera on a script.
class ScriptedEnv : public K2d::Env {
 public:
  ScriptedEnv() {
    spawning.CreateGrid(256, K2d::Rect(0, 0, Px(2048), Px(256)));
    // The cull margin of 64 is wider than the spawn margin of 16, so a walker made just inside the
    // spawn zone is not culled at once.
    spawning.AddCameraZone(&camera, PxV(16, 16));
    culling.AddCameraZone(&camera, PxV(64, 64));
  }
  // Clears the entities while the points they refer to still exist. Left to member destruction,
  // the spawn controller would go first, since it is declared after the list.
  ~ScriptedEnv() override { entities.DeleteAll(); }
  void UpdateSpawning() override { spawning.SpawnActive(); }
  void UpdateCamera() override { camera.SetPosition(PxV(cameraX, 0)); }
  void UpdateSpawnZones() override { spawning.UpdateZones(); }
  void UpdateCullZones() override { culling.UpdateZones(); }
  void CullEntities() override { culling.CullEntities(entities); }

  int cameraX = 0;
  K2d::Camera camera;
  K2d::EntityList entities;
  Qex::SpawnController spawning;
  Qex::CullController culling;
};

TEST(SpawnAndCullTest, ACameraPathSpawnsNearTheViewAndCullsBehindIt) {
  SetScreenSize(640, 480);
  // Declared before the environment because entities deleted in its destructor still write to the
  // log.
  Log log;
  ScriptedEnv env;
  for (int x : {400, 800, 1500}) {
    const std::string name = "P" + std::to_string(x);
    env.spawning.AddSpawnPoint(new WalkerPoint(&log, name, PxV(x, 100), &env, &env.entities));
  }
  // View 320 wide: spawn zone from camera - 16 to camera + 336, cull zone from
  // camera - 64 to camera + 384.
  // The camera's x each tick, and what the tick spawned, (de)activated and culled.
  std::vector<Log> seen;
  const std::vector<int> path = {0, 100, 200, 400, 500, 500, 100, 100, 1200, 1200, 1200};
  for (int x : path) {
    log.clear();
    env.cameraX = x;
    env.Tick();
    Log events;
    for (const std::string& e : log) {
      // The ending "activate" matches "deactivate" too; the other hooks an entity logs, such as
      // its deletion, are left out.
      if (e.ends_with(".spawn") || e.ends_with("activate") || e.ends_with(".culled")) events.push_back(e);
    }
    seen.push_back(events);
  }
  // Spawning runs before the camera and zones are updated, so a spawn follows its activation by
  // one tick. At camera 100 the spawn zone is 84 to 436 and P400 becomes active; E400 appears on
  // the next tick. At 500 the cull zone starts at 436, so E400 goes, while the spawn zone reaches
  // 836 and takes in P800. Returning to 100 makes a new E400, because the first one was reported
  // as killed.
  const std::vector<Log> expected = {
      {},
      {"P400.activate"},
      {"P400.spawn"},
      {},
      {"P400.deactivate", "P800.activate", "E400.culled"},
      {"P800.spawn"},
      {"P800.deactivate", "P400.activate", "E800.culled"},
      {"P400.spawn"},
      {"P400.deactivate", "P1500.activate", "E400.culled"},
      {"P1500.spawn"},
      {},
  };
  EXPECT_EQ(seen, expected);
  ASSERT_NE(env.entities.GetFirst(), nullptr);
  // E1500 is the sole survivor: the culled walkers have left the list as well.
  EXPECT_EQ(env.entities.GetFirst(), env.entities.GetLast());
}

}  // namespace
