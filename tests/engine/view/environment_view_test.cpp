// The engine's environment view on SDL's software renderer with the sample data
// set, driven for 120 ticks with scripted keys and a fixed seed. Frames are
// compared with the PNG images in golden/ (VELORA_REGENERATE_GOLDEN=1 writes them
// anew; on a mismatch the actual frame is written next to the expected one).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/k2d/camera.h"
#include "engine/k2d/env_main.h"
#include "engine/sprite/sp_anim_frame.h"
#include "engine/sprite/sp_draw_manager.h"
#include "engine/view/engine_views.h"
#include "engine/view/environment_view.h"
#include "runtime/base/app_flags.h"
#include "runtime/base/random.h"
#include "runtime/debug/debug_keys.h"
#include "runtime/debug/debug_screen.h"
#include "runtime/files/file_manager.h"
#include "runtime/fonts/font_manager.h"
#include "runtime/input/fake_backend.h"
#include "runtime/input/input.h"
#include "runtime/memory/memory.h"
#include "runtime/render/graphics_device.h"
#include "runtime/render/renderer.h"
#include "support/desktop_sizes.h"
#include "support/golden_frame.h"
#include "support/headless_device.h"

namespace {

constexpr int kTicks = 120;
// The compared picture is tick 120, which is 25 ticks after the sparks and 10 after the shake.
constexpr int kSparksTick = 95;
constexpr int kShakeTick = 110;
constexpr unsigned kSeed = 25;

// One screen setup. The width and height must match those of the device factory, since they size
// the pixel buffer, and the name is also part of the golden image's file name.
struct ViewCase {
  const char* name;
  int width, height;
  Renderer::DeviceFactory device;
  Renderer::DesktopSizeQuery desktop;
};

class EnvironmentViewTest : public ::testing::TestWithParam<ViewCase> {
 protected:
  void SetUp() override {
    // Static because the cases share one process: memory is set up by the first of them and
    // TearDown does not undo it.
    static bool s_memory = false;
    if (!s_memory) InitMemory();
    s_memory = true;
    FileManager::SetDataFolder(VELORA_TEST_DATA_DIR);
    FileManager::Init();
    FontManager::Init();
    Input::Init(m_keys);
    g_appActive = 1;
    g_deviceReady = 1;
    // The platform hooks must be in place before Init and CheckDevice use them to make the device.
    Renderer::SetPlatform(GetParam().device, GetParam().desktop);
    Renderer::Init();
    Renderer::CheckDevice();
    Renderer::PresentAndClear();
    ASSERT_NE(Renderer::GetDevice(), nullptr);
    m_queue = std::make_unique<SpDrawManager>();
  }
  void TearDown() override {
    // The view and the queue go first, while the renderer and the file system they were built on
    // still run.
    m_view.reset();
    m_queue.reset();
    SpAnim::ReleaseDrawnFrames();
    Renderer::Shutdown();
    Input::Shutdown();
    FontManager::Shutdown();
    FileManager::Shutdown();
  }

  // One frame as the game flow runs it: the queue around the view's update.
  void Frame(std::initializer_list<int> pressed = {}) {
    // Keys go down before the input update, so the view sees them in this same frame.
    for (int code : pressed) m_keys.SetKey(code, true);
    Input::Update();
    // Presents the previous frame; the animation frames it drew are released after that and before
    // new drawing begins.
    Renderer::PresentAndClear();
    SpAnim::ReleaseDrawnFrames();
    Renderer::BeginFrame();
    m_queue->BeginFrame();
    m_view->Update();
    // The queue closes inside the renderer's frame, so what the view queued still belongs to it.
    m_queue->EndFrame();
    Renderer::EndFrame();
    // Releasing the keys here limits a press to a single view update.
    for (int code : pressed) m_keys.SetKey(code, false);
    Input::Update();
    Input::Update();
  }

