// The rooftop balloon over a small layer file: made from its record with its rider,
// its steady path along the waypoints, the camera window, holding the heroine back
// and restarting the stage when the girls fall behind.
#include "cutscenes/balloon/balloon_layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../../gameplay/characters/team_fixture.h"
#include "cutscenes/actors/actor_banks.h"
#include "cutscenes/actors/actor_edrik.h"
#include "engine/k2d/camera.h"
#include "engine/sprite/tile_map_fixture.h"
#include "gameplay/characters/velora_player.h"
#include "gameplay/level/level_world_link.h"
#include "gameplay/level/velora_env_main.h"
#include "support/death.h"
#include "tools/writers/layer_writer.h"
#include "tools/writers/tileset_writer.h"

namespace {

using GameplayTest::Px;

// Answers the level's questions with nothing and counts the restarts, the only call these tests
// look at.
class World : public LevelWorldLink {
 public:
  bool IsHeartFlagSet() const override { return false; }
  const char* GetRoomName(std::uint8_t) const override { return nullptr; }
  void AddRoomCoinCount(std::uint8_t, std::uint32_t&, std::uint32_t&) const override {}
  CoinManager* GetCoinManager() const override { return nullptr; }
  void Restart() override { ++restarts; }
  int restarts = 0;
};

// With the game's team: the balloon measures its girls.
class Balloon : public TeamTest::TeamFixture {
 protected:
  // The tileset is written under the name that the layer file refers to. The maker and the world
  // link are global hooks and are set before the environment exists, as it later builds the
  // balloon from its record through the maker.
  void SetUp() override {
    TeamFixture::SetUp();
    Write("tiles.tsb", TestSupport::AsString(Tools::WriteTileset(TestSupport::FlatTileset(2))));
    Write(BalloonLayer::kFileName, TestSupport::AsString(Tools::WriteLayerFile(
                                       TestSupport::GridLayer(1, 1, "tiles.tsb", [](int, int) { return 1; }))));
    WriteBank(ActorBanks::kEdrik, EngineTest::SmallBank(55));
    SetLevelWorldLink(&world);
    SetBalloonLayerMaker(&BalloonLayer::Make);
    env = std::make_unique<VeloraEnvMain>();
    env->CreateCamera();
  }
  // The team goes before the environment it was created in. The hooks are cleared because the
  // world is a member of this fixture and would leave a dangling pointer for the next test.
  void TearDown() override {
    team.reset();
    env.reset();
    SetBalloonLayerMaker(nullptr);
    SetLevelWorldLink(nullptr);
    TeamFixture::TearDown();
  }
  // The scene's records: the balloon at (x, y) and its waypoints in file order.
  BalloonLayer& Make(int x, int y, const std::vector<std::array<int, 3>>& waypoints = {}) {
    // Packs every record into one buffer, as in a scene file: type 0 is the balloon and type 1 a
    // waypoint whose number is kept in byte1.
    std::vector<std::uint8_t> bytes;
    auto add = [&](std::uint8_t type, int px, int py, int byte1) {
      Tools::ObjectRecord o;
      o.type = type;
      o.x = static_cast<std::int16_t>(px);
      o.y = static_cast<std::int16_t>(py);
      o.byte1 = static_cast<std::uint8_t>(byte1);
      const auto record = Tools::PackObjectRecord(o);
      bytes.insert(bytes.end(), record.begin(), record.end());
    };
    add(0, x, y, 0);
    // A waypoint is given as number, x, y, so the elements are passed on in a different order.
    for (const auto& w : waypoints) add(1, w[1], w[2], w[0]);
    // A packed record is 18 bytes long, so the division gives the number of records.
    env->CreateSpawnPointsFromRecords(bytes.data(), bytes.size() / 18, 0);
    auto* pBalloon = dynamic_cast<BalloonLayer*>(env->GetBalloonLayer());
    // An ASSERT can't be used here, since it returns without a value and this function returns a
    // reference.
    EXPECT_NE(pBalloon, nullptr);
    return *pBalloon;
  }
  void Step(BalloonLayer& balloon, int frames = 1) {
    // The layer draws its rider, so each step is a frame of the queue.
    for (int i = 0; i < frames; ++i) {
      m_queue->BeginFrame();
      balloon.UpdateScroll(*env->GetCamera());
      m_queue->EndFrame();
    }
  }

