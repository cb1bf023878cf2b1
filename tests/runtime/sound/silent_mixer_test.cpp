/*
 * Checks the mixer that stands in when the sound layer is given no maker: it keeps books on voices
 * and settings but plays nothing. Voices come from a fixed supply plus a single extra one, started
 * samples count as done at once, and rendering writes zeros. The last test starts the sound layer
 * itself to see that this mixer is chosen.
 */
#include "runtime/sound/silent_mixer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/sound/sound.h"

namespace {

TEST(SilentMixer, HandsOutItsVoicesThenNoneAndTheExtraOneOnce) {
  Sound::SilentMixer mixer(3);
  std::vector<Sound::SampleHandle> taken;
  for (int i = 0; i < 3; ++i) taken.push_back(mixer.AllocateSample());
  for (Sound::SampleHandle h : taken) EXPECT_NE(h, nullptr);
  EXPECT_EQ(mixer.AllocateSample(), nullptr);
  EXPECT_EQ(mixer.AllocatedSamples(), 3);
  Sound::SampleHandle extra = mixer.AllocateExtraSample();
  EXPECT_NE(extra, nullptr);
  EXPECT_EQ(mixer.AllocateExtraSample(), nullptr);
  EXPECT_EQ(mixer.AllocatedSamples(), 3) << "the extra voice is outside the count";
  mixer.ReleaseSample(taken[1]);
  EXPECT_EQ(mixer.AllocatedSamples(), 2);
  // With all three voices taken and one released, the released one is the only voice left to hand
  // out.
  EXPECT_EQ(mixer.AllocateSample(), taken[1]);
}

TEST(SilentMixer, EverySampleIsDoneAndKeepsItsSettingsAndTheMixIsSilence) {
  Sound::SilentMixer mixer;
  Sound::SampleHandle h = mixer.AllocateSample();
  const std::uint8_t bytes[4] = {1, 2, 3, 4};
  EXPECT_TRUE(mixer.SetSampleData(h, bytes, sizeof bytes));
  mixer.SetVolumePan(h, 0.25f, 0.75f);
  mixer.StartSample(h);
  EXPECT_EQ(mixer.Status(h), Sound::SampleStatus::kDone);
  EXPECT_EQ(mixer.LengthMs(h), 0);
  float volume = 0, pan = 0;
  mixer.GetVolumePan(h, &volume, &pan);
  EXPECT_EQ(volume, 0.25f);
  EXPECT_EQ(pan, 0.75f);
  mixer.SetMasterVolume(0.5f);
  EXPECT_EQ(mixer.MasterVolume(), 0.5f);
  // The buffer starts at 7 so that zeros prove Render wrote it: 32 stereo frames fill all 64
  // values.
  std::vector<std::int16_t> out(64, 7);
  mixer.Render(out.data(), 32);
  for (std::int16_t s : out) EXPECT_EQ(s, 0);
}

TEST(SilentMixer, IsWhatTheSoundLayerUsesWithoutAMaker) {
  Sound::InitParams params;
  params.openDevice = false;
  Sound::Init(params);
  EXPECT_NE(dynamic_cast<Sound::SilentMixer*>(Sound::getMixer()), nullptr);
  Sound::Shutdown();
}

}  // namespace