  // 120 ticks from a fresh view: sparks, then a shake, on their keys.
  std::vector<std::uint32_t> Run(bool batched) {
    Platform::GraphicsDevice& device = *Renderer::GetDevice();
    device.SetBatching(batched);
    // Seeded before the view is built, so random numbers drawn by its constructor repeat too. Both
    // runs must start from the same state for their pictures to be comparable.
    Math::SeedRandom(kSeed);
    m_view = std::make_unique<EngineView::EnvironmentView>();
    // Counting from 1 makes the key constants plain tick numbers and tick 120 the last frame.
    for (int tick = 1; tick <= kTicks; ++tick) {
      if (tick == kSparksTick) Frame({EngineView::EnvironmentView::kKeySparks});
      else if (tick == kShakeTick) Frame({EngineView::EnvironmentView::kKeyShake});
      else Frame();
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(GetParam().width) * GetParam().height);
    // Reads the last frame before another PresentAndClear can replace it.
    EXPECT_TRUE(device.ReadPixels(pixels.data(), GetParam().width, GetParam().height));
    return pixels;
  }

  InputTest::FakeBackend m_keys;
  std::unique_ptr<SpDrawManager> m_queue;
  std::unique_ptr<EngineView::EnvironmentView> m_view;
};

TEST_P(EnvironmentViewTest, AfterTheScriptedTicksMatchesItsGoldenFrameBatchedOrNot) {
  const std::vector<std::uint32_t> single = Run(false);
  // Taken before the second run, whose frames overwrite the counter.
  const std::uint64_t singleCalls = Renderer::GetDevice()->Counters().lastFrameGeometryCalls;
  const std::vector<std::uint32_t> batched = Run(true);
  EXPECT_EQ(m_view->GetTicks(), static_cast<std::uint32_t>(kTicks));
  // Comparing inside EXPECT_TRUE keeps a failure to the message instead of printing pixel values,
  // of which the smaller screen alone has 307200.
  EXPECT_TRUE(single == batched) << "joining draws changed the picture";
  // Equal pictures alone would also pass if batching did nothing; a strictly lower call count
  // shows that draws were joined.
  EXPECT_LT(Renderer::GetDevice()->Counters().lastFrameGeometryCalls, singleCalls);
  // The device now holds the batched frame, so the golden image is checked against that one.
  TestSupport::ExpectFrameMatchesGolden(*Renderer::GetDevice(), GetParam().width, GetParam().height,
                                        std::string(VELORA_TEST_SOURCE_DIR) + "/golden",
                                        std::string("environment_") + GetParam().name, {3, 8});
}

TEST_P(EnvironmentViewTest, CameraStaysInsideThePlayfieldAndTurnsAtItsEnds) {
  Math::SeedRandom(kSeed);
  m_view = std::make_unique<EngineView::EnvironmentView>();
  // The camera belongs to the view's environment, so the reference holds as long as m_view is not
  // replaced.
  K2d::Camera& camera = *m_view->GetEnv().GetCamera();
  bool turned = false;
  Fixed previous = camera.GetPosition().x;
  // Ten times the length of the scripted run, to give the camera time to reach an end and come
  // back.
  for (int tick = 0; tick < 1200; ++tick) {
    Frame();
    const Fixed x = camera.GetPosition().x;
    EXPECT_GE(x, 0);
    // The position is the view's left edge, so the right edge is found by adding the view width,
    // in fixed point like the limit.
    EXPECT_LE(x + K2d::GetViewWidth(), IntToFx(2048));
    // A strict comparison: a camera standing still has not turned.
    if (x < previous) turned = true;
    previous = x;
  }
  EXPECT_TRUE(turned);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, EnvironmentViewTest,
    ::testing::Values(ViewCase{"640", 640, 480, &TestSupport::HeadlessDevice<640, 480>, &TestSupport::NarrowDesktop},
                      ViewCase{"854", 854, 480, &TestSupport::HeadlessDevice<854, 480>, &TestSupport::WideDesktop}),
    [](const auto& info) { return std::string(info.param.name); });

// The debug screen lists the table as it stands.
TEST(EngineViews, TheTableListsTheEnvironmentFirst) {
  // Stops here on an empty table, as the next line reads its first entry.
  ASSERT_FALSE(EngineView::Views().empty());
  EXPECT_STREQ(EngineView::Views()[0].name, "Environment");
}

}  // namespace
