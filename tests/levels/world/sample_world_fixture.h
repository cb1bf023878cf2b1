// Levels on the sample data set with the game's own team, factory and sounds, driven
// frame by frame through the game flow; the state factory is the test's.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/sprite/sp_anim_frame.h"
#include "engine/sprite/sp_draw_manager.h"
#include "gameplay/characters/girl.h"
#include "gameplay/characters/velora_player.h"
#include "gameplay/hud/lives_counter.h"
#include "gameplay/level/entity_factory_slot.h"
#include "gameplay/level/velora_env_main.h"
#include "levels/factory/entity_factory.h"
#include "levels/world/velora_world.h"
#include "levels/world/wii_menu_pause.h"
#include "levels/world/world_family_table.h"
#include "runtime/base/app_flags.h"
#include "runtime/files/file_manager.h"
#include "runtime/flow/game_flow.h"
#include "runtime/flow/transition_fade.h"
#include "runtime/gamesound/game_sound.h"
#include "runtime/input/fake_backend.h"
#include "runtime/input/input.h"
#include "runtime/input/keyboard.h"
#include "runtime/render/renderer.h"
#include "runtime/save/eeprom_data.h"
#include "runtime/save/memory_save_storage.h"
#include "runtime/save/save_data.h"
#include "runtime/sound/sound.h"
#include "support/fake_graphics_device.h"

namespace WorldTest {


// A state that does nothing, for the numbers a level leads to.
class IdleState final : public Game::State {
 public:
  // Staying idle keeps the flow at the number it reached, so a test can read that number as the
  // result.
  void Update() override {}
};

// Deriving from TestWithParam lets one fixture serve both TEST_P and TEST_F, as long as the TEST_F
// bodies do not call GetParam.
class SampleWorldFixture : public testing::TestWithParam<std::uint32_t> {
 public:
  using StateFactory = Game::State* (*)(std::uint32_t number);
  // Builds the states of the test; the fixture installs it in SetUp.
  static inline StateFactory s_factory = nullptr;

 protected:
  // A derived fixture must set s_factory before it calls this, since the pointer is read and
  // installed here.
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FileManager::SetDataFolder(VELORA_TEST_DATA_DIR);
    FileManager::Init();
    // Queued files arrive together at the next pump, so the number of loading frames does not hang
    // on disk speed.
    FileManager::SetCompletionPolicy(FileManager::CompletionPolicy::kAllAtNextPump);
    g_appActive = 1;
    Renderer::SetPlatform(&TestSupport::MakeFakeDevice, &TestSupport::SmallDesktop);
    Renderer::Init();
    Renderer::CheckDevice();
    m_queue = std::make_unique<SpDrawManager>();
    Sound::InitParams params;
    params.openDevice = false;
    params.settingsPath = "/nonexistent/vantorpc.ini";
    Sound::Init(params);
    GameSound::Init();
    Input::Init(m_input);
    SaveData::SetStorage(&m_storage);
    EepromData::Init();
    EepromData::SetSavingEnabled(true);
    Lives::Reset();
    WiiMenuPause::ReleasePreloadForTest();
    SetEntityFactory(&CreateEntityForType);
    Game::ResetGameFlowForTest();
    // A global now points at a member of this fixture, so TearDown has to clear it before the
    // fixture is destroyed.
    g_pScreenFade = &m_fade;
    Game::SetStateFactory(s_factory);
    Game::SetFlowActive(true);
  }
  // The flow is reset first, while the fade, sound, renderer and files are still up; the files go
  // last.
  void TearDown() override {
    Game::ResetGameFlowForTest();
    g_pScreenFade = nullptr;
    WiiMenuPause::ReleasePreloadForTest();
    SetEntityFactory(nullptr);
    Input::Shutdown();
    SaveData::SetStorage(nullptr);
    GameSound::Shutdown();
    Sound::Shutdown();
    m_queue.reset();
    SpAnim::ReleaseDrawnFrames();
    Renderer::Shutdown();
    FileManager::SetCompletionPolicy(FileManager::CompletionPolicy::kAsReadsFinish);
    FileManager::Shutdown();
  }

  // Pumping first lets the flow see files that arrived in this frame. The flow update must lie
  // between BeginFrame and EndFrame, and drawn frames are released after the queue has ended.
  void Frame() {
    FileManager::Pump();
    m_queue->BeginFrame();
    UpdateGameFlow();
    m_queue->EndFrame();
    SpAnim::ReleaseDrawnFrames();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // The state stays until it is written again, so a test has to move a key from pressed to held
  // itself.
  void Key(int code, std::uint32_t state) { Input::GetKeyboard()->m_keys[code] = state; }
  // The key is seen as pressed for one frame and then goes straight to up, without a released
  // state.
  void Tap(int code) {
    Key(code, Input::kKeyPressed);
    Frame();
    Key(code, Input::kKeyUp);
  }
  // Long enough for a fade out and a fade in, with four frames to spare.
  std::uint32_t Settle() {
    Frames(kFlowFadeFrames * 2 + 4);
    return GetCurrentStateNumber();
  }
  // Waits at most 300 frames for the load, then lets the fade pass. After a timeout the result may
  // be null or a world still loading, so callers check it.
  VeloraWorld* Start(std::uint32_t state) {
    RequestFlowChange(kFlowReset, false, state);
    for (int i = 0; i < 300 && (World() == nullptr || World()->GetLoadPhase() != 0); ++i) Frame();
    Frames(kFlowFadeFrames + 2);
    return World();
  }
  // Null when there is no state or when the state is not a level, such as IdleState.
  static VeloraWorld* World() { return dynamic_cast<VeloraWorld*>(Game::GetCurrentState()); }
  static Girl* Heroine() { return VeloraPlayer::GetInstance() ? VeloraPlayer::GetInstance()->GetCurrentGirl() : nullptr; }

  static constexpr int kKeyPause = 0x1C;  // Return

  InputTest::FakeBackend m_input;
  MemorySaveStorage m_storage;
  WiiTransitionFade m_fade;
  // Held by pointer because it is built after the renderer starts and must go before the renderer
  // shuts down.
  std::unique_ptr<SpDrawManager> m_queue;
};

}  // namespace WorldTest
