// The emitters over the sample set's own banks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/k2d/emitter.h"
#include "engine/k2d/emitter_banks.h"
#include "engine/sprite/sp_draw_manager.h"
#include "runtime/base/app_flags.h"
#include "runtime/base/random.h"
#include "runtime/files/file_manager.h"
#include "runtime/render/renderer.h"
#include "support/desktop_sizes.h"
#include "support/fake_graphics_device.h"

namespace {

// Plays emitters over the data folder's spark banks and checks their frame counts and the frame
// one particle shows on each tick. SetUp starts the file manager, then the renderer, then the draw
// queue, and TearDown takes them down in reverse. DrawnFrames steps the emitter's logic, draws
// into m_queue and reads the frame back before closing the queue's frame.
class SampleBanks : public testing::Test {
 protected:
  void SetUp() override {
    FileManager::SetDataFolder(VELORA_TEST_DATA_DIR);
    FileManager::Init();
    g_appActive = 1;
    Renderer::SetPlatform(&TestSupport::MakeFakeDevice, &TestSupport::SmallDesktop);
    Renderer::Init();
    Renderer::CheckDevice();
    m_queue = std::make_unique<SpDrawManager>();
    Math::SeedRandom(5);
  }
  void TearDown() override {
    m_queue.reset();
    SpAnim::ReleaseDrawnFrames();
    Renderer::Shutdown();
    FileManager::Shutdown();
  }

  // The frame index of the one particle's queued draw, tick by tick.
  std::vector<int> DrawnFrames(K2d::Emitter& emitter, int ticks) {
    std::vector<int> frames;
    for (int t = 0; t < ticks; ++t) {
      emitter.GetLogic().Update();
      m_queue->BeginFrame();
      emitter.DrawMain(Vec2Fx());
      // -1 stands for a tick without exactly one queued draw, such as after the particle's life
      // has ended.
      frames.push_back(m_queue->GetCount() == 1 ? static_cast<int>(m_queue->GetHead()->frame->GetFrameIndex()) : -1);
      m_queue->EndFrame();
      SpAnim::ReleaseDrawnFrames();
    }
    return frames;
  }

  std::unique_ptr<SpDrawManager> m_queue;
};

TEST_F(SampleBanks, SparkBankHasFourFrames) {
  K2d::Emitter emitter;
  emitter.Init(EmitterBanks::kSpark, 8);
  EXPECT_EQ(emitter.GetFrameCount(), 4);
}

TEST_F(SampleBanks, LoopModeOverTheTwoFrameBank) {
  K2d::Emitter emitter;
  emitter.Init(EmitterBanks::kSparkSmall, 1);
  ASSERT_EQ(emitter.GetFrameCount(), 2);
  K2d::EmitterLogic& logic = emitter.GetLogic();
  logic.SetFrameMode(K2d::EmitterLogic::kFramesLoop);
  logic.m_ticksPerFrame = 2;
  logic.SetLifeRange(8, 8);
  logic.SetEmissionMode(K2d::EmitterLogic::kParticleCount);
  logic.SetEmissionCount(1);
  // The values fit age / 2 % 2 for ages 1 to 7: age 1 gives 0, ages 2 and 3 give 1, age 4 wraps to
  // 0. Life 8 thus gives seven draws.
  EXPECT_EQ(DrawnFrames(emitter, 9), (std::vector<int>{0, 1, 1, 0, 0, 1, 1, -1, -1}));
}

TEST_F(SampleBanks, SpreadModeOverTheTwoFrameBank) {
  K2d::Emitter emitter;
  emitter.Init(EmitterBanks::kSparkSmall, 1);
  K2d::EmitterLogic& logic = emitter.GetLogic();
  logic.SetLifeRange(6, 6);
  logic.SetEmissionMode(K2d::EmitterLogic::kParticleCount);
  logic.SetEmissionCount(1);
  // Here the two frames share the life: age * 2 / 6 gives 0 for ages 1 and 2, and 1 for ages 3 to
  // 5.
  EXPECT_EQ(DrawnFrames(emitter, 6), (std::vector<int>{0, 0, 1, 1, 1, -1}));
}

}  // namespace
