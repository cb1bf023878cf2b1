// The sample banks drawn by a running game state: the flow opens the queue before
// the state's update and draws it after, and the loop's release step lets the
// frames go once the frame is presented.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/k2d/anim_ge.h"
#include "engine/k2d/sample_banks.h"
#include "engine/sprite/sp_draw_manager.h"
#include "runtime/files/file_manager.h"
#include "runtime/flow/frame_hooks.h"
#include "runtime/flow/flow_fixture.h"
#include "runtime/render/renderer.h"
#include "runtime/render/texture_buffer.h"
#include "support/fake_graphics_device.h"
#include "support/temp_folder.h"
#include "tools/writers/anim_bank_writer.h"

namespace {

constexpr std::uint32_t kState = 2;

std::unique_ptr<SpDrawManager>& Queue() {
  static std::unique_ptr<SpDrawManager> s_queue;
  return s_queue;
}

void SaveBank(const std::filesystem::path& folder, const char* name, Tools::Figure figure, int frames) {
  Tools::FigureBank spec;
  spec.name = name;
  spec.figure = figure;
  spec.frames = frames;
  const auto bytes = Tools::WriteAnimBank(Tools::DrawFigureBank(spec));
  std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class AnimFlowTest : public FlowTest::FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    FileManager::SetDataFolder(m_folder.Path().string());
    FileManager::Init();
    SaveBank(m_folder.Path(), EngineSamples::kWalkerBank, Tools::Figure::kPerson, 8);
    SaveBank(m_folder.Path(), EngineSamples::kCoinBank, Tools::Figure::kCoin, 6);
    Renderer::SetPlatform(&TestSupport::MakeFakeDevice, &TestSupport::SmallDesktop);
    Renderer::Init();
    Renderer::CheckDevice();
    m_device = TestSupport::NextFakeDevice();
    Queue() = std::make_unique<SpDrawManager>();
    Game::FrameHooks hooks;
    hooks.queueBegin = [] { Queue()->BeginFrame(); };
    hooks.queueEnd = [] { Queue()->EndFrame(); };
    hooks.releaseDrawnFrames = &SpAnim::ReleaseDrawnFrames;
    Game::SetFrameHooks(hooks);

    // The state plays both samples: the walker further back, queued first.
    FlowTest::OnConstruct()[kState] = [this] {
      m_walker = std::make_unique<K2d::AnimGe>();
      m_coin = std::make_unique<K2d::AnimGe>();
      m_walker->ApplySequence(EngineSamples::kWalk);
      m_coin->ApplySequence(EngineSamples::kSpin);
    };
    FlowTest::OnUpdate()[kState] = [this] {
      m_walker->SetFrame(static_cast<std::uint16_t>(m_frame % 8));
      m_coin->SetFrame(static_cast<std::uint16_t>(m_frame % 6));
      ++m_frame;
      m_walker->DrawAt(Vec2Fx(IntToFx(100), IntToFx(120)), 0, 0, 100, 31);
      m_coin->DrawAt(Vec2Fx(IntToFx(110), IntToFx(110)), 0, 0, 10, 31);
    };
  }
  void TearDown() override {
    Game::ResetGameFlowForTest();
    Game::SetFrameHooks(Game::FrameHooks());
    m_walker.reset();
    m_coin.reset();
    Queue().reset();
    SpAnim::ReleaseDrawnFrames();
    Renderer::Shutdown();
    FileManager::Shutdown();
    FlowFixture::TearDown();
  }

  // The main loop's steps around the flow: the frame, then the release after present.
  void LoopFrame() {
    m_device->draws.clear();
    Frame();
    Game::GetFrameHooks().releaseDrawnFrames();
  }

  const Platform::Texture* Texture(const K2d::AnimGe& anim) const {
    return anim.GetFrameRef()->GetSpriteFrame()->GetTexture()->GetTexture();
  }

  TestSupport::TempFolder m_folder{"velora-anim-flow"};
  TestSupport::FakeGraphicsDevice* m_device = nullptr;
  std::unique_ptr<K2d::AnimGe> m_walker, m_coin;
  int m_frame = 0;
};

TEST_F(AnimFlowTest, RunningStateDrawsItsBanksInDepthOrderAndReleasesThemAfterPresent) {
  StartWith(kState);
  for (int i = 0; i < 10; ++i) {
    LoopFrame();
    // The fade's own draw may follow; the sprites come first, back to front.
    ASSERT_GE(m_device->draws.size(), 2u);
    EXPECT_EQ(m_device->draws[0].texture, Texture(*m_walker));
    EXPECT_EQ(m_device->draws[1].texture, Texture(*m_coin));
    EXPECT_EQ(SpAnimFrame::DrawnCount(), 0u);
  }
  // Each anim holds its current frame, each queue item its own until the next frame.
  EXPECT_EQ(m_walker->GetFrameRef()->GetSpriteFrame()->GetRefCount(), 2u);
  EXPECT_EQ(SpAnimFrame::LiveCount(), 2u);
  EXPECT_EQ(Queue()->GetCount(), 2);
}

TEST_F(AnimFlowTest, FramesOfADeletedStateGoAtTheNextFrame) {
  StartWith(kState);
  LoopFrame();
  m_walker.reset();
  m_coin.reset();
  EXPECT_EQ(SpAnimFrame::LiveCount(), 2u);  // the queue's items still hold them
  FlowTest::OnUpdate()[kState] = [] {};
  LoopFrame();
  EXPECT_EQ(SpAnimFrame::LiveCount(), 0u);
  EXPECT_EQ(GeAnimBank::LiveCount(), 0u);
}

}  // namespace
