// The manager with the real player team on a small level: a scene started while the
// heroine jumps takes the whole team, waits until she has landed, and a scene without
// a script then hands control straight back.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../../gameplay/characters/team_fixture.h"
#include "cutscenes/manager/cut_scene_manager.h"
#include "gameplay/entities/player_team_link.h"
#include "gameplay/characters/velora_player.h"
#include "gameplay/level/level_cut_scene_manager.h"
#include "runtime/input/input.h"
#include "tools/writers/file_output.h"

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

// Scenes ask the running team; the level below them asks its view, which the team installs.
TEST_F(TeamSceneTest, TheScenesFindTheRunningTeamAndTheLevelItsView) {
  ASSERT_EQ(VeloraPlayer::GetInstance(), m_pTeam.get());
  PlayerTeamLink* pView = GetPlayerTeamLink();
  ASSERT_NE(pView, nullptr);
  EXPECT_EQ(pView->GetCurrentGirl(), m_pTeam->GetCurrentGirl());
  EXPECT_EQ(pView->GetGirl(0), m_pTeam->GetGirl(0));
  EXPECT_EQ(pView->GetOutCat(), nullptr);
  m_pTeam.reset();
  EXPECT_EQ(VeloraPlayer::GetInstance(), nullptr);
  EXPECT_EQ(GetPlayerTeamLink(), nullptr);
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

// The sample level's zone at x 700 to 760 starts the plain scene 11: jumping into it,
// the heroine is held in the air, lands, and runs on under the player's keys.
class SampleLevelScene : public TeamTest::TeamFixture {
 protected:
  void SetUp() override {
    TeamFixture::SetUp();
    for (const char* name : {"sample_level.scn", "sample_level_pf.lyb", "sample_level_bg.lyb", "sample_tiles.tsb",
                             "types.tyb", "black_screen.anb"}) {
      const auto bytes = Tools::ReadWholeFile(std::filesystem::path(VELORA_TEST_DATA_DIR) / name);
      ASSERT_TRUE(bytes.has_value()) << name;
      Write(name, std::string(bytes->begin(), bytes->end()));
    }
    SetCutSceneManagerMaker(&CutSceneManager::Make);
    m_pEnv = std::make_unique<VeloraEnvMain>();
    m_pTeam = std::make_unique<VeloraPlayer>();
    m_pTeam->SetActionMap(&m_map);
    m_pTeam->CreateTeam(0, m_pEnv.get());
    m_pEnv->AddScene("sample_level");
    m_pEnv->SetupLevel(0);
  }
  void TearDown() override {
    m_pTeam.reset();
    m_pEnv.reset();
    SetCutSceneManagerMaker(nullptr);
    TeamFixture::TearDown();
  }
  std::unique_ptr<VeloraEnvMain> m_pEnv;
  std::unique_ptr<VeloraPlayer> m_pTeam;
};

TEST_F(SampleLevelScene, TheZonesSceneTakesTheTeamWaitsAndGivesControlBack) {
  Girl* pHeroine = m_pTeam->GetCurrentGirl();
  ASSERT_NE(pHeroine, nullptr);
  Key(Input::kKeyArrowRight, Input::kKeyHeld);
  int frames = 0;
  while (pHeroine->GetX() < Px(680) && frames < 600) {
    m_pEnv->Tick();
    ++frames;
  }
  ASSERT_LT(frames, 600);
  EXPECT_FALSE(m_pEnv->IsCutSceneActive());
  Key(Input::kKeySpace, Input::kKeyPressed);
  m_pEnv->Tick();
  Key(Input::kKeySpace, Input::kKeyHeld);
  int heldFrames = 0;
  testing::internal::CaptureStderr();
  for (int i = 0; i < 120; ++i) {
    m_pEnv->Tick();
    if (m_pEnv->IsCutSceneActive()) {
      ++heldFrames;
      EXPECT_TRUE(pHeroine->IsInputLocked());
    }
  }
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_GT(heldFrames, 0);
  EXPECT_FALSE(m_pEnv->IsCutSceneActive());
  EXPECT_NE(printed.find("scene 11 has no script"), std::string::npos) << printed;
  EXPECT_FALSE(pHeroine->IsInputLocked());
  EXPECT_GT(pHeroine->GetX(), Px(760));
}

}  // namespace
