// The manager with the real player team on a small level: a scene started while the
// heroine jumps takes the whole team, waits until she has landed, and a scene without
// a script then hands control straight back.
#include <gtest/gtest.h>

#include <memory>

#include "../../gameplay/characters/team_fixture.h"
#include "cutscenes/manager/cut_scene_manager.h"
#include "cutscenes/manager/scene_team.h"
#include "gameplay/characters/velora_player.h"
#include "gameplay/level/level_cut_scene_manager.h"
#include "runtime/input/input.h"

namespace {

using TeamTest::FloorRows;
using TeamTest::Px;

class TeamSceneTest : public TeamTest::TeamFixture {
 protected:
  void SetUp() override {
    TeamFixture::SetUp();
    SetCutSceneManagerMaker(&CutSceneManager::Make);
    m_pLevel = std::make_unique<GameplayTest::Level>(FloorRows(32), 2, 1);
    m_pTeam = std::make_unique<VeloraPlayer>();
    m_pTeam->SetActionMap(&m_map);
    m_pTeam->CreateTeam(0, &m_pLevel->env);
    m_pTeam->PlaceGirl(0, Px(40), Px(120), false);
    Tick(10);
  }
  void TearDown() override {
    m_pTeam.reset();
    m_pLevel.reset();
    SetCutSceneManagerMaker(nullptr);
    TeamFixture::TearDown();
  }
  // The level's frame as far as the team and the manager go.
  void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      m_pLevel->env.GetCharacterList().TickAll();
      if (LevelCutSceneManager* pManager = m_pLevel->env.GetCutSceneManager()) pManager->Update();
    }
  }

  std::unique_ptr<GameplayTest::Level> m_pLevel;
  std::unique_ptr<VeloraPlayer> m_pTeam;
};

TEST_F(TeamSceneTest, TheTeamIsTheScenesTeam) {
  SceneTeam* pTeam = GetSceneTeam();
  ASSERT_NE(pTeam, nullptr);
  EXPECT_EQ(pTeam->GetCurrentGirl(), m_pTeam->GetCurrentGirl());
  EXPECT_EQ(pTeam->GetGirl(0), m_pTeam->GetGirl(0));
  EXPECT_EQ(pTeam->GetNibbet(), m_pTeam->GetNibbet());
  m_pTeam.reset();
  EXPECT_EQ(GetSceneTeam(), nullptr);
}

TEST_F(TeamSceneTest, AScenesHoldWaitsForTheLandingAndThenGivesControlBack) {
  Girl* pHeroine = m_pTeam->GetCurrentGirl();
  ASSERT_EQ(pHeroine->GetState(), Girl::kGirlIdle);
  Key(Input::kKeySpace, Input::kKeyPressed);
  Tick();
  Key(Input::kKeySpace, Input::kKeyHeld);
  Tick(3);
  ASSERT_EQ(pHeroine->GetState(), Girl::kGirlJump);
  Release(Input::kKeySpace);
  m_pLevel->env.StartCutScene(11);
  EXPECT_TRUE(m_pLevel->env.IsCutSceneActive());
  EXPECT_TRUE(pHeroine->IsInputLocked());
  EXPECT_FALSE(pHeroine->IsVulnerable());
  Tick();
  // Still in the air: the scene waits and the heroine stays in the scene's hands.
  EXPECT_TRUE(m_pLevel->env.IsCutSceneActive());
  EXPECT_TRUE(pHeroine->IsInputLocked());
  int frames = 0;
  while (m_pLevel->env.IsCutSceneActive() && frames < 200) {
    Tick();
    ++frames;
  }
  EXPECT_FALSE(m_pLevel->env.IsCutSceneActive());
  EXPECT_GT(frames, 5);
  EXPECT_FALSE(pHeroine->IsInputLocked());
  EXPECT_TRUE(pHeroine->IsVulnerable());
  // She runs again under the player's keys.
  Key(Input::kKeyArrowRight, Input::kKeyHeld);
  Tick(20);
  EXPECT_EQ(pHeroine->GetState(), Girl::kGirlRun);
}

}  // namespace
