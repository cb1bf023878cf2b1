// The program's first thread: the window, the game thread, the event pump that
// turns window events into the shared flags, and the wait for the game thread.
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include <pthread.h>
#include <unistd.h>

#include "game/game_wiring.h"
#include "platform/audio/audio_device.h"
#include "platform/files/async_reader.h"
#include "platform/input/input_hub.h"
#include "platform/input/input_devices.h"
#include "platform/paths/paths.h"
#include "platform/registry/language_value.h"
#include "platform/render/sdl_graphics_device.h"
#include "platform/storage/save_file_storage.h"
#include "platform/window/render_driver_setup.h"
#include "platform/window/window.h"
#include "platform/window/screenshot.h"
#include "runtime/base/app_flags.h"
#include "runtime/app/game_main.h"
#include "runtime/app/game_platform.h"
#include "runtime/app/language.h"
#include "runtime/app/sound_key.h"
#include "runtime/app/window_title.h"
#include "runtime/render/screen_size.h"
#include "runtime/sound/sound.h"

namespace {

constexpr int kExitCodeMask = 0xFF;
// Self-test: how often the window is switched and resized.
constexpr auto kSelfTestSwitchPeriod = std::chrono::milliseconds(120);

std::atomic<bool> s_gameThreadDone{false};
std::atomic<int> s_gameExitCode{0};
// Filled on the first thread before the game thread starts, read only by it.
GamePlatform s_platform;
// Where SIGUSR1 screenshots go (VELORA_SCREENSHOT); empty: no screenshots.
std::string s_screenshotPath;

bool EnvIs(const char* name, const char* value) {
  const char* v = std::getenv(name);
  return v != nullptr && std::strcmp(v, value) == 0;
}

void OnActivate(bool active) {
  if (active) {
    Sound::ReacquireDevice();
    g_appActive = 1;
    RequestDisplayMode(false);
  } else {
    Sound::ReleaseDevice();
    g_appActive = 0;
    RequestDisplayMode(true);
  }
}

void OnSoundKey() {
  // Once the quit is seen the game thread stops the sound; leave it alone then.
  if (g_quitRequested == 0) Game::ToggleSoundKey();
}

bool WriteScreenshot(const std::uint32_t* pixels, int width, int height) {
  return Platform::WriteScreenshotPng(s_screenshotPath, pixels, width, height);
}

void OnScreenshotSignal(int) { Game::RequestScreenshot(); }

// A frame number from the environment (1 or more; 0 when unset or not a number).
std::uint32_t FrameFromEnvironment(const char* name) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return 0;
  char* end = nullptr;
  errno = 0;
  const unsigned long frame = std::strtoul(text, &end, 10);
  if (errno != 0 || *end != '\0' || text[0] == '-' || frame == 0 || frame > UINT32_MAX) {
    std::fprintf(stderr, "Velora9: %s=%s is no frame number (1 or more); ignored\n", name, text);
    return 0;
  }
  return static_cast<std::uint32_t>(frame);
}

// The same signal an outside stop sends, so the run ends by the path a user's does.
void StopWithSigterm() { kill(getpid(), SIGTERM); }

void OnFrameCountSignal(int) { Game::RequestFrameCountReport(); }

// Every file the game reads lives below data/resources/ next to the program.
bool DataFolderPresent() {
  const std::string folder = Platform::DataResourcesFolder();
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return true;
  const std::string text = "Velora9: the game's data folder is missing: " + folder +
                           "\nThe folder data/resources/ with the game's files must lie next to the program.";
  Platform::ShowStartupError(text.c_str());
  return false;
}

std::unique_ptr<Platform::GraphicsDevice> NoDevice(int, int, std::string& error) {
  error = "no device (self-test)";
  return nullptr;
}

void GameThreadProc() {
  // Named so that profilers and the start-up benchmark can tell it from the driver's threads.
  pthread_setname_np(pthread_self(), "VeloraGame");
  s_gameExitCode = Game::RunGame(s_platform);
  s_gameThreadDone = true;
  Platform::WakeEventLoop();
}

// Switches between full screen and window and resizes the window, over and over,
// through the same paths focus changes take.
struct ModeSwitchSelfTest {
  std::chrono::steady_clock::time_point next = std::chrono::steady_clock::now();
  int step = 0;
  int switchesSeen = 0;  // display-mode changes the game thread carried out
  std::uint8_t lastMode = kDisplayModeWindowed;
  void Tick() {
    if (g_currentDisplayMode != lastMode) {
      lastMode = g_currentDisplayMode;
      ++switchesSeen;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now < next) return;
    next = now + kSelfTestSwitchPeriod;
    OnActivate(step % 2 == 1);
    static constexpr int kSizes[][2] = {{640, 480}, {854, 480}, {400, 300}, {1024, 700}};
    Platform::ResizeMainWindow(kSizes[step % 4][0], kSizes[step % 4][1]);
    ++step;
  }
};

}  // namespace