  std::unique_ptr<VeloraPlayer> team;
  World world;
  std::unique_ptr<VeloraEnvMain> env;
};

// The rider belongs to no entity list and a search by type does not find him, so the layer itself
// has to move and draw him.
TEST_F(Balloon, ARecordMakesItWithItsRiderOutsideTheLists) {
  BalloonLayer& balloon = Make(300, 200);
  EXPECT_EQ(balloon.GetPosition(), Vec2Fx(Px(300), Px(200)));
  EXPECT_EQ(balloon.GetDepthOverrideValue(), -62 * kFxOne);
  EXPECT_TRUE(balloon.IsCameraFree());
  EXPECT_FALSE(balloon.IsFrozen());
  ActorEdrik* pRider = balloon.GetRider();
  ASSERT_NE(pRider, nullptr);
  EXPECT_EQ(pRider->GetEntityList(), nullptr);
  EXPECT_EQ(VeloraEnvMain::FindEntityByType(ActorEdrik::kTypeId, env->GetObjectList()), nullptr);
  EXPECT_EQ(pRider->GetDrawDepth(), 63u);
  EXPECT_EQ(pRider->GetState(), ActorEdrik::kStateBalloon);
  EXPECT_FALSE(pRider->IsGravityEnabled());
  EXPECT_FALSE(pRider->IsMapCollisionEnabled());
  EXPECT_FALSE(pRider->IsSolidCollisionEnabled());
}

// A waypoint counts as reached within 10 px, so the balloon turns early. The path is at most about
// 92 px long, some 300 frames at 0.3 px, far below the limit of 2000.
TEST_F(Balloon, DriftsAtOneSteadySpeedAlongItsPathAndStopsAfterTheLast) {
  // Waypoint 2 lies within 10 px of waypoint 1; file order does not matter.
  BalloonLayer& balloon = Make(100, 100, {{2, 134, 104}, {1, 130, 100}, {3, 130, 160}});
  Vec2Fx previous = balloon.GetPosition();
  int frames = 0;
  while (!balloon.IsFrozen()) {
    Step(balloon);
    ++frames;
    ASSERT_LT(frames, 2000);
    // The frame that ends the path may not move the balloon, so it is left out of the speed check.
    if (balloon.IsFrozen()) break;
    // Every frame moves about 0.3 px: never a frame at rest between segments.
    const double dx = (balloon.GetPosition().x - previous.x) / 4096.0;
    const double dy = (balloon.GetPosition().y - previous.y) / 4096.0;
    // 1228 units are 0.2998 px. The tolerance leaves room for rounding x and y to whole units of
    // 1/4096 px.
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 1228.0 / 4096.0, 0.001) << frames;
    previous = balloon.GetPosition();
  }
  // One past waypoint 3, the number that was looked for and not found.
  EXPECT_EQ(balloon.GetWaypointIndex(), 4);
  // The depth changes only when a path has been completed; a balloon that never found a waypoint
  // keeps -62.
  EXPECT_EQ(balloon.GetDepthOverrideValue(), -255 * kFxOne);
  // Within 10 px of the last waypoint, and there for good.
  EXPECT_LT(std::abs(balloon.GetPosition().y - Px(160)), Px(10));
  const Vec2Fx rest = balloon.GetPosition();
  Step(balloon, 30);
  EXPECT_EQ(balloon.GetPosition(), rest);
  EXPECT_EQ(balloon.GetRider()->GetPosition(), rest);
}

// The search begins at number 1, so a lone waypoint 2 is never used and the balloon freezes where
// it stands.
TEST_F(Balloon, WithoutWaypointOneItFreezesAtItsStart) {
  BalloonLayer& balloon = Make(100, 100, {{2, 300, 100}});
  Step(balloon, 3);
  EXPECT_TRUE(balloon.IsFrozen());
  EXPECT_EQ(balloon.GetPosition(), Vec2Fx(Px(100), Px(100)));
  EXPECT_EQ(balloon.GetDepthOverrideValue(), -62 * kFxOne);
}

