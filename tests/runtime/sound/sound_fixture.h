// A sound layer without a device: the test renders the mix itself, one game
// frame's worth of output per Frame().
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "runtime/sound/sound.h"
#include "runtime/sound/sound_handle.h"
#include "tools/writers/ogg_vorbis_writer.h"

namespace SoundTest {

inline constexpr int kFramesPerSecond = 60;
inline constexpr int kOutputPerFrame = Platform::Mixer::kOutputRate / kFramesPerSecond;

inline std::shared_ptr<const std::vector<std::uint8_t>> ToneBytes(float seconds) {
  static std::shared_ptr<const std::vector<std::uint8_t>> s_short, s_long;
  auto& slot = seconds < 1.0f ? s_short : s_long;
  if (!slot) {
    slot = std::make_shared<const std::vector<std::uint8_t>>(
        Tools::EncodeOggVorbis(Tools::MakeTone(523.0f, seconds < 1.0f ? 0.25f : 2.0f)));
  }
  return slot;
}

class SoundLayer : public testing::Test {
 protected:
  void StartLayer(int samples) {
    Sound::InitParams params;
    params.makeMixer = &Platform::MakeMixer;
    params.openDevice = false;
    params.maxSamples = samples;
    params.settingsPath = "/nonexistent/vantorpc.ini";
    Sound::Init(params);
  }
  void TearDown() override { Sound::Shutdown(); }

  // A 2 s tone under a name of its own, so starts in one frame do not collide.
  static Sound::SoundFileRef File(const std::string& name, float seconds = 2.0f) {
    return Sound::MemorySoundFile::Make(name, ToneBytes(seconds));
  }
  static void Frame() {
    std::vector<std::int16_t> out(2 * kOutputPerFrame);
    Sound::getMixer()->Render(out.data(), kOutputPerFrame);
    Sound::Update();
  }
  static Sound::SoundPoolNode& Node(std::uint32_t i) { return Sound::getPool()->Node(i); }
  static float SampleVolume(std::uint32_t i) { return NodeSampleVolume(&Node(i)); }
  static float NodeSampleVolume(const Sound::SoundPoolNode* node) {
    float v = 0;
    Sound::getMixer()->GetVolumePan(node->m_pSample, &v, nullptr);
    return v;
  }
  static Platform::SampleStatus Status(std::uint32_t i) { return Sound::getMixer()->Status(Node(i).m_pSample); }
};

}  // namespace SoundTest