int main() {
  Platform::SetWorkingDirectory();
  Platform::InstallAssertPresenter();
  if (!DataFolderPresent()) return EXIT_FAILURE;

  // Before SDL starts: the choice may ask a child process about GL.
  Platform::StartRenderDriverChoice();
  std::string error;
  if (!Platform::InitVideo(error)) {
    std::fprintf(stderr, "Velora9: cannot start video: %s\n", error.c_str());
    return EXIT_FAILURE;
  }

  const bool windowedOnly = EnvIs("VELORA_WINDOWED", "1");
  g_windowedOnly = windowedOnly;
  Platform::SetKeepWindowVisible(windowedOnly);
  const bool modeSwitchSelfTest = EnvIs("VELORA_SELFTEST", "modeswitch");

  int desktopWidth = 0, desktopHeight = 0;
  Platform::GetDesktopSize(desktopWidth, desktopHeight);
  char languageValue[kLanguageValueSize] = {};
  const int languageId = Platform::ReadLanguageValue(languageValue, sizeof languageValue)
                             ? Game::LanguageIdFromText(languageValue)
                             : 0;
  if (!Platform::CreateMainWindow(LogicalWidthForDesktop(desktopWidth, desktopHeight), kScreenHeight,
                                  WindowTitleForLanguage(languageId), error)) {
    std::fprintf(stderr, "Velora9: cannot create the window: %s\n", error.c_str());
    Platform::ShutdownVideo();
    return EXIT_FAILURE;
  }

  if (!Platform::InitInputDevices()) std::fprintf(stderr, "Velora9: game controllers are not available\n");
  Platform::AttachInputToMainWindow();
  Platform::SaveFileStorage saveFile;
  GamePlatform& platform = s_platform;
  platform.createDevice = EnvIs("VELORA_SELFTEST", "nodevice") ? &NoDevice : &Platform::CreateWindowGraphicsDevice;
  platform.desktopSize = &Platform::GetDesktopSize;
  platform.makeMixer = &Platform::MakeSdlMixer;
  platform.makeFileReader = [] { return std::unique_ptr<FileManager::AsyncReader>(new Platform::AsyncReader); };
  platform.input = &Platform::GetInputHub();
  platform.saveStorage = &saveFile;
  platform.randomSeed = static_cast<std::uint32_t>(std::time(nullptr));
  platform.readLanguageValue = &Platform::ReadLanguageValue;
  if (const char* path = std::getenv("VELORA_SCREENSHOT"); path != nullptr && *path != '\0') {
    s_screenshotPath = path;
    platform.writeScreenshot = &WriteScreenshot;
    std::signal(SIGUSR1, &OnScreenshotSignal);
    platform.screenshotFrame = FrameFromEnvironment("VELORA_SCREENSHOT_FRAME");
  }
  std::signal(SIGUSR2, &OnFrameCountSignal);
  // VELORA_STOP_FRAME=<n>: the program stops itself with SIGTERM once frame n is presented.
  platform.stopFrame = FrameFromEnvironment("VELORA_STOP_FRAME");
  if (platform.stopFrame != 0) platform.stopAtFrame = &StopWithSigterm;

  std::thread game(GameThreadProc);
  Platform::ShowMainWindow();

  ModeSwitchSelfTest selfTest;
  Platform::WindowCallbacks callbacks;
  callbacks.onQuit = [] { g_quitRequested = 1; };
  callbacks.onActivate = &OnActivate;
  callbacks.onRestored = [] { RequestDisplayMode(false); };
  callbacks.onSoundKey = &OnSoundKey;
  if (modeSwitchSelfTest) callbacks.onIdle = [&selfTest] { selfTest.Tick(); };
  Platform::RunEventLoop(callbacks, [] { return !s_gameThreadDone.load(); });

  // The game thread finishes its frame and shuts its services down.
  game.join();
  Platform::DetachInputFromMainWindow();
  Platform::ShutdownInputDevices();
  if (modeSwitchSelfTest) std::fprintf(stderr, "Velora9: display-mode switches: %d\n", selfTest.switchesSeen);
  Platform::DestroyMainWindow();
  Platform::ShutdownVideo();
  return s_gameExitCode & kExitCodeMask;
}