// A bit in the environment's freeze mask pauses the balloon without freezing it for good: the
// index stays 0, and the first step after the bit is cleared picks waypoint 1 and moves in the
// same frame.
TEST_F(Balloon, FrozenItNeitherSteersNorMoves) {
  BalloonLayer& balloon = Make(100, 100, {{1, 300, 100}});
  env->GetUpdateFreezeMask().SetBits(32);
  Step(balloon, 10);
  EXPECT_EQ(balloon.GetPosition(), Vec2Fx(Px(100), Px(100)));
  EXPECT_EQ(balloon.GetWaypointIndex(), 0);
  env->GetUpdateFreezeMask().ClearBits(32);
  Step(balloon);
  EXPECT_GT(balloon.GetPosition().x, Px(100));
}

// The balloon starts with the camera free, so a step leaves the bounds alone. It has no waypoints
// and stays at x 500, where 175 is 325 px to its left and 600 is 100 px to its right.
TEST_F(Balloon, TheCameraWindowAppliesOnlyOnceItHoldsTheCamera) {
  BalloonLayer& balloon = Make(500, 200);
  const K2d::Rect before = env->GetCamera()->GetBounds();
  Step(balloon);
  EXPECT_EQ(env->GetCamera()->GetBounds(), before);
  // Sets the clamp flag beforehand, so the last check shows that taking the camera keeps it.
  env->GetCamera()->SetBounds(before, 1);
  balloon.SetNoCameraHold(false);
  balloon.HoldCamera();
  EXPECT_EQ(env->GetCamera()->GetBounds(), K2d::Rect(Px(175), 0, Px(600), Px(700)));
  EXPECT_EQ(env->GetCamera()->GetBoundsClampFlag(), 1);
}

// Positions are in pixels against a balloon at x 1000: 1100 is still allowed and 1101 holds the
// girl, 655 is still allowed and 654 restarts the stage.
struct HoldCase {
  const char* name;
  int girlX;
  int catX;  // 0: the cat is in
  bool held;
  int restarts;
};

class BalloonHold : public Balloon, public testing::WithParamInterface<HoldCase> {};

// With the cat out, the cat's position is measured instead of the girl's, yet the girl is the one
// held: she stands at 1000, within the limits, in both cat cases.
TEST_P(BalloonHold, MeasuresTheActiveCharacterAndHoldsTheGirl) {
  const HoldCase& c = GetParam();
  BalloonLayer& balloon = Make(1000, 200);
  // Keeps the balloon at exactly 1000, since even one frame of drift would shift limits that are
  // tested to the pixel. The measuring still goes on while it is frozen.
  balloon.SetFrozen(true);
  team = std::make_unique<VeloraPlayer>();
  team->SetActionMap(&m_map);
  team->CreateTeam(0, env.get());
  Girl* pGirl = team->GetCurrentGirl();
  team->PlaceGirl(0, Px(c.girlX), Px(200), false);
  if (c.catX != 0) {
    team->CallNibbetOutAt(Px(c.catX), Px(200), false);
    ASSERT_TRUE(team->IsNibbetOut());
  }
  Step(balloon);
  // Both sides are booleans: the pending bits must be 2 when the case expects a hold and something
  // else when it does not.
  EXPECT_EQ(pGirl->GetPendingAxisBits() == 2, c.held);
  EXPECT_EQ(world.restarts, c.restarts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BalloonHold,
    testing::Values(HoldCase{"AtTheLimit", 1100, 0, false, 0}, HoldCase{"PastTheLimit", 1101, 0, true, 0},
                    HoldCase{"TheCatAheadHoldsTheGirl", 1000, 1101, true, 0},
                    HoldCase{"TheGirlBehind", 654, 0, false, 1}, HoldCase{"JustNotBehind", 655, 0, false, 0},
                    HoldCase{"TheCatBehind", 1000, 654, false, 1}),
    [](const testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

// Needs no fixture, because the constructor stops on the null environment.
TEST(BalloonDeath, NeedsItsLevel) {
  EXPECT_DEATH(BalloonLayer(nullptr), TestSupport::Literal("Assert( e )"));
}

}  // namespace
