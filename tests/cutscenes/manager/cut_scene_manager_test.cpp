// The cut-scene manager over a small level: the wait for the girl, the hold on the
// level while a scene runs, the two ways a scene finishes, the index table's gates,
// and a start that replaces a held scene.
#include "cutscenes/manager/cut_scene_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cutscene_fixtures.h"
#include "cutscenes/scenes/scene_index.h"
#include "gameplay/entities/velora_entity.h"
#include "runtime/video/velora_video_player.h"
#include "support/death.h"

namespace {

using CutSceneTest::LoggingScene;
using CutSceneTest::Step;

// Runs scenes through a CutSceneManager frame by frame and compares what the scene logged with
// what the manager did to the girls, the HUD, the freeze mask, the sound effects and the world's
// running flag. StartWith begins a scene, and each Update then either waits for the girl or
// performs one step, releasing everything in the frame that finishes. Tests pass scripts to
// LoggingScene to choose that frame. The gate and index tests go through Start instead, which
// picks the scene by number.
class CutSceneManagerTest : public CutSceneTest::CutSceneFixture {
 protected:
  // The replay flag is global and would carry over into the next test. The manager must go before
  // the base class destroys the level it points to, and while m_deleted still exists, since the
  // destructor of a scene it holds counts there.
  void TearDown() override {
    g_cinemaReplay = 0;
    m_manager.reset();
    CutSceneFixture::TearDown();
  }
  // Indices count up from 1 within each test, so messages can tell the first scene from the
  // second. The manager takes ownership; a returned pointer is dead once the scene finishes or is
  // replaced.
  LoggingScene* NewScene(LoggingScene::Script script = {}) {
    auto* pScene = new LoggingScene(m_steps, m_deleted, std::move(script));
    pScene->SetSceneIndex(++m_nextIndex);
    return pScene;
  }
  // A scene that finishes in the step of its state 2.
  static void FinishAtOnce(LoggingScene& scene, bool) { scene.SetState(CutSceneBase::kStateFinished); }
  // Built on first use, because m_env does not exist until SetUp has run.
  CutSceneManager& Manager() {
    if (!m_manager) m_manager = std::make_unique<CutSceneManager>(m_env.get());
    return *m_manager;
  }

