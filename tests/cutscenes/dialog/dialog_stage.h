// What every dialogue test stands on once its files are in place: a drawing device,
// the fonts, one draw queue and the sound pool without a device, the voices in one
// language. Taken down in the reverse order, the voices back to English.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/sprite/sp_anim_frame.h"
#include "engine/sprite/sp_draw_manager.h"
#include "platform/audio/mixer.h"
#include "runtime/fonts/font_manager.h"
#include "runtime/gamesound/game_sound.h"
#include "runtime/gamesound/voice_lines.h"
#include "runtime/render/renderer.h"
#include "runtime/sound/sound.h"
#include "support/fake_graphics_device.h"

namespace DialogTest {

class DialogStage {
 public:
  // The fake device on the small desktop.
  static void StartFakeRenderer() {
    Renderer::SetPlatform(&TestSupport::MakeFakeDevice, &TestSupport::SmallDesktop);
    Renderer::Init();
    Renderer::CheckDevice();
  }

  explicit DialogStage(int voiceLanguage, const std::function<void()>& startRenderer = &StartFakeRenderer) {
    startRenderer();
    FontManager::Init();
    m_queue = std::make_unique<SpDrawManager>();
    Sound::InitParams params;
    params.makeMixer = &Platform::MakeMixer;
    params.openDevice = false;
    params.maxSamples = GameSound::kEffectSlotCount + 4;
    params.settingsPath = "/nonexistent/vantorpc.ini";
    Sound::Init(params);
    GameSound::Init();
    GameSound::SetVoiceLanguage(voiceLanguage);
  }
  ~DialogStage() {
    GameSound::Shutdown();
    Sound::Shutdown();
    m_queue.reset();
    SpAnim::ReleaseDrawnFrames();
    FontManager::Shutdown();
    Renderer::Shutdown();
    GameSound::SetVoiceLanguage(0);
  }
  DialogStage(const DialogStage&) = delete;
  DialogStage& operator=(const DialogStage&) = delete;

  SpDrawManager& Queue() { return *m_queue; }

  // One game frame of sound: a frame's output, then the pool's work.
  static void SoundFrame() {
    std::vector<std::int16_t> out(2 * 800);
    Sound::getMixer()->Render(out.data(), 800);
    Sound::Update();
    GameSound::UpdateEffects();
  }

 private:
  std::unique_ptr<SpDrawManager> m_queue;
};

}  // namespace DialogTest
