/*
 * Runs the game's start-up, frame loop and shut-down inside the test process on fake devices and
 * checks which steps happen and in what order. RunGameMain reports each step's name to an
 * observer; Record adds it to s_steps and asks for the end after a set number of frames. Tests
 * then compare the list with the expected sequences put together by Join. A test that plays frames
 * must choose the renderer's platform and set s_framesLeft before Run. The last part checks the
 * window title for each language id.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/base/app_flags.h"
#include "game/game_state_factory.h"
#include "runtime/app/game_main.h"
#include "runtime/app/game_platform.h"
#include "runtime/app/window_title.h"
#include "runtime/debug/debug_screen.h"
#include "runtime/files/file_manager.h"
#include "runtime/flow/game_flow.h"
#include "runtime/gamesound/game_sound.h"
#include "support/fake_graphics_device.h"
#include "support/headless_device.h"
#include "runtime/render/frame_throttle.h"
#include "runtime/render/renderer.h"
#include "runtime/input/fake_backend.h"
#include "runtime/save/memory_save_storage.h"

#include <cstdlib>

namespace {

// Kept at file scope so that callbacks without captures, such as Record, can reach it.
std::vector<std::string> s_steps;
// Frames still to play. It must be at least 1 before a run that reaches the frame loop: from 0 the
// countdown goes to -1 and never meets the zero that asks for the end.
int s_framesLeft = 0;
// Set only by the preload test, which clears it again before its second run.
bool s_preloadInFrame = false;

void Record(const char* step) {
  s_steps.emplace_back(step);
  // The game leaves its last state to the process's end; a test process goes on,
  // so the state goes while its fonts and textures still can.
  if (std::string(step) == "RendererShutdown") Game::ResetGameFlowForTest();
  // Quit is seen only at the top of a frame: ask for it mid-frame.
  if (std::string(step) == "UpdateGameFlow" && s_preloadInFrame) GameSound::PreloadSound(1338);
  // The count drops once per frame, at the flow update. With 3 it reaches 0 in the third frame,
  // and that frame still runs to its end, so the list holds three whole frames.
  if (std::string(step) == "UpdateGameFlow" && --s_framesLeft == 0) g_quitRequested = 1;
}

const std::vector<std::string> kFrame = {"FontBeginFrame", "FilePump",        "InputUpdate",  "CheckDevice",
                                         "BeginFrame",     "UpdateGameFlow",  "SoundUpdate",  "EndFrame",
                                         "PresentAndClear", "ThrottleFrame", "ReleaseDrawnFrames", "FontEndFrame"};
// The renderer comes last, so when no device can be made, the other services are already up and
// have to be stopped again.
const std::vector<std::string> kStartUp = {"MemoryInit",      "FileManagerInit", "InputInit", "SoundInit",
                                           "FontManagerInit", "SeedRandom",      "RendererInit"};
const std::vector<std::string> kInitGame = {"InitGame",  "CreateScreenFade", "RequestFullScreen", "FlowActive",
                                            "Language",  "SavedProgress",    "FirstState",        "GameSoundInit"};
// Fonts, sound, input and files stop in the reverse of their starting order, after the renderer.
// MemoryInit and SeedRandom have no step to match them here.
const std::vector<std::string> kShutDown = {"PlatformShutdownHook", "RendererShutdown", "FontManagerShutdown",
                                            "SoundShutdown", "InputShutdown", "FileManagerShutdown"};

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The platform only points at the fixture's input backend and save storage, which therefore have
// to live as long as the run.
class GameMainTest : public ::testing::Test {
 protected:
  InputTest::FakeBackend m_input;
  MemorySaveStorage m_save;
  GamePlatform m_platform;

  int Run() { return Game::RunGameMain(m_platform, &Game::MakeGameState); }

  // The flags are globals of the process and keep what the last test left in them, so each test
  // starts by setting them again. SDL's dummy driver lets sound start on a machine without an
  // audio device, and the throttle is off so that frames do not wait.
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    FileManager::SetDataFolder(VELORA_TEST_DATA_DIR);
    m_platform.input = &m_input;
    m_platform.saveStorage = &m_save;
    s_steps.clear();
    g_quitRequested = 0;
    g_appActive = 1;
    g_deviceReady = 1;
    g_windowedOnly = false;
    GetFrameThrottle().SetEnabled(false);
    Game::SetStepObserver(&Record);
  }
  void TearDown() override {
    Game::SetStepObserver(nullptr);
    GetFrameThrottle().SetEnabled(true);
    g_quitRequested = 0;
  }
};

TEST_F(GameMainTest, StartsRunsFramesInOrderAndStops) {
  Renderer::SetPlatform(&TestSupport::MakeFakeDevice, &TestSupport::WideDesktop);
  s_framesLeft = 3;
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(s_steps, Join({kStartUp, kInitGame, kFrame, kFrame, kFrame, kShutDown}));
}

// The layers above the runtime take part in each frame at three fixed points.
TEST_F(GameMainTest, FrameHooksRunAroundTheStateUpdateAndAfterTheThrottle) {
  Renderer::SetPlatform(&TestSupport::MakeFakeDevice, &TestSupport::WideDesktop);
  m_platform.frameHooks.queueBegin = [] { s_steps.emplace_back("QueueBegin"); };
  m_platform.frameHooks.queueEnd = [] { s_steps.emplace_back("QueueEnd"); };
  m_platform.frameHooks.releaseDrawnFrames = [] { s_steps.emplace_back("Release"); };
  s_framesLeft = 2;
  ASSERT_EQ(Run(), 0);
  std::vector<std::string> frame = kFrame;
  // Inserting before SoundUpdate puts both queue entries after UpdateGameFlow, because a step is
  // reported before its hooks run. In the same way the release hook's entry follows
  // ReleaseDrawnFrames.
  frame.insert(std::find(frame.begin(), frame.end(), "SoundUpdate"), {"QueueBegin", "QueueEnd"});
  frame.insert(std::find(frame.begin(), frame.end(), "FontEndFrame"), "Release");
  EXPECT_EQ(s_steps, Join({kStartUp, kInitGame, frame, frame, kShutDown}));
}

// A check asks for a frame number, never for a moment in time.
TEST_F(GameMainTest, ScreenshotFrameIsWrittenOnceAtThatFrame) {
  // The fake device cannot read its screen back; the headless one can.
  Renderer::SetPlatform(&TestSupport::HeadlessDevice<854, 480>, &TestSupport::WideDesktop);
  // The callback has no captures, so its record is static; it is cleared because a static keeps
  // its content when the test is repeated in one process.
  static std::vector<std::size_t> s_shotAtStep;
  s_shotAtStep.clear();
  m_platform.writeScreenshot = [](const std::uint32_t*, int, int) {
    // The number of steps so far is also the index of the step reported next, which is how the
    // test can tell what followed the screenshot.
    s_shotAtStep.push_back(s_steps.size());
    return true;
  };
  m_platform.screenshotFrame = 2;
  s_framesLeft = 3;
  ASSERT_EQ(Run(), 0);
  // Written once, before the second frame's present.
  ASSERT_EQ(s_shotAtStep.size(), 1u);
  // 7 start-up and 8 init steps plus one frame of 12 put the second frame's first step at index
  // 27. Its PresentAndClear is at 35, inside the range 27 to 39 checked below.
  const std::size_t secondFrame = kStartUp.size() + kInitGame.size() + kFrame.size();
  EXPECT_EQ(s_steps[s_shotAtStep[0]], "PresentAndClear");
  EXPECT_GT(s_shotAtStep[0], secondFrame);
  EXPECT_LT(s_shotAtStep[0], secondFrame + kFrame.size());
}

TEST_F(GameMainTest, OpensOnTheDebugScreenAndReportsEachServiceAsItStops) {
  Renderer::SetPlatform(&TestSupport::MakeFakeDevice, &TestSupport::WideDesktop);
  s_framesLeft = 2;
  bool debugScreenShown = false;
  // Carries the address of the local flag into the observer, which cannot capture it.
  static bool* s_seen = nullptr;
  s_seen = &debugScreenShown;
  // Takes the place of the observer from SetUp, so it has to pass each step on to Record;
  // otherwise nothing would count the frames and ask for the end. It looks at SoundUpdate, when
  // the frame's flow update is over.
  Game::SetStepObserver([](const char* step) {
    if (std::string(step) == "SoundUpdate" && dynamic_cast<DebugScreen*>(Game::GetCurrentState()) != nullptr &&
        GetCurrentStateNumber() == 0)
      *s_seen = true;
    Record(step);
  });
  testing::internal::CaptureStderr();
  ASSERT_EQ(Run(), 0);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(debugScreenShown);
  const char* lines[] = {"Renderer: shutdown\n", "FontManager: shutdown\n", "Sound: shutdown\n",
                         "Input: shutdown\n", "FileManager: shutdown\n"};
  // Each search starts where the last line was found, so a message that exists but comes too early
  // counts as missing.
  std::size_t at = 0;
  for (const char* line : lines) {
    const std::size_t found = log.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << " missing or out of order in:\n" << log;
    at = found;
  }
  EXPECT_NE(log.find("Renderer: first frame presented"), std::string::npos);
}

TEST_F(GameMainTest, FirstFrameResetsToFullScreenAndDrawsFromTheSecond) {
  Renderer::SetPlatform(&TestSupport::MakeFakeDevice, &TestSupport::WideDesktop);
  s_framesLeft = 2;
  ASSERT_EQ(Run(), 0);
  // The reset frame switched modes; the next one found the device ready again.
  EXPECT_EQ(g_currentDisplayMode, kDisplayModeFullScreen);
  EXPECT_EQ(g_deviceReady, 1);
}

TEST_F(GameMainTest, DeviceFailureShutsDownStartedServicesAndAnswersDead) {
  Renderer::SetPlatform(&TestSupport::MakeNoDevice, &TestSupport::WideDesktop);
  // 0xDEAD is 57005. A process's exit status usually keeps only the low eight bits, 0xAD or 173,
  // which is what the next check works out.
  EXPECT_EQ(Run(), 0xDEAD);
  EXPECT_EQ(Run() & 0xFF, 173);
  // The two runs above left their steps in the list, so it is emptied before the run whose order
  // is compared. That run has neither a frame nor a RendererShutdown, since the renderer never
  // came up.
  s_steps.clear();
  Run();
  EXPECT_EQ(s_steps, Join({kStartUp, {"FontManagerShutdown", "SoundShutdown", "InputShutdown", "FileManagerShutdown"}}));
}

// A level preloads its sounds into the game's list; the file manager goes at
// shut-down, and the next run in this process must not release them through it.
TEST_F(GameMainTest, ARunAfterOneThatPreloadedSoundsStartsClean) {
  Renderer::SetPlatform(&TestSupport::MakeFakeDevice, &TestSupport::WideDesktop);
  s_preloadInFrame = true;
  s_framesLeft = 2;
  ASSERT_EQ(Run(), 0);
  s_preloadInFrame = false;
  EXPECT_EQ(GameSound::GetPreloadList(), nullptr);
  // The first run ended by setting this flag; left at 1, it would end the second run too early.
  g_quitRequested = 0;
  s_framesLeft = 2;
  ASSERT_EQ(Run(), 0);
}

// The same request, false, gives the window while the flag is set and full screen once it is
// cleared, so the flag overrules the caller at the time of the request.
TEST_F(GameMainTest, WindowedOnlyKeepsTheWindow) {
  g_windowedOnly = true;
  RequestDisplayMode(false);
  EXPECT_EQ(g_requestedDisplayMode, kDisplayModeWindowed);
  g_windowedOnly = false;
  RequestDisplayMode(false);
  EXPECT_EQ(g_requestedDisplayMode, kDisplayModeFullScreen);
}

struct TitleCase {
  const char* name;
  int languageId;
  const char* title;
};
class WindowTitles : public ::testing::TestWithParam<TitleCase> {};

TEST_P(WindowTitles, ByPrimaryLanguage) {
  EXPECT_STREQ(WindowTitleForLanguage(GetParam().languageId), GetParam().title);
}

// The low ten bits of a Windows language id are its primary language: 1036 gives 12 for French,
// 2057 gives 9 for English, 3082 gives 10 for Spanish. An id without a title of its own, such as
// 0, gets the English one.
INSTANTIATE_TEST_SUITE_P(Languages, WindowTitles,
                         ::testing::Values(TitleCase{"French", 1036, "Velora et le Ch\u00e2teau enchant\u00e9"},
                                           TitleCase{"EnglishUK", 2057, "Velora and the Enchanted Castle"},
                                           TitleCase{"German", 1031, "Velora und das verzauberte Schloss"},
                                           TitleCase{"Italian", 1040, "Velora e il Castello incantato"},
                                           TitleCase{"Spanish", 3082, "Velora y el Castillo encantado"},
                                           TitleCase{"Dutch", 1043, "Velora en het Betoverde Kasteel"},
                                           TitleCase{"Unknown", 0, "Velora and the Enchanted Castle"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
