// A fake drawing device, a data folder of short generated clips under the names the
// video states use, and the game flow with the global fade, for the video tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/base/app_flags.h"
#include "runtime/files/file_manager.h"
#include "runtime/flow/game_flow.h"
#include "runtime/flow/transition_fade.h"
#include "runtime/gamesound/game_sound.h"
#include "support/fake_graphics_device.h"
#include "runtime/render/renderer.h"
#include "platform/audio/mixer.h"
#include "platform/video/ogg_file_playback.h"
#include "runtime/sound/sound.h"
#include "runtime/video/velora_video_player.h"
#include "runtime/video/video_texture_renderer.h"
#include "tools/writers/ogg_theora_writer.h"
#include "tools/writers/ogg_vorbis_writer.h"
#include "support/temp_folder.h"

namespace VideoTest {

// Same shape as the sample set's 640x360 videos, a tenth of the size.
constexpr int kClipWidth = 64;
constexpr int kClipHeight = 36;
constexpr float kClipSeconds = 0.5f;

// The stream closes on return, so the file is complete before a test opens it. Binary mode keeps
// line-end bytes unchanged on platforms that translate them.
inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Encoded on the first call and kept for the whole run, so later tests only write the same bytes
// to their own folder.
inline const std::vector<std::uint8_t>& ClipBytes() {
  static const std::vector<std::uint8_t> bytes = [] {
    Tools::VideoClip clip;
    clip.label = "clip";
    clip.width = kClipWidth;
    clip.height = kClipHeight;
    clip.fpsNumerator = 10;
    clip.seconds = kClipSeconds;
    clip.withAudio = true;
    return Tools::EncodeOggTheora(clip);
  }();
  return bytes;
}

// Made as long as the clip, so that sound and picture end together.
inline const std::vector<std::uint8_t>& TrackBytes() {
  static const std::vector<std::uint8_t> bytes =
      Tools::EncodeOggVorbis(Tools::MakeTone(330.0f, kClipSeconds, 48000, 1, 0.25f));
  return bytes;
}

// Most of what SetUp changes is global, so TearDown clears what would otherwise reach the next
// test. A derived SetUp must call this one before it uses the device, the folder or the fade.
class VideoFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    g_appActive = 1;
    g_deviceReady = 1;
    // The device maker has to be installed before Init, and the fake device is fetched only after
    // it.
    Renderer::SetPlatform(&TestSupport::MakeFakeDevice, &TestSupport::WideDesktop);
    Renderer::Init();
    m_device = TestSupport::NextFakeDevice();

    m_folder = TestSupport::MakeTempFolder("velora-video");
    // Only these videos and the tracks below exist, so a test that enters another state or
    // language must write its files first.
    for (const char* name : {"cs1.ogv", "cs2.ogv", "cs5.ogv", "cs14.ogv"}) WriteFile(m_folder / name, ClipBytes());
    for (const char* name : {"e_cs1.ogg", "g_cs1.ogg", "e_cs2.ogg", "cs5.ogg", "e_cs14.ogg"}) {
      WriteFile(m_folder / name, TrackBytes());
    }
    FileManager::SetDataFolder(m_folder.string());

    Game::ResetGameFlowForTest();
    GameSound::Shutdown();
    // The global points into this fixture object, so TearDown clears it before m_fade is
    // destroyed.
    g_pScreenFade = &m_fade;
    g_cinemaReplay = 0;
    g_sharedSceneByte = 0;
    SetVideoLanguageQuery(nullptr);
    // As the composition root installs it.
    VideoTextureRenderer::SetPlaybackMaker(
        [] { return Platform::MakeOggFilePlayback(dynamic_cast<Platform::Mixer*>(Sound::getMixer())); });
  }

  void TearDown() override {
    // The flow is reset first, while the fade, the playback maker and the renderer are still in
    // place.
    Game::ResetGameFlowForTest();
    GameSound::Shutdown();
    g_pScreenFade = nullptr;
    g_cinemaReplay = 0;
    SetVideoLanguageQuery(nullptr);
    VideoTextureRenderer::SetPlaybackMaker(nullptr);
    Renderer::Shutdown();
    TestSupport::RemoveTempFolder(m_folder);
  }

  TestSupport::FakeGraphicsDevice* m_device = nullptr;
  std::filesystem::path m_folder;
  WiiTransitionFade m_fade;
};

}  // namespace VideoTest
