// The first farm level as a player sees it: the whole program headless on the
// software renderer, state 19 started as the debug screen starts it, no input, a
// fixed seed. A frame after the fade-in, with the HUD, is compared with the PNG
// images in golden/ at 640 and 854 wide (VELORA_REGENERATE_GOLDEN=1 writes them anew;
// on a mismatch the actual frame is written beside the expected one).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "runtime/files/file_manager.h"
#include "runtime/render/graphics_device.h"
#include "runtime/render/renderer.h"
#include "support/desktop_sizes.h"
#include "support/golden_frame.h"
#include "support/headless_device.h"
#include "tools/replay/replay_runner.h"
#include "tools/replay/replay_script.h"

namespace {

// Past the 30-frame fade from black, and late enough that the camera has settled.
constexpr std::uint32_t kGoldenFrame = 40;
constexpr std::uint32_t kFarmLevel = 19;

struct ScreenCase {
  const char* name;
  int width, height;
  Renderer::DeviceFactory device;
  Renderer::DesktopSizeQuery desktop;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class GoldenFrameObserver : public ReplayObserver {
 public:
  explicit GoldenFrameObserver(const ScreenCase& screen) : m_screen(screen) {}
  void OnFrameEnd(std::uint32_t frame) override {
    if (frame != kGoldenFrame) return;
    checked = true;
    TestSupport::ExpectFrameMatchesGolden(*Renderer::GetDevice(), m_screen.width, m_screen.height,
                                          std::string(VELORA_TEST_SOURCE_DIR) + "/golden",
                                          std::string("level01_") + m_screen.name, {3, 8});
  }
  bool checked = false;

 private:
  const ScreenCase& m_screen;
};

// The farm level from its start, no input, up to the golden frame.
int PlayFarmLevel(Renderer::DeviceFactory device, Renderer::DesktopSizeQuery desktop, ReplayObserver* observer,
                  std::uint32_t* checksum = nullptr) {
  FileManager::SetDataFolder(VELORA_TEST_DATA_DIR);
  ReplayScript script;
  ReplayOptions options;
  options.hasState = true;
  options.state = kFarmLevel;
  options.frames = kGoldenFrame + 1;
  options.createDevice = device;
  options.desktopSize = desktop;
  options.observer = observer;
  std::FILE* sink = std::tmpfile();
  ReplayRunner runner(options, script, sink, stderr);
  const int exit = runner.Run();
  if (sink != nullptr) std::fclose(sink);
  if (checksum != nullptr) *checksum = runner.GetChecksum();
  return exit;
}

class Level01Frame : public testing::TestWithParam<ScreenCase> {};

TEST_P(Level01Frame, AfterTheFadeInMatchesItsGoldenFrameWithTheHud) {
  GoldenFrameObserver observer(GetParam());
  EXPECT_EQ(PlayFarmLevel(GetParam().device, GetParam().desktop, &observer), ReplayRunner::kExitOk);
  EXPECT_TRUE(observer.checked) << "the level did not reach frame " << kGoldenFrame;
}

// What one run loads for the process (the pause page's group, the sound list) must
// not hold up the next: the second run reaches the same frame with the same world.
TEST(Level01Runs, ASecondRunInOneProcessPlaysTheSameFrames) {
  std::uint32_t checksums[2] = {};
  for (std::uint32_t& checksum : checksums)
    ASSERT_EQ(PlayFarmLevel(&TestSupport::HeadlessDevice<854, 480>, &TestSupport::WideDesktop, nullptr, &checksum),
              ReplayRunner::kExitOk);
  EXPECT_EQ(checksums[0], checksums[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, Level01Frame,
    testing::Values(ScreenCase{"640", 640, 480, &TestSupport::HeadlessDevice<640, 480>, &TestSupport::SmallDesktop},
                    ScreenCase{"854", 854, 480, &TestSupport::HeadlessDevice<854, 480>, &TestSupport::WideDesktop}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

}  // namespace
