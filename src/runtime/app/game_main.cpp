#include "runtime/app/game_main.h"


#include "runtime/app/app_flags.h"
#include "runtime/flow/game_flow.h"
#include "runtime/flow/states/game_state_factory.h"
#include "runtime/flow/transition_fade.h"
#include "runtime/render/frame_throttle.h"
#include "runtime/render/renderer.h"

namespace {

StepObserver s_observer = nullptr;

void Step(const char* name) {
  if (s_observer != nullptr) s_observer(name);
}

// Hooks the game keeps empty on this platform.
void FontManagerBeginFrame() {}
void FontManagerEndFrame() {}
void PlatformShutdownHook() {}

}  // namespace

void SetStepObserver(StepObserver observer) { s_observer = observer; }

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
  // first state := EepromData start-up
  Step("FirstState");
  // RequestFlowChange(kFlowReset, false, first state): made once the first state's class exists.
  Step("GameSoundInit");
  // GameSound::Init();
}

void RunMainLoop() {
  while (g_quitRequested.load(std::memory_order_relaxed) == 0) {
    Step("FontBeginFrame");
    FontManagerBeginFrame();
    Step("FilePump");
    // FileManager::Pump();
    Step("InputUpdate");
    // Input::Update();
    {
      Renderer::FrameScope frame;
      Step("CheckDevice");
      Renderer::CheckDevice();
      Step("BeginFrame");
      Renderer::BeginFrame();
      Step("UpdateGameFlow");
      UpdateGameFlow();
      Step("SoundUpdate");
      // Sound::Update();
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
  // the 256 MiB arena and the allocator
  Step("FileManagerInit");
  // FileManager::Init();
  Step("InputInit");
  // Input::Init();
  Step("SoundInit");
  // Sound::Init();
  Step("FontManagerInit");
  // FontManager::Init();
  Step("SeedRandom");
  // srand(time(NULL)) with the game's own generator
  try {
    Step("RendererInit");
    Renderer::Init();
  } catch (const renderer_error&) {
    Step("FontManagerShutdown");
    // FontManager::Shutdown();
    Step("SoundShutdown");
    // Sound::Shutdown();
    Step("InputShutdown");
    // Input::Shutdown();
    Step("FileManagerShutdown");
    // FileManager::Shutdown();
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
  // Sound::Shutdown();
  Step("InputShutdown");
  // Input::Shutdown();
  Step("FileManagerShutdown");
  // FileManager::Shutdown();
  return 0;
}