  std::unique_ptr<CutSceneManager> m_manager;
  std::vector<Step> m_steps;
  int m_deleted = 0;
  std::uint8_t m_nextIndex = 0;
};

// ---- the wait for the current girl ----

struct ReadyCase {
  const char* name;
  std::uint8_t girlState;
  bool startAtOnce;
  bool runsAtOnce;
  std::uint8_t requestedAfter;  // the girl's requested state after the first ask
};

class CutSceneReady : public CutSceneManagerTest, public testing::WithParamInterface<ReadyCase> {};

// Covers both outcomes of the first ask. A ready girl gives one step at once; otherwise the scene
// stays begun, the question is repeated each frame, and the step comes in the first frame after
// she reaches state 2.
TEST_P(CutSceneReady, TheSceneRunsOnlyOnceTheGirlMayBeTakenOver) {
  const ReadyCase& c = GetParam();
  Girl0().Request(c.girlState);
  m_team->SetStartAtOnce(c.startAtOnce);
  Manager().StartWith(NewScene());
  ASSERT_EQ(Manager().GetScene()->GetState(), CutSceneBase::kStateBegun);
  // Begin locked her; from here only the ready question locks her again.
  Girl0().SetInputLocked(false);
  Manager().Update();
  EXPECT_TRUE(Girl0().IsInputLocked());
  EXPECT_EQ(Girl0().GetState(), c.requestedAfter);
  if (c.runsAtOnce) {
    EXPECT_EQ(Manager().GetScene()->GetState(), CutSceneBase::kStateRunning);
    ASSERT_EQ(m_steps.size(), 1u);
    EXPECT_TRUE(m_steps[0].firstFrame);
    return;
  }
  // Held: the step is not called and the question comes again each frame.
  Girl0().SetInputLocked(false);
  Manager().Update();
  EXPECT_TRUE(Girl0().IsInputLocked());
  EXPECT_TRUE(m_steps.empty());
  EXPECT_EQ(Manager().GetScene()->GetState(), CutSceneBase::kStateBegun);
  Girl0().Request(2);
  Manager().Update();
  EXPECT_EQ(Manager().GetScene()->GetState(), CutSceneBase::kStateRunning);
  EXPECT_EQ(m_steps.size(), 1u);
}

// States 2, 3 and 5 let the scene run. 6 and 10 hold it and are left alone, while 32 and 35 are
// also moved on to 34, which still holds. The start-at-once flag skips the wait: state 6 then runs
// in the first frame.
INSTANTIATE_TEST_SUITE_P(
    GirlStates, CutSceneReady,
    testing::Values(ReadyCase{"Idle", 2, false, true, 2}, ReadyCase{"Running", 3, false, true, 3},
                    ReadyCase{"State5", 5, false, true, 5}, ReadyCase{"JumpingHolds", 6, false, false, 6},
                    ReadyCase{"HurtHolds", 10, false, false, 10}, ReadyCase{"State32AsksFor34", 32, false, false, 34},
                    ReadyCase{"State35AsksFor34", 35, false, false, 34},
                    ReadyCase{"StartAtOnceWhileJumping", 6, true, true, 6}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- what a running scene holds, and its release ----

struct Boss : public VeloraEntity {
  Boss(VeloraEnvMain& env, std::uint32_t type) : VeloraEntity(&env, nullptr) {
    SetId(type);
    env.GetEnemyList().Add(this);
  }
};

TEST_F(CutSceneManagerTest, ARunningSceneHoldsTheLevelAndAFinishedOneReleasesIt) {
  EnterGameState(19);
  Boss* pBoss = new Boss(*m_env, 56);
  // Finishes in the third step, so the first two Updates show the hold and the third shows the
  // release.
  Manager().StartWith(NewScene([](LoggingScene& scene, bool) {
    if (scene.GetFrames() == 3) scene.SetState(CutSceneBase::kStateFinished);
  }));
  EXPECT_TRUE(Manager().IsActive());
  EXPECT_TRUE(m_world->hud->IsHidden());
  EXPECT_TRUE(m_world->cutSceneRunning);
  // Begun but waiting: nothing frozen or paused yet.
  EXPECT_FALSE(m_env->GetUpdateFreezeMask().TestBits(UpdateFreezeMask::kEnemies));
  Manager().Update();
  EXPECT_TRUE(m_env->GetUpdateFreezeMask().TestBits(UpdateFreezeMask::kEnemies));
  // While enemies are frozen the boss sits in the object list; the release has to put it back in
  // the enemy list.
  EXPECT_EQ(pBoss->GetEntityList(), &m_env->GetObjectList());
  EXPECT_TRUE(GameSound::AreEffectsPaused());
  Manager().Update();
  ASSERT_NE(Manager().GetScene(), nullptr);
  // The step that sets 4 finishes the scene in the same frame.
  Manager().Update();
  EXPECT_EQ(Manager().GetScene(), nullptr);
  // Update deletes the scene in the same frame as its last step, so no pointer to it may be used
  // after this call.
  EXPECT_EQ(m_deleted, 1);
  EXPECT_FALSE(Manager().IsActive());
  EXPECT_FALSE(m_world->hud->IsHidden());
  EXPECT_FALSE(m_world->cutSceneRunning);
  EXPECT_FALSE(m_env->GetUpdateFreezeMask().TestBits(UpdateFreezeMask::kEnemies));
  EXPECT_EQ(pBoss->GetEntityList(), &m_env->GetEnemyList());
  EXPECT_FALSE(GameSound::AreEffectsPaused());
  EXPECT_FALSE(Girl0().IsInputLocked());
  EXPECT_TRUE(Girl0().IsVulnerable());
  // Idle on the next frame.
  Manager().Update();
  // The fourth Update has no scene to step, so the log stays at three.
  EXPECT_EQ(m_steps.size(), 3u);
}

struct RoomCase {
  const char* name;
  std::uint32_t gameState;
  bool pauses;
};

class CutSceneEffects : public CutSceneManagerTest, public testing::WithParamInterface<RoomCase> {};

TEST_P(CutSceneEffects, TheTrainingRoomsNeverPauseTheEffects) {
  EnterGameState(GetParam().gameState);
  // Finishing in the second step leaves one frame in which the scene is running and the pause can
  // be observed.
  Manager().StartWith(NewScene([](LoggingScene& scene, bool) {
    if (scene.GetFrames() == 2) scene.SetState(CutSceneBase::kStateFinished);
  }));
  Manager().Update();
  EXPECT_EQ(GameSound::AreEffectsPaused(), GetParam().pauses);
  Manager().Update();
  EXPECT_EQ(Manager().GetScene(), nullptr);
  EXPECT_FALSE(GameSound::AreEffectsPaused());
}

// States 30, 37 and 45 keep their effects playing during a scene; 19 and 36 pause them. After the
// finish no case may be left paused.
INSTANTIATE_TEST_SUITE_P(States, CutSceneEffects,
                         testing::Values(RoomCase{"Room30", 30, false}, RoomCase{"Room37", 37, false},
                                         RoomCase{"Room45", 45, false}, RoomCase{"Level19", 19, true},
                                         RoomCase{"Level36", 36, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the replay flag set, finishing deletes the scene and clears the world's running flag but
// keeps the rest of the hold, so the player does not regain control during the fade.
TEST_F(CutSceneManagerTest, AFinishDuringACinemaReplayGoesBackToTheGalleryAndHandsNothingBack) {
  EnterGameState(19);
  g_cinemaReplay = 1;
  LoggingScene* pScene = NewScene(&FinishAtOnce);
  Manager().StartWith(pScene);
  Manager().Update();
  EXPECT_EQ(Manager().GetScene(), nullptr);
  EXPECT_EQ(m_deleted, 1);
  EXPECT_TRUE(IsFlowChangeInProgress());
  // The level is torn down by the change: the hold stays until then.
  EXPECT_TRUE(Manager().IsActive());
  EXPECT_TRUE(m_world->hud->IsHidden());
  EXPECT_FALSE(m_world->cutSceneRunning);
  EXPECT_TRUE(m_env->GetUpdateFreezeMask().TestBits(UpdateFreezeMask::kEnemies));
  EXPECT_TRUE(GameSound::AreEffectsPaused());
  EXPECT_TRUE(Girl0().IsInputLocked());
  // Leaves room for two fades plus two frames and stops early at state 7, so a flow that never
  // arrives fails the check below instead of looping forever.
  for (int i = 0; i <= 2 * kFlowFadeFrames + 2 && GetCurrentStateNumber() != 7; ++i) UpdateGameFlow();
  EXPECT_EQ(GetCurrentStateNumber(), CutSceneManager::kCinemaMenuState);
}

// ---- starting ----

TEST_F(CutSceneManagerTest, ASecondStartEndsAndDeletesTheHeldScene) {
  LoggingScene* pFirst = NewScene();
  Manager().StartWith(pFirst);
  Manager().Update();
  EXPECT_TRUE(m_env->GetUpdateFreezeMask().TestBits(UpdateFreezeMask::kEnemies));
  testing::internal::CaptureStderr();
  // Replacing must release the first scene before beginning the second. In the other order the
  // first one's release would undo the new scene's hidden HUD and running flag, which are checked
  // below.
  Manager().StartWith(NewScene(&FinishAtOnce));
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(m_deleted, 1);
  // The new scene is begun and waits; the first one's freeze is gone with it.
  EXPECT_FALSE(m_env->GetUpdateFreezeMask().TestBits(UpdateFreezeMask::kEnemies));
  EXPECT_FALSE(GameSound::AreEffectsPaused());
  EXPECT_TRUE(Manager().IsActive());
  EXPECT_TRUE(m_world->hud->IsHidden());
  EXPECT_TRUE(m_world->cutSceneRunning);
  EXPECT_NE(printed.find("scene 2 replaces scene 1"), std::string::npos) << printed;
  Manager().Update();
  // The replacement finishes in its first step, bringing the count to two: each scene is deleted
  // exactly once.
  EXPECT_EQ(m_deleted, 2);
  EXPECT_FALSE(Manager().IsActive());
  EXPECT_FALSE(m_world->cutSceneRunning);
}

TEST_F(CutSceneManagerTest, WhileRefusingEveryStartIsIgnored) {
  Manager().SetRefuseStart(true);
  Girl0().SetInputLocked(true);
  Manager().Start(1);
  Manager().StartWith(NewScene());
  EXPECT_EQ(Manager().GetScene(), nullptr);
  EXPECT_FALSE(Manager().IsActive());
  // A refused scene is still deleted, so StartWith owns what it is given even when it does not
  // start it.
  EXPECT_EQ(m_deleted, 1);
  // Not even the girl's control comes back.
  EXPECT_TRUE(Girl0().IsInputLocked());
  EXPECT_FALSE(m_world->hud->IsHidden());
}

TEST_F(CutSceneManagerTest, AHeldSceneIsDeletedWithTheManagerWithoutItsEnd) {
  LoggingScene* pScene = NewScene();
  Manager().StartWith(pScene);
  Manager().Update();
  EXPECT_EQ(pScene->ends, 0);
  m_manager.reset();
  EXPECT_EQ(m_deleted, 1);
  // The scene's End would have unlocked her. Since the scene is gone and its counter can no longer
  // be read, the remaining lock shows that End was not called.
  EXPECT_TRUE(Girl0().IsInputLocked());
}

// The timing of states: a state whose test holds in its first frame lasts one frame; a
// pass-through state's work runs once, one frame after the state before it ended.
TEST_F(CutSceneManagerTest, StatesChangeAtTheNextStepAndPassThroughStatesRunOnce) {
  int passThroughWork = 0;
  // State 2 hands over to 5, 5 to 6, and 6 sets the finish in its third frame. The frame count
  // restarts with each state, which is why 3 is reached on the fifth step overall.
  Manager().StartWith(NewScene([&passThroughWork](LoggingScene& scene, bool) {
    switch (scene.GetState()) {
      case 2: scene.SetState(5); break;
      case 5:
        ++passThroughWork;
        scene.SetState(6);
        break;
      case 6:
        if (scene.GetFrames() == 3) scene.SetState(4);
        break;
      default: break;
    }
  }));
  // Three more Updates than the five steps expected, so a step after the finish would show up in
  // the log.
  for (int i = 0; i < 8; ++i) Manager().Update();
  const std::vector<std::pair<std::int32_t, bool>> expected = {
      {2, true}, {5, true}, {6, true}, {6, false}, {6, false}};
  ASSERT_EQ(m_steps.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(m_steps[i].state, expected[i].first) << i;
    EXPECT_EQ(m_steps[i].firstFrame, expected[i].second) << i;
  }
  EXPECT_EQ(passThroughWork, 1);
  EXPECT_EQ(m_deleted, 1);
}

// ---- the index table ----

struct GateCase {
  const char* name;
  std::uint8_t index;
  unsigned completeLevel;  // 0: none
  // When given, this state is entered before state 20, so the flow has it as the previous one.
  std::uint32_t previousState;  // kFlowNone: no earlier state
  bool builds;
};

class CutSceneGates : public CutSceneManagerTest, public testing::WithParamInterface<GateCase> {};

TEST_P(CutSceneGates, GatedIndicesBuildNoSceneAndGiveTheGirlBack) {
  const GateCase& c = GetParam();
  if (c.completeLevel) EepromData::SetLevelComplete(c.completeLevel);
  EnterGameState(20, c.previousState);
  // Puts her in the condition a scene would leave her in, so that a closed gate has something to
  // give back.
  Girl0().SetInputLocked(true);
  Girl0().SetVulnerable(false);
  Manager().Start(c.index);
  // A closed gate is not an error: Start returns with no scene held and the manager inactive.
  EXPECT_EQ(Manager().GetScene() != nullptr, c.builds);
  EXPECT_EQ(Manager().IsActive(), c.builds);
  if (c.builds) {
    EXPECT_EQ(Manager().GetScene()->GetSceneIndex(), c.index);
    return;
  }
  EXPECT_FALSE(Girl0().IsInputLocked());
  EXPECT_TRUE(Girl0().IsVulnerable());
  EXPECT_FALSE(m_world->hud->IsHidden());
}

// Completing level 1 closes indices 2 and 6 but not 1, 7 or 35. Completing level 2 closes 35,
// while 6 stays open if only level 2 is done. Index 10 depends on the flow instead: closed when
// coming from state 27, open from 26.
INSTANTIATE_TEST_SUITE_P(
    Indices, CutSceneGates,
    testing::Values(GateCase{"Scarecrow", 2, 0, kFlowNone, true}, GateCase{"ScarecrowAfterLevel1", 2, 1, kFlowNone, false},
                    GateCase{"CrownAfterLevel1", 6, 1, kFlowNone, false},
                    GateCase{"IntroAfterLevel1", 1, 1, kFlowNone, true},
                    GateCase{"OutroAfterLevel1", 7, 1, kFlowNone, true},
                    GateCase{"CrownAfterLevel2Only", 6, 2, kFlowNone, true},
                    GateCase{"DestructibleAfterLevel2", 35, 2, kFlowNone, false},
                    GateCase{"DestructibleAfterLevel1", 35, 1, kFlowNone, true},
                    GateCase{"ChaseFromState27", 10, 0, 27, false}, GateCase{"ChaseFromState26", 10, 0, 26, true},
                    GateCase{"Last", 37, 0, kFlowNone, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Such an index still gets a scene that takes the girl first; control returns only with the first
// Update, not within Start.
TEST_F(CutSceneManagerTest, AnIndexWithoutItsClassGivesControlBackInItsFirstStep) {
  Manager().Start(11);
  EXPECT_TRUE(Girl0().IsInputLocked());
  Manager().Update();
  EXPECT_EQ(Manager().GetScene(), nullptr);
  EXPECT_FALSE(Manager().IsActive());
  EXPECT_FALSE(Girl0().IsInputLocked());
}

TEST_F(CutSceneManagerTest, ThePlainStepPrintsOneLineNamingTheIndex) {
  Manager().Start(32);
  // Capturing begins after Start, so the exact comparison covers only what the step prints.
  testing::internal::CaptureStderr();
  Manager().Update();
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed, "CutSceneBase: scene 32 has no script; it finishes at once\n");
  EXPECT_EQ(Manager().GetScene(), nullptr);
}

// Needs no level, since it only reads the table. The two names pin the first and last entries, so
// a shifted table fails here.
TEST(CutSceneIndexTable, EveryIndexHasItsLine) {
  for (int index = SceneIndex::kFirst; index <= SceneIndex::kLast; ++index) {
    const SceneIndex::Entry& entry = SceneIndex::GetEntry(static_cast<std::uint8_t>(index));
    EXPECT_NE(entry.make, nullptr) << index;
    EXPECT_NE(entry.className, nullptr) << index;
  }
  EXPECT_STREQ(SceneIndex::GetEntry(1).className, "CSLvl1Intro");
  EXPECT_STREQ(SceneIndex::GetEntry(37).className, "CSKnightBreakArmor");
}

using CutSceneManagerDeathTest = CutSceneManagerTest;

TEST_F(CutSceneManagerDeathTest, IndicesOutsideTheTableAreFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // 0 and 38 lie just outside 1 to 37 and stop at different checks, each with its own message.
  EXPECT_DEATH(CutSceneManager::CreateScene(0), TestSupport::Literal("Invalid scene index!"));
  EXPECT_DEATH(CutSceneManager::CreateScene(38), TestSupport::Literal("Assert( false )"));
}

TEST_F(CutSceneManagerDeathTest, AStartWithoutAnEnvironmentIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Built by hand because Manager() would pass the fixture's level. Construction accepts null; it
  // is Start that stops the process.
  CutSceneManager manager(nullptr);
  EXPECT_DEATH(manager.Start(1), TestSupport::Literal("CutScene env is unassigned!"));
}

}  // namespace
