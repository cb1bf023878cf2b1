#include "runtime/app/game_main.h"

#include <atomic>
#include <cstdint>
#include <vector>

#include "runtime/base/app_flags.h"
#include "runtime/app/game_platform.h"
#include "runtime/app/language.h"
#include "runtime/base/assert.h"
#include "runtime/base/game_clock.h"
#include "runtime/base/random.h"
#include "runtime/files/file_manager.h"
#include "runtime/flow/game_flow.h"
#include "runtime/flow/frame_hooks.h"
#include "runtime/flow/transition_fade.h"
#include "runtime/fonts/font_manager.h"
#include "runtime/gamesound/game_sound.h"
#include "runtime/input/input.h"
#include "runtime/input/mouse.h"
#include "runtime/memory/memory.h"
#include "runtime/save/eeprom_data.h"
#include "runtime/save/save_data.h"
#include "runtime/sound/sound.h"
#include "runtime/render/frame_throttle.h"
#include "runtime/render/renderer.h"

namespace {

Game::StepObserver s_observer = nullptr;
GamePlatform s_platform;
Game::StateFactory s_stateFactory = nullptr;

void Step(const char* name) {
  if (s_observer != nullptr) s_observer(name);
}

// One line per service as it stops, so a log shows the order.
void Stopped(const char* service) { DebugPrintf("%s: shutdown\n", service); }

// The first state: the front end's logo screens (state 2) are not part of this
// program yet, so it opens on the debug screen, from which every state it can
// build is reached.
constexpr std::uint32_t kFirstGameState = 0;

std::uint32_t s_framesPresented = 0;
std::atomic<bool> s_screenshotRequested{false};
std::atomic<bool> s_frameCountRequested{false};

// The logical screen, read back through the device before it is presented.
void TakeScreenshot() {
  Platform::GraphicsDevice* device = Renderer::GetDevice();
  const int width = GetLogicalScreenWidth();
  const int height = GetLogicalScreenHeight();
  if (device == nullptr || s_platform.writeScreenshot == nullptr || width <= 0 || height <= 0) return;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  if (!device->ReadPixels(pixels.data(), width, height)) {
    DebugPrintf("Screenshot: the device could not read the screen back\n");
    return;
  }
  const bool written = s_platform.writeScreenshot(pixels.data(), width, height);
  DebugPrintf("Screenshot: %s (%dx%d)\n", written ? "written" : "could not be written", width, height);
}

// Hooks the game keeps empty on this platform.
void PlatformShutdownHook() {}

// What RunGameMain started before the renderer, in the order it stops, whether or
// not the renderer came up.
void StopServicesBelowRenderer() {
  Step("FontManagerShutdown");
  FontManager::Shutdown();
  Stopped("FontManager");
  Step("SoundShutdown");
  // The game's sound slots and preload list hold file references: they go while
  // the file manager still answers for them, so a later run in the same process
  // (a headless replay, a test) starts from nothing.
  GameSound::Shutdown();
  Sound::Shutdown();
  Stopped("Sound");
  Step("InputShutdown");
  Input::Shutdown();
  Stopped("Input");
  Step("FileManagerShutdown");
  FileManager::Shutdown();
  Stopped("FileManager");
}

}  // namespace

void Game::SetStepObserver(StepObserver observer) { s_observer = observer; }

void Game::RequestScreenshot() { s_screenshotRequested = true; }

void Game::RequestFrameCountReport() { s_frameCountRequested = true; }

void Game::InitGame() {
  Step("CreateScreenFade");
  if (g_pScreenFade == nullptr) g_pScreenFade = new WiiTransitionFade;
  Game::SetStateFactory(s_stateFactory);
  Step("RequestFullScreen");
  RequestDisplayMode(false);
  Step("FlowActive");
  Game::SetFlowActive(true);
  Step("Language");
  Game::InitLanguage(s_platform.readLanguageValue);
  Step("SavedProgress");
  if (s_platform.saveStorage != nullptr) SaveData::SetStorage(s_platform.saveStorage);
  EepromData::SetCurrentStateQuery([] { return static_cast<int>(GetCurrentStateNumber()); });
  // It answers the logo screens; see kFirstGameState.
  (void)EepromData::Init();
  Step("FirstState");
  RequestFlowChange(kFlowReset, false, kFirstGameState);
  Step("GameSoundInit");
  GameSound::Init();
}

