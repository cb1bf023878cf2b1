// The level's dialogue manager behind the level core's interface, and the action
// map's confirm and back as the dialogue toolkit reads them.
#include "cutscenes/level_dialog/game_dialog_manager.h"

#include <gtest/gtest.h>

#include "../dialog/fake_dialog.h"
#include "gameplay/input/game_action_map.h"
#include "gameplay/level/level_dialog_manager.h"
#include "gameplay/level/velora_env_main.h"
#include "runtime/input/fake_backend.h"
#include "runtime/input/input.h"

namespace {

class GameDialogs : public testing::Test {
 protected:
  void SetUp() override {
    m_backend.attached = {100};
    Input::Init(m_backend);
    SetDialogManagerMaker(&GameDialogManager::Make);
  }
  void TearDown() override {
    SetDialogManagerMaker(nullptr);
    Input::Shutdown();
  }
  void Key(int action, std::uint32_t state) { Input::GetKeyboard()->m_keys[m_map.GetKey(action)] = state; }

  InputTest::FakeBackend m_backend;
  GameActionMap m_map{0};
};

TEST_F(GameDialogs, ConfirmAndBackComeFromTheMapAndNothingWithoutOne) {
  GameDialogInput input;
  Key(GameActionMap::kConfirm, Input::kKeyPressed);
  Key(GameActionMap::kBack, Input::kKeyReleased);
  EXPECT_FALSE(input.IsConfirmPressed());
  EXPECT_FALSE(input.IsBackReleased());
  input.SetMap(&m_map);
  EXPECT_TRUE(input.IsConfirmPressed());
  EXPECT_TRUE(input.IsBackReleased());
  // Held is not pressed, pressed is not released.
  Key(GameActionMap::kConfirm, Input::kKeyHeld);
  Key(GameActionMap::kBack, Input::kKeyPressed);
  EXPECT_FALSE(input.IsConfirmPressed());
  EXPECT_FALSE(input.IsBackReleased());
}

TEST_F(GameDialogs, EveryLevelGetsOneThatTheScenesCanSpeakThrough) {
  VeloraEnvMain env;
  ASSERT_NE(env.GetDialogManager(), nullptr);
  VeloraDialogManager* pManager = GetVeloraDialogManager(env);
  ASSERT_NE(pManager, nullptr);
  EXPECT_EQ(pManager->GetEnv(), &env);
  EXPECT_EQ(pManager->GetActionMap(), nullptr);  // no girl yet
  env.GetDialogManager()->SetActionMap(&m_map);
  ASSERT_NE(pManager->GetActionMap(), nullptr);
  Key(GameActionMap::kConfirm, Input::kKeyPressed);
  EXPECT_TRUE(pManager->GetActionMap()->IsConfirmPressed());
  env.GetDialogManager()->SetActionMap(nullptr);
  EXPECT_EQ(pManager->GetActionMap(), nullptr);
}

TEST_F(GameDialogs, TheLevelIsIdleOnlyWhileNoLineWaits) {
  VeloraEnvMain env;
  EXPECT_TRUE(env.IsDialogIdle());
  auto* pLine = new DialogTest::FakeDialog;
  pLine->Lay("Hello");
  GetVeloraDialogManager(env)->ShowDialog(pLine, true);
  EXPECT_FALSE(env.IsDialogIdle());
  // The manager owns its lines: the level's end deletes a line still shown.
}

}  // namespace
