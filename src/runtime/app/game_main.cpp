#include "runtime/app/game_main.h"


#include <ctime>

#include "runtime/app/app_flags.h"
#include "runtime/base/assert.h"
#include "runtime/base/random.h"
#include "runtime/files/file_manager.h"
#include "runtime/gamesound/game_sound.h"
#include "runtime/input/input.h"
#include "runtime/input/mouse.h"
#include "runtime/memory/memory.h"
#include "runtime/save/eeprom_data.h"
#include "runtime/save/save_data.h"
#include "runtime/sound/sound.h"
#include "runtime/flow/game_flow.h"
#include "runtime/flow/states/game_state_factory.h"
#include "runtime/flow/transition_fade.h"
#include "runtime/render/frame_throttle.h"
#include "runtime/render/renderer.h"

namespace {

StepObserver s_observer = nullptr;
GamePlatform s_platform;

void Step(const char* name) {
  if (s_observer != nullptr) s_observer(name);
}

// Hooks the game keeps empty on this platform.
void FontManagerBeginFrame() {}
void FontManagerEndFrame() {}
void PlatformShutdownHook() {}

}  // namespace

void SetStepObserver(StepObserver observer) { s_observer = observer; }

void SetGamePlatform(const GamePlatform& platform) { s_platform = platform; }

void InitGame() {
  Step("CreateScreenFade");
  if (g_pScreenFade == nullptr) g_pScreenFade = new WiiTransitionFade;
  Game::InstallGameStates();
  Step("RequestFullScreen");
  RequestDisplayMode(false);
  Step("FlowActive");
  Game::SetFlowActive(true);
  Step("Language");
  // language value -> g_languageIndex, g_voiceBlockStart, g_languageKey
  Step("SavedProgress");
  if (s_platform.saveStorage != nullptr) SaveData::SetStorage(s_platform.saveStorage);
  EepromData::SetCurrentStateQuery([] { return static_cast<int>(GetCurrentStateNumber()); });
  const int firstState = EepromData::Init();
  (void)firstState;
  Step("FirstState");
  // RequestFlowChange(kFlowReset, false, first state): made once the first state's class exists.
  Step("GameSoundInit");
  GameSound::Init();
}

void RunMainLoop() {
  while (g_quitRequested.load(std::memory_order_relaxed) == 0) {
    Step("FontBeginFrame");
    FontManagerBeginFrame();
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
      Step("PresentAndClear");
      Renderer::PresentAndClear();
    }
    Step("ThrottleFrame");
    ThrottleFrame();
    Step("ReleaseDrawnFrames");
    // SpAnim::ReleaseDrawnFrames();
    Step("FontEndFrame");
    FontManagerEndFrame();
  }
}

int RunGameMain() {
  Step("MemoryInit");
  // The arena lives as long as the process: a second run in one process keeps it.
  static bool s_memoryStarted = false;
  if (!s_memoryStarted) InitMemory();
  s_memoryStarted = true;
  Step("FileManagerInit");
  FileManager::Init();
  SetThrottleWaitHook(&FileManager::WhileWaiting);
  Step("InputInit");
  Assert(s_platform.input != nullptr, "no input devices were handed to the game thread");
  Input::Init(*s_platform.input);
  Input::Mouse::SetScreenSizeQuery(&GetLogicalScreenWidth, &GetLogicalScreenHeight);
  Step("SoundInit");
  Sound::Init();
  Step("FontManagerInit");
  // FontManager::Init();
  Step("SeedRandom");
  SeedRandom(static_cast<std::uint32_t>(std::time(nullptr)));
  try {
    Step("RendererInit");
    Renderer::Init();
  } catch (const renderer_error&) {
    Step("FontManagerShutdown");
    // FontManager::Shutdown();
    Step("SoundShutdown");
    Sound::Shutdown();
    Step("InputShutdown");
    Input::Shutdown();
    Step("FileManagerShutdown");
    FileManager::Shutdown();
    return kRendererFailedCode;
  }
  Step("InitGame");
  InitGame();
  RunMainLoop();
  Step("PlatformShutdownHook");
  PlatformShutdownHook();
  Step("RendererShutdown");
  Renderer::Shutdown();
  Step("FontManagerShutdown");
  // FontManager::Shutdown();
  Step("SoundShutdown");
  Sound::Shutdown();
  Step("InputShutdown");
  Input::Shutdown();
  Step("FileManagerShutdown");
  FileManager::Shutdown();
  return 0;
}