void Game::RunMainLoop() {
  while (g_quitRequested.load(std::memory_order_relaxed) == 0) {
    Step("FontBeginFrame");
    FontManager::BeginFrame();
    Step("FilePump");
    FileManager::Pump();
    Step("InputUpdate");
    Input::Update();
    {
      Renderer::FrameScope frame;
      Step("CheckDevice");
      Renderer::CheckDevice();
      Step("BeginFrame");
      Renderer::BeginFrame();
      Step("UpdateGameFlow");
      UpdateGameFlow();
      Step("SoundUpdate");
      Sound::Update();
      Step("EndFrame");
      Renderer::EndFrame();
      const bool screenshotFrame =
          s_platform.screenshotFrame != 0 && s_framesPresented + 1 == s_platform.screenshotFrame;
      if (s_screenshotRequested.exchange(false) || screenshotFrame) TakeScreenshot();
      Step("PresentAndClear");
      Renderer::PresentAndClear();
      if (s_framesPresented++ == 0) DebugPrintf("Renderer: first frame presented\n");
      if (s_framesPresented == s_platform.stopFrame && s_platform.stopAtFrame != nullptr) s_platform.stopAtFrame();
    }
    Step("ThrottleFrame");
    ThrottleFrame();
    if (s_frameCountRequested.exchange(false))
      DebugPrintf("Main loop: frame %u, throttle ended at %lld ns\n", static_cast<unsigned>(s_framesPresented),
                  static_cast<long long>(GetFrameThrottle().LastEndNanos()));
    Step("ReleaseDrawnFrames");
    if (const auto release = Game::GetFrameHooks().releaseDrawnFrames; release != nullptr) release();
    Step("FontEndFrame");
    FontManager::EndFrame();
    Game::Clock().EndFrame();
  }
}

int Game::RunGameMain(const GamePlatform& platform, Game::StateFactory factory) {
  s_platform = platform;
  s_stateFactory = factory;
  Game::SetFrameHooks(platform.frameHooks);
  Game::SetClock(platform.clock);
  // The bundle's clock lives only as long as this call.
  struct ClockReset {
    ~ClockReset() { Game::SetClock(nullptr); }
  } clockReset;
  if (platform.createDevice != nullptr) Renderer::SetPlatform(platform.createDevice, platform.desktopSize);
  s_framesPresented = 0;
  Step("MemoryInit");
  // The arena lives as long as the process: a second run in one process keeps it.
  static bool s_memoryStarted = false;
  if (!s_memoryStarted) InitMemory();
  s_memoryStarted = true;
  Step("FileManagerInit");
  FileManager::SetCompletionPolicy(s_platform.fileCompletion);
  FileManager::SetAsyncReaderMaker(s_platform.makeFileReader);
  FileManager::Init();
  SetThrottleWaitHook(&FileManager::WhileWaiting);
  Step("InputInit");
  Assert(s_platform.input != nullptr, "no input devices were handed to the game thread");
  Input::Init(*s_platform.input);
  Input::Mouse::SetScreenSizeQuery(&GetLogicalScreenWidth, &GetLogicalScreenHeight);
  Step("SoundInit");
  Sound::InitParams soundParams;
  soundParams.makeMixer = s_platform.makeMixer;
  Sound::Init(soundParams);
  Step("FontManagerInit");
  FontManager::Init();
  Step("SeedRandom");
  Math::SeedRandom(s_platform.randomSeed);
  try {
    Step("RendererInit");
    Renderer::Init();
  } catch (const renderer_error&) {
    // The renderer's message ends without a line break.
    DebugPrintf("\n");
    StopServicesBelowRenderer();
    return kRendererFailedCode;
  }
  Step("InitGame");
  InitGame();
  RunMainLoop();
  DebugPrintf("Main loop: %u frames\n", static_cast<unsigned>(s_framesPresented));
  Step("PlatformShutdownHook");
  PlatformShutdownHook();
  if (const auto release = Game::GetFrameHooks().releaseQueue; release != nullptr) release();
  Step("RendererShutdown");
  Renderer::Shutdown();
  Stopped("Renderer");
  StopServicesBelowRenderer();
  return 0;
}
