// The whole program without a window, sound card or disk timing: the real wiring
// and frame steps on a headless software device, scripted keys, a fixed seed, the
// file reads complete at each pump, sound stepped by the game tick and a clock that
// moves one frame a frame. Two runs must agree frame by frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/game_wiring.h"
#include "platform/audio/mixer.h"
#include "runtime/app/game_main.h"
#include "runtime/base/app_flags.h"
#include "runtime/base/game_clock.h"
#include "runtime/base/random.h"
#include "runtime/files/file_manager.h"
#include "runtime/flow/game_flow.h"
#include "runtime/input/fake_backend.h"
#include "runtime/input/keyboard.h"
#include "runtime/render/frame_throttle.h"
#include "runtime/render/renderer.h"
#include "runtime/save/memory_save_storage.h"
#include "support/desktop_sizes.h"
#include "support/headless_device.h"

namespace {

constexpr int kWidth = 854;
constexpr int kHeight = 480;
constexpr std::uint32_t kSeed = 20261219;

struct Press {
  int frame;
  int key;
};

// The debug screen: to the Videos group, play the first video and skip it, then
// unlock everything and save from the debug options.
std::vector<Press> Script() {
  std::vector<Press> presses;
  int frame = 40;
  for (int i = 0; i < 6; ++i, frame += 4) presses.push_back({frame, Input::kKeyArrowDown});
  presses.push_back({frame += 6, Input::kKeySpace});  // into the Videos list
  presses.push_back({frame += 6, Input::kKeySpace});  // the first video
  presses.push_back({frame += 120, Input::kKeySpace});  // skip it
  frame += 100;
  presses.push_back({frame, Input::kKeySpace});  // into the Debug Options list
  presses.push_back({frame += 6, Input::kKeyArrowDown});
  presses.push_back({frame += 6, Input::kKeySpace});  // unlock everything
  frame += 100;
  presses.push_back({frame, Input::kKeySpace});
  presses.push_back({frame += 6, Input::kKeyArrowDown});
  presses.push_back({frame += 6, Input::kKeyArrowDown});
  presses.push_back({frame += 6, Input::kKeySpace});  // save
  return presses;
}

std::uint64_t Fnv1a(const void* bytes, std::size_t size, std::uint64_t hash = 1469598103934665603ull) {
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
  return hash;
}

struct RunResult {
  std::vector<std::string> steps;   // every step, in order
  std::vector<std::string> frames;  // one line of state per frame
  std::vector<std::uint8_t> save;
  std::uint32_t finalState = 0;
  int nextRandom = 0;
  std::int64_t clockFrames = 0;
  int exitCode = -1;
};

class HeadlessRun {
 public:
  static constexpr int kFrames = 560;

  RunResult Run() {
    s_run = this;
    m_result = RunResult{};
    m_frame = 0;
    m_script = Script();
    GamePlatform platform;
    platform.createDevice = &TestSupport::HeadlessDevice<kWidth, kHeight>;
    platform.desktopSize = &TestSupport::WideDesktop;
    platform.input = &m_input;
    platform.saveStorage = &m_save;
    platform.randomSeed = kSeed;
    platform.fileCompletion = FileManager::CompletionPolicy::kAllAtNextPump;
    platform.clock = &m_clock;
    platform.makeMixer = &Platform::MakeMixer;
    g_quitRequested = 0;
    g_appActive = 1;
    g_deviceReady = 1;
    g_windowedOnly = true;
    GetFrameThrottle().SetEnabled(false);
    Game::SetStepObserver(&Observe);
    m_result.exitCode = Game::RunGame(platform);
    Game::SetStepObserver(nullptr);
    GetFrameThrottle().SetEnabled(true);
    g_windowedOnly = false;
    g_quitRequested = 0;
    m_result.nextRandom = Math::Random();
    m_result.clockFrames = m_clock.Frames();
    if (m_save.m_file) m_result.save = *m_save.m_file;
    return m_result;
  }

 private:
  static void Observe(const char* step) { s_run->OnStep(step); }

  void OnStep(const std::string& step) {
    m_result.steps.push_back(step);
    if (step == "FilePump") {
      for (int code = 0; code < Input::kKeyCount; ++code) m_input.SetKey(code, false);
      for (const Press& press : m_script)
        if (press.frame == m_frame) m_input.SetKey(press.key, true);
    } else if (step == "PresentAndClear") {
      m_result.frames.push_back(FrameLine());
    } else if (step == "FontEndFrame") {
      if (++m_frame == kFrames) g_quitRequested = 1;
    } else if (step == "RendererShutdown") {
      m_result.finalState = GetCurrentStateNumber();
      // The game leaves its last state to the process's end; a test process goes on.
      Game::ResetGameFlowForTest();
    }
  }

  // The frame's picture as drawn, and what the flow and the clock say.
  std::string FrameLine() {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    Platform::GraphicsDevice* device = Renderer::GetDevice();
    const bool read = device != nullptr && device->ReadPixels(pixels.data(), kWidth, kHeight);
    char line[160];
    std::snprintf(line, sizeof line, "frame %d state %u depth %d busy %d stateFrames %u clock %lld pixels %016llx",
                  m_frame, GetCurrentStateNumber(), Game::GetFlowStackDepth(), IsFlowChangeInProgress() ? 1 : 0,
                  g_stateFrameCount, static_cast<long long>(Game::ClockNanos()),
                  read ? static_cast<unsigned long long>(Fnv1a(pixels.data(), pixels.size() * 4)) : 0ull);
    return line;
  }

  static inline HeadlessRun* s_run = nullptr;
  InputTest::FakeBackend m_input;
  MemorySaveStorage m_save;
  FrameStepClock m_clock;
  std::vector<Press> m_script;
  int m_frame = 0;
  RunResult m_result;
};

bool Visited(const RunResult& run, std::uint32_t state) {
  const std::string needle = "state " + std::to_string(state) + " ";
  for (const std::string& line : run.frames)
    if (line.find(needle) != std::string::npos) return true;
  return false;
}

TEST(HeadlessRun, TwoRunsWithTheSameSeedAndKeysAgreeFrameByFrame) {
  FileManager::SetDataFolder(VELORA_TEST_DATA_DIR);
  HeadlessRun first;
  const RunResult a = first.Run();
  HeadlessRun second;
  const RunResult b = second.Run();

  ASSERT_EQ(a.exitCode, 0);
  ASSERT_EQ(b.exitCode, 0);
  // The script reached what it meant to: the video, the unlock and the save.
  EXPECT_TRUE(Visited(a, 18));
  EXPECT_TRUE(Visited(a, 58));
  EXPECT_TRUE(Visited(a, 56));
  EXPECT_EQ(a.finalState, 56u);  // the save hands back to the debug screen
  EXPECT_FALSE(a.save.empty());
  EXPECT_EQ(a.frames.size(), static_cast<std::size_t>(HeadlessRun::kFrames));
  EXPECT_EQ(a.clockFrames, HeadlessRun::kFrames);

  EXPECT_EQ(a.steps, b.steps);
  ASSERT_EQ(a.frames.size(), b.frames.size());
  for (std::size_t i = 0; i < a.frames.size(); ++i) ASSERT_EQ(a.frames[i], b.frames[i]) << "first difference";
  EXPECT_EQ(a.save, b.save);
  EXPECT_EQ(a.finalState, b.finalState);
  EXPECT_EQ(a.nextRandom, b.nextRandom);
}

}  // namespace
