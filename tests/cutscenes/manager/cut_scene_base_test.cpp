// The scene base: taking the team and giving it back, the screen points, the special
// entities, the girls' depths and what a scene's life does to the start-at-once flag.
#include "cutscenes/manager/cut_scene_base.h"

#include <gtest/gtest.h>

#include "cutscene_fixtures.h"
#include "cutscenes/manager/cut_scene_manager.h"
#include "gameplay/level/level_cut_scene_manager.h"
#include "engine/k2d/camera.h"
#include "gameplay/entities/velora_entity.h"
#include "runtime/files/file_ref_list.h"
#include "support/death.h"

namespace {

using CutSceneTest::TestGirl;

// Drives one scene's Begin, End and helper calls straight on the fixture's team and level, with no
// manager in between, and reads the outcome back from the girls, the cat and the entity lists.
// Scene() binds the shared scene to the level before each use. Where a test looks for a change, it
// first moves the girls away from the value it expects afterwards. The start-at-once test builds
// scenes of its own, because there the lifetime of the scene is what is measured.
class CutSceneBaseTest : public CutSceneTest::CutSceneFixture {
 protected:
  // The scene is a member and exists before SetUp creates m_env, so the level is handed over on
  // each call rather than at construction.
  CutSceneBase& Scene() {
    m_scene.SetEnv(m_env.get());
    return m_scene;
  }
  CutSceneBase m_scene;
};

struct CatCase {
  const char* name;
  std::uint32_t gameState;
  bool catStaysOut;
};

class CutSceneBegin : public CutSceneBaseTest, public testing::WithParamInterface<CatCase> {};

TEST_P(CutSceneBegin, TakesEveryGirlAndTheCatOutOfThePlayersHands) {
  EnterGameState(GetParam().gameState);
  CallCatOut();
  // Set beforehand so that the later check shows Begin clearing it. Invulnerable and vulnerable
  // are separate flags, and Begin leaves both false.
  Girl0().SetInvulnerable(true);
  Scene().Begin();
  EXPECT_EQ(Scene().GetState(), CutSceneBase::kStateBegun);
  for (TestGirl* girl : Girls()) {
    EXPECT_TRUE(girl->IsInputLocked());
    EXPECT_FALSE(girl->IsVulnerable());
  }
  EXPECT_FALSE(Girl0().IsInvulnerable());
  // State 19 takes the cat back in and state 36 leaves it out, but the cat is locked and not
  // vulnerable in both cases.
  EXPECT_EQ(m_team->IsNibbetOut(), GetParam().catStaysOut);
  EXPECT_TRUE(m_team->Cat()->IsInputLocked());
  EXPECT_FALSE(m_team->Cat()->IsVulnerable());
}

INSTANTIATE_TEST_SUITE_P(States, CutSceneBegin,
                         testing::Values(CatCase{"Level", 19, false}, CatCase{"KnightFightKeepsTheCat", 36, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CutSceneBaseTest, EndSendsOnlyTheCurrentGirlAndTheCatBackToIdle) {
  Scene().Begin();
  // Switched after Begin, so End must look up who is current now instead of relying on whoever was
  // current when the scene began.
  ASSERT_TRUE(m_team->SwitchGirl(1, true));
  // The fixture starts everyone in state 2. Moving them to 25 and 26 makes a 2 after End proof
  // that End asked for it.
  for (TestGirl* girl : Girls()) girl->Request(25);
  m_team->Cat()->Request(26);
  m_team->Girl(1)->SetCombatEnabled(false);
  // Cleared after Begin and the switch, so only the requests made by End are counted.
  for (TestGirl* girl : Girls()) girl->defaultAnims = 0;
  Scene().End();
  EXPECT_EQ(m_team->Girl(1)->GetState(), 2);
  EXPECT_TRUE(m_team->Girl(1)->IsReEnterSet());
  EXPECT_EQ(m_team->Cat()->GetState(), 2);
  EXPECT_TRUE(m_team->Girl(1)->IsCombatEnabled());
  for (int i : {0, 2, 3}) EXPECT_EQ(m_team->Girl(i)->GetState(), 25) << i;
  for (TestGirl* girl : Girls()) {
    EXPECT_FALSE(girl->IsInputLocked());
    EXPECT_TRUE(girl->IsVulnerable());
    // The turn is the default animation set, asked of every girl.
    EXPECT_EQ(girl->defaultAnims, 1);
  }
  EXPECT_FALSE(m_team->Cat()->IsInputLocked());
  EXPECT_EQ(m_team->Cat()->defaultAnims, 0);
}

TEST_F(CutSceneBaseTest, TurnsAskEachGirlForHerAnimationSet) {
  for (TestGirl* girl : Girls()) girl->defaultAnims = girl->alternateAnims = 0;
  // Right asks for the alternate set and left for the default one, once per girl for each call.
  Scene().TurnAllGirlsRight();
  for (TestGirl* girl : Girls()) EXPECT_EQ(girl->alternateAnims, 1);
  Scene().TurnAllGirlsLeft();
  for (TestGirl* girl : Girls()) EXPECT_EQ(girl->defaultAnims, 1);
}

struct EdgeCase {
  const char* name;
  int screenWidth;
  int left, centre, right;
};

class CutSceneEdges : public CutSceneBaseTest, public testing::WithParamInterface<EdgeCase> {};

TEST_P(CutSceneEdges, PointsOnTheViewAtTheCurrentGirlsHeight) {
  SetScreenSize(GetParam().screenWidth, 480);
  K2d::Camera* pCamera = new K2d::Camera();
  m_env->SetCamera(pCamera);
  pCamera->SetPosition(Vec2Fx(100 * kFxOne, 40 * kFxOne));
  ASSERT_TRUE(m_team->SwitchGirl(2, true));
  // The girl's height of 77 differs from the camera's 40, which shows whose y the three points
  // take.
  m_team->Girl(2)->SetPosition(Vec2Fx(0, 77 * kFxOne));
  Vec2Fx left, centre, right;
  Scene().GetLeftEdgePoint(left);
  Scene().GetCentrePoint(centre);
  Scene().GetRightEdgePoint(right);
  EXPECT_EQ(left, Vec2Fx(GetParam().left * kFxOne, 77 * kFxOne));
  EXPECT_EQ(centre, Vec2Fx(GetParam().centre * kFxOne, 77 * kFxOne));
  EXPECT_EQ(right, Vec2Fx(GetParam().right * kFxOne, 77 * kFxOne));
}

// The view is half the screen width, measured from the camera's x of 100. At 640 it spans 320,
// giving 100 + 160 = 260 and 100 + 320 = 420. At 854 it spans 427, and half of that is cut to 213,
// giving 313 and 527.
INSTANTIATE_TEST_SUITE_P(Widths, CutSceneEdges,
                         testing::Values(EdgeCase{"Narrow", 640, 100, 260, 420}, EdgeCase{"Wide", 854, 100, 313, 527}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Typed : public VeloraEntity {
  Typed(VeloraEnvMain& env, K2d::EntityList& list, std::uint32_t type) : VeloraEntity(&env, nullptr) {
    SetId(type);
    list.Add(this);
  }
};

TEST_F(CutSceneBaseTest, SpecialEntitiesAreFoundInTheGivenListThenInTheObjectList) {
  Typed* pInEnemies = new Typed(*m_env, m_env->GetEnemyList(), 39);
  // A boss the manager moved to the object list is still found.
  Typed* pMoved = new Typed(*m_env, m_env->GetObjectList(), 56);
  // Shares type 39 with the first entity but is added later; the search must return the earlier
  // one.
  Typed* pSecond = new Typed(*m_env, m_env->GetEnemyList(), 39);
  EXPECT_EQ(Scene().FindSpecialEntity(39, m_env->GetEnemyList()), pInEnemies);
  EXPECT_EQ(Scene().FindSpecialEntity(56, m_env->GetEnemyList()), pMoved);
  (void)pSecond;
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Type 45 is in neither list. A miss ends the process, so a caller gets no null to test for.
  EXPECT_DEATH(Scene().FindSpecialEntity(45, m_env->GetEnemyList()),
               TestSupport::Literal("Special Entity 45 not present in scene!"));
}

TEST_F(CutSceneBaseTest, PlacedActorsAreNeverCulled) {
  Typed* pActor = new Typed(*m_env, m_env->GetObjectList(), 38);
  CutSceneBase::PlaceActor(*pActor, 5 * kFxOne, 6 * kFxOne);
  EXPECT_EQ(pActor->GetPosition(), Vec2Fx(5 * kFxOne, 6 * kFxOne));
  EXPECT_FALSE(pActor->IsCullable());
}

TEST_F(CutSceneBaseTest, GirlsPoseStaggersOrLinesUpTheCompanions) {
  Girl0().SetDrawDepth(10);
  Scene().SetGirlsPose(true);
  // The staggered depth is 144 plus the girl's index; the other pose puts all three companions at
  // 144. Girl 0 keeps the 10 set above in both.
  EXPECT_EQ(m_team->Girl(1)->GetDrawDepth(), 145u);
  EXPECT_EQ(m_team->Girl(2)->GetDrawDepth(), 146u);
  EXPECT_EQ(m_team->Girl(3)->GetDrawDepth(), 147u);
  Scene().SetGirlsPose(false);
  for (int i : {1, 2, 3}) EXPECT_EQ(m_team->Girl(i)->GetDrawDepth(), 144u);
  EXPECT_EQ(Girl0().GetDrawDepth(), 10u);
}

// A scene that opens a level: its flag lasts as long as the scene object.
class OpeningScene : public CutSceneBase {
 public:
  OpeningScene() { SetStartAtOnce(); }
};

TEST_F(CutSceneBaseTest, TheStartAtOnceFlagLastsAsLongAsTheScene) {
  {
    OpeningScene neverBegun;
    EXPECT_TRUE(m_team->IsStartAtOnce());
    // The scene then dies with an entry in its preload list and without Begin or End, so clearing
    // the flag cannot depend on either call.
    neverBegun.GetPreloadList().Add(FileManager::MakeRefAsync(HudBanks::kHud));
  }
  EXPECT_FALSE(m_team->IsStartAtOnce());
  // A scene the level still holds when it is torn down clears it too.
  SetCutSceneManagerMaker(&CutSceneManager::Make);
  // The maker is needed only while the level is constructed, so it is removed again straight
  // afterwards.
  auto pLevel = std::make_unique<VeloraEnvMain>();
  SetCutSceneManagerMaker(nullptr);
  auto* pManager = dynamic_cast<CutSceneManager*>(pLevel->GetCutSceneManager());
  ASSERT_NE(pManager, nullptr);
  pManager->StartWith(new OpeningScene());
  EXPECT_TRUE(pLevel->IsCutSceneActive());
  EXPECT_TRUE(m_team->IsStartAtOnce());
  pLevel.reset();
  EXPECT_FALSE(m_team->IsStartAtOnce());
}

}  // namespace
