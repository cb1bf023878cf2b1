/*
 * Builds the two button prompts of the HUD on small generated sprite banks and checks how they
 * register, where they stand and how they blink. Each prompt enters itself in the environment's
 * object list and in a counter kept per class. The parameterised test sets the screen width,
 * builds a prompt, steps its animation tick by tick and then draws it with a shifted camera to see
 * that the position stays put.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/bank_fixture.h"
#include "gameplay/hud/hud_a_button.h"
#include "gameplay/hud/hud_banks.h"
#include "gameplay/hud/hud_lr_button.h"
#include "gameplay/level/velora_env_main.h"
#include "runtime/render/renderer.h"

namespace {

class HudPromptTest : public EngineTest::BankFixture {
 protected:
  void SetUp() override {
    BankFixture::SetUp();
    WriteBank(HudBanks::kCtrlButton, EngineTest::SmallBank(2));
    WriteBank(HudBanks::kLrButton, EngineTest::SmallBank(2));
  }
  void TearDown() override {
    // The screen size is global and outlives the test, so the wide cases have to put it back.
    SetScreenSize(640, 480);
    BankFixture::TearDown();
  }
  // A fixture member, so it outlives the prompts that the test bodies create and that sit in its
  // list.
  VeloraEnvMain m_env;
};

TEST_F(HudPromptTest, ButtonCountsItsLiveInstances) {
  EXPECT_EQ(HUDAButton::GetInstanceCount(), 0);
  auto a = std::make_unique<HUDAButton>(&m_env);
  auto b = std::make_unique<HUDAButton>(&m_env);
  EXPECT_EQ(HUDAButton::GetInstanceCount(), 2);
  // The counters are separate: two A buttons leave the LR count at 0.
  EXPECT_EQ(HUDLRButton::GetInstanceCount(), 0);
  a.reset();
  EXPECT_EQ(HUDAButton::GetInstanceCount(), 1);
  b.reset();
  EXPECT_EQ(HUDAButton::GetInstanceCount(), 0);
}

struct PromptCase {
  const char* name;
  int logicalWidth;
  bool lr;
  // Half of the view, which is half the logical width: 640 gives 320 and then 160, 854 gives 427
  // and then 213.
  int x;
  int y;
};

class HudPromptPlaceTest : public HudPromptTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(HudPromptPlaceTest, StandsFixedAtHalfTheViewAndBlinks) {
  // Set before the prompt is built, as its position is read straight after construction.
  SetScreenSize(GetParam().logicalWidth, 480);
  std::unique_ptr<VeloraEntity> prompt;
  if (GetParam().lr) {
    prompt = std::make_unique<HUDLRButton>(&m_env);
    EXPECT_EQ(HUDLRButton::GetInstanceCount(), 1);
  } else {
    prompt = std::make_unique<HUDAButton>(&m_env);
  }
  EXPECT_EQ(prompt->GetX(), GetParam().x * kFxOne);
  EXPECT_EQ(prompt->GetY(), GetParam().y * kFxOne);
  EXPECT_EQ(prompt->GetDrawDepth(), 8u);
  EXPECT_FALSE(prompt->IsCullable());
  EXPECT_TRUE(prompt->HasFlag(K2d::kEntityNoScreenTest));
  EXPECT_FALSE(prompt->IsMapCollisionEnabled());
  EXPECT_EQ(prompt->GetEntityList(), &m_env.GetObjectList());
  EXPECT_EQ(prompt->GetPalette(), 12);
  // Frame 0 for 30 ticks, frame 1 for 10, again (the first tick shows the first frame).
  std::string shown;
  // The frame is read before the tick, so the pass with ticks == 30 shows the state after 30
  // ticks. Frame 0 is seen after 1 and 30, frame 1 after 31 and 40, and frame 0 again after 41.
  for (int ticks = 0; ticks <= 41; ++ticks) {
    if (ticks == 1 || ticks == 30 || ticks == 31 || ticks == 40 || ticks == 41)
      shown += std::to_string(prompt->GetAnim()->GetCurrentFrameNum());
    prompt->Tick();
  }
  EXPECT_EQ(shown, "00110");
  // Drawn at the same place wherever the camera is.
  m_queue->BeginFrame();
  prompt->Draw(Vec2Fx(500 * kFxOne, 300 * kFxOne));
  ASSERT_EQ(m_queue->GetCount(), 1);
  // The queue counts in logical pixels from the screen centre, two for each view pixel: 2 * 160 -
  // 320 = 0, and 2 * 213 - 427 = -1.
  const float expectedX = 2.0f * GetParam().x - GetParam().logicalWidth / 2.0f;
  EXPECT_FLOAT_EQ(m_queue->GetHead()->position.x, expectedX);
  m_queue->EndFrame();
}

INSTANTIATE_TEST_SUITE_P(Widths, HudPromptPlaceTest,
                         ::testing::Values(PromptCase{"ButtonNarrow", 640, false, 160, 59},
                                           PromptCase{"ButtonWide", 854, false, 213, 59},
                                           PromptCase{"LrNarrow", 640, true, 160, 71},
                                           PromptCase{"LrWide", 854, true, 213, 71}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
