/*
 * Drives the mixer without a sound card by asking it for frames and examining the PCM that comes
 * back. Encoded tones are loaded into samples and started, and their time advances only by the
 * frames rendered, so ends, pauses and loops can be checked to the frame. Loudness is compared as
 * RMS with a tolerance, because the encoding is lossy, while two renders of the same bytes are
 * compared exactly. Stream voices take raw floats instead of encoded data. The device tests cover
 * opening, releasing and closing an output, with SDL's dummy driver, with a driver that does not
 * exist and with the tick-driven default.
 */
#include "platform/audio/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

#include <ogg/ogg.h>

#include "platform/audio/audio_device.h"
#include "platform/audio/tick_audio_output.h"
#include "tools/writers/ogg_vorbis_writer.h"

namespace {

using Platform::Mixer;
using Platform::SampleHandle;
using Platform::SampleStatus;

// The frame counts written out below rest on 48000 frames per second: half a second is 24000
// frames.
constexpr int kRate = Mixer::kOutputRate;

// Encoded tones are cached: the encoder is the slow part of these tests.
const std::vector<std::uint8_t>& Tone(float seconds, int rate = kRate, int channels = 1) {
  // Entries of a map stay where they are when others are added, so a returned reference holds for
  // the rest of the run. Tests hand the mixer pointers into these bytes.
  static std::map<std::tuple<float, int, int>, std::vector<std::uint8_t>> cache;
  // A new key yields an empty vector, which marks a tone not encoded yet.
  auto& bytes = cache[{seconds, rate, channels}];
  if (bytes.empty()) bytes = Tools::EncodeOggVorbis(Tools::MakeTone(440.0f, seconds, rate, channels, 0.5f));
  return bytes;
}

// The output is interleaved stereo, two values a frame. The call also moves the mixer's time on,
// and several tests use it only for that.
std::vector<std::int16_t> Render(Mixer& mixer, int frames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
  mixer.Render(out.data(), frames);
  return out;
}

// The range is in frames, with the end excluded, and must not be empty because the sum is divided
// by its length. Frame i has its left value at 2 * i and its right one at 2 * i + 1.
double Rms(const std::vector<std::int16_t>& out, int channel, int from, int to) {
  double sum = 0;
  for (int i = from; i < to; ++i) {
    const double s = out[static_cast<std::size_t>(2 * i + channel)];
    sum += s * s;
  }
  return std::sqrt(sum / (to - from));
}

// Leaves volume, pan and loop count at their defaults, so a mono tone comes out at kFullRms on
// both sides and plays once.
SampleHandle Playing(Mixer& mixer, const std::vector<std::uint8_t>& bytes) {
  SampleHandle s = mixer.AllocateSample();
  EXPECT_NE(s, nullptr);
  EXPECT_TRUE(mixer.SetSampleData(s, bytes.data(), bytes.size()));
  mixer.StartSample(s);
  return s;
}

// A full-scale sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2) of 32767.
constexpr double kFullRms = 0.5 / 1.4142135623730951 * 32767.0;

struct LevelCase {
  const char* name;
  float volume;
  float pan;
  double left;  // expected share of kFullRms
  double right;
};

class MixerLevel : public testing::TestWithParam<LevelCase> {};

TEST_P(MixerLevel, ToneLevelFollowsVolumeAndPan) {
  const LevelCase& c = GetParam();
  Mixer mixer;
  SampleHandle s = Playing(mixer, Tone(1.0f));
  mixer.SetVolumePan(s, c.volume, c.pan);
  const auto out = Render(mixer, kRate / 2);
  // Skip the tone's fade-in; the lossy encoding leaves a few percent.
  EXPECT_NEAR(Rms(out, 0, 4800, 24000), c.left * kFullRms, 0.04 * kFullRms + 2);
  // The margin is a share of the full level and not of the expected one, about 463 of 11585, so it
  // does not shrink to nothing for a silent side.
  EXPECT_NEAR(Rms(out, 1, 4800, 24000), c.right * kFullRms, 0.04 * kFullRms + 2);
}

// At the centre both sides get the full volume, and moving the pan lowers only the far side. For
// QuarterRight the right side keeps 0.8 and the left gets 0.8 * 2 * (1 - 0.75) = 0.4. The last
// case clamps volume 3 to 1 and pan -1 to 0.
INSTANTIATE_TEST_SUITE_P(Cases, MixerLevel,
                         testing::Values(LevelCase{"FullCentre", 1.0f, 0.5f, 1.0, 1.0},
                                         LevelCase{"HalfCentre", 0.5f, 0.5f, 0.5, 0.5},
                                         LevelCase{"Silent", 0.0f, 0.5f, 0.0, 0.0},
                                         LevelCase{"HardLeft", 1.0f, 0.0f, 1.0, 0.0},
                                         LevelCase{"HardRight", 1.0f, 1.0f, 0.0, 1.0},
                                         LevelCase{"QuarterRight", 0.8f, 0.75f, 0.4, 0.8},
                                         LevelCase{"OutOfRangeClamped", 3.0f, -1.0f, 1.0, 0.0}),
                         [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST(Mixer, MasterVolumeScalesEverythingAndIsClamped) {
  Mixer mixer;
  SampleHandle s = Playing(mixer, Tone(1.0f));
  (void)s;
  mixer.SetMasterVolume(0.25f);
  auto out = Render(mixer, 12000);
  EXPECT_NEAR(Rms(out, 0, 4800, 12000), 0.25 * kFullRms, 0.04 * kFullRms);
  mixer.SetMasterVolume(50.0f);
  EXPECT_EQ(mixer.MasterVolume(), 1.0f);
  mixer.SetMasterVolume(0.0f);
  out = Render(mixer, 1000);
  // Silence must be exact from the first frame, so there is no tolerance and no skipped start.
  EXPECT_EQ(Rms(out, 0, 0, 1000), 0.0);
}

TEST(Mixer, StatusAndLengthAreKnownOnceDataIsSet) {
  Mixer mixer;
  SampleHandle s = mixer.AllocateSample();
  EXPECT_EQ(mixer.Status(s), SampleStatus::kDone);  // never started
  const auto& bytes = Tone(0.5f);
  ASSERT_TRUE(mixer.SetSampleData(s, bytes.data(), bytes.size()));
  EXPECT_EQ(mixer.LengthMs(s), 500);
  EXPECT_EQ(mixer.Status(s), SampleStatus::kDone);
  mixer.StartSample(s);
  EXPECT_EQ(mixer.Status(s), SampleStatus::kPlaying);
  Render(mixer, kRate / 2 - 10);
  EXPECT_EQ(mixer.Status(s), SampleStatus::kPlaying);
  // 23990 of 24000 frames have played, so these 20 run 10 past the end. The count below stays at
  // 24000: silence after the end is not counted.
  Render(mixer, 20);
  EXPECT_EQ(mixer.Status(s), SampleStatus::kDone);
  EXPECT_EQ(mixer.PlayedFrames(s), kRate / 2);
}

TEST(Mixer, BytesThatAreNoVorbisLeaveTheSampleDone) {
  Mixer mixer;
  SampleHandle s = mixer.AllocateSample();
  const std::vector<std::uint8_t> junk(300, 0x4f);
  EXPECT_FALSE(mixer.SetSampleData(s, junk.data(), junk.size()));
  const auto& tone = Tone(0.5f);
  // 40 bytes start like a real file but stop inside the first Vorbis header.
  const std::vector<std::uint8_t> cut(tone.begin(), tone.begin() + 40);
  EXPECT_FALSE(mixer.SetSampleData(s, cut.data(), cut.size()));
  EXPECT_FALSE(mixer.SetSampleData(s, nullptr, 0));
  // Starting a sample whose data was refused must leave it done, and rendering afterwards must
  // cope with it.
  mixer.StartSample(s);
  EXPECT_EQ(mixer.Status(s), SampleStatus::kDone);
  EXPECT_EQ(mixer.LengthMs(s), 0);
  Render(mixer, 100);
}

TEST(Mixer, TruncatedStreamsAreRefusedOrEndEarly) {
  const auto& tone = Tone(1.0f);
  for (std::size_t cut = 100; cut < tone.size(); cut += tone.size() / 7) {
    Mixer mixer;
    const std::vector<std::uint8_t> part(tone.begin(), tone.begin() + static_cast<std::ptrdiff_t>(cut));
    SampleHandle s = mixer.AllocateSample();
    // A cut may fall inside the headers or in the sound, so both results are accepted. In either
    // case the sample must be done after 49000 frames, and an opened one may not have played more
    // than the whole second.
    const bool opened = mixer.SetSampleData(s, part.data(), part.size());
    mixer.StartSample(s);
    Render(mixer, kRate + 1000);
    EXPECT_EQ(mixer.Status(s), SampleStatus::kDone) << cut;
    if (opened) {
      EXPECT_LE(mixer.PlayedFrames(s), kRate) << cut;
    }
  }
}

// The file's last page claims the given granule position (its checksum redone),
// as a damaged or hostile file may. The length is read from the last page
// against the first, so the file needs two pages of sound.
std::vector<std::uint8_t> WithLastGranule(std::vector<std::uint8_t> bytes, std::int64_t granule) {
  // The argument is a copy, so the cached tone keeps its own granule. The last page found is taken
  // to run to the end of the file, and the body length below relies on that.
  std::size_t last = 0;
  for (std::size_t at = 0; at + 4 <= bytes.size(); ++at) {
    if (std::memcmp(&bytes[at], "OggS", 4) == 0) last = at;
  }
  constexpr std::size_t kGranuleAt = 6;
  constexpr std::size_t kSegmentsAt = 26;
  constexpr std::size_t kFixedHeader = 27;
  for (int i = 0; i < 8; ++i) {
    // The position is stored lowest byte first. For 1 << 60 the first seven bytes become 0 and the
    // eighth 0x10.
    bytes[last + kGranuleAt + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(granule) >> (8 * i));
  }
  ogg_page page{};
  page.header = &bytes[last];
  // The segment table has one byte per segment and follows the 27 fixed bytes, so a page of 5
  // segments has a header of 32.
  page.header_len = static_cast<long>(kFixedHeader + bytes[last + kSegmentsAt]);
  page.body = page.header + page.header_len;
  page.body_len = static_cast<long>(bytes.size() - last) - page.header_len;
  // Has to be the last step, since the checksum covers the granule just written; a page with a
  // wrong one would be dropped by the decoder.
  ogg_page_checksum_set(&page);
  return bytes;
}

TEST(Mixer, ALengthClaimedPastAnIntIsCappedAndTheSoundStillEnds) {
  Mixer mixer;
  const auto bytes = WithLastGranule(Tone(4.0f), std::int64_t{1} << 60);
  SampleHandle s = mixer.AllocateSample();
  ASSERT_TRUE(mixer.SetSampleData(s, bytes.data(), bytes.size()));
  // 2^60 frames at 48000 a second are about 2.4e16 ms, far beyond an int, so the length must
  // saturate and not wrap.
  EXPECT_EQ(mixer.LengthMs(s), std::numeric_limits<int>::max());
  mixer.StartSample(s);
  // Only 192000 frames of sound really exist. The end has to come from the data running out, not
  // from the claimed length.
  Render(mixer, 4 * kRate + 1000);
  EXPECT_EQ(mixer.Status(s), SampleStatus::kDone);
}

struct LoopCase {
  const char* name;
  int loops;
  int renderedPasses;  // passes of the sound rendered
  bool playing;        // still playing afterwards
};

class MixerLoops : public testing::TestWithParam<LoopCase> {};

TEST_P(MixerLoops, LoopCountGivesTheNumberOfPasses) {
  const LoopCase& c = GetParam();
  Mixer mixer;
  constexpr int kPass = kRate / 4;
  SampleHandle s = mixer.AllocateSample();
  const auto& bytes = Tone(0.25f);
  ASSERT_TRUE(mixer.SetSampleData(s, bytes.data(), bytes.size()));
  mixer.SetLoopCount(s, c.loops);
  mixer.StartSample(s);
  // A pass is 12000 frames, and the 100 extra ones cross its end. Three loops rendered for three
  // passes stop at 36000; rendered for two, they are at 24100 and still playing.
  Render(mixer, kPass * c.renderedPasses + 100);
  EXPECT_EQ(mixer.Status(s) == SampleStatus::kPlaying, c.playing);
  if (!c.playing) {
    EXPECT_EQ(mixer.PlayedFrames(s), static_cast<std::int64_t>(kPass) * (c.loops > 0 ? c.loops : 1));
  } else {
    EXPECT_EQ(mixer.PlayedFrames(s), static_cast<std::int64_t>(kPass) * c.renderedPasses + 100);
  }
}

// A count of zero or below repeats without end, while a positive count is the total number of
// passes, not of repeats.
INSTANTIATE_TEST_SUITE_P(Cases, MixerLoops,
                         testing::Values(LoopCase{"OnceEnds", 1, 1, false}, LoopCase{"ThreeTimesEnds", 3, 3, false},
                                         LoopCase{"ThreeTimesStillPlaysInThird", 3, 2, true},
                                         LoopCase{"ZeroLoopsForever", 0, 10, true},
                                         LoopCase{"NegativeLoopsForever", -5, 6, true}),
                         [](const testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

TEST(Mixer, PauseAndResumeGoOnAtTheSameSample) {
  const auto& bytes = Tone(0.5f);
  Mixer reference;
  Playing(reference, bytes);
  const auto whole = Render(reference, 12000);

  Mixer mixer;
  SampleHandle s = Playing(mixer, bytes);
  const auto before = Render(mixer, 3333);
  mixer.StopSample(s);
  EXPECT_EQ(mixer.Status(s), SampleStatus::kStopped);
  // Rendering goes on while the sample is stopped, yet gives silence and leaves its position at
  // 3333.
  const auto paused = Render(mixer, 5000);
  EXPECT_EQ(Rms(paused, 0, 0, 5000), 0.0);
  EXPECT_EQ(mixer.PlayedFrames(s), 3333);
  mixer.ResumeSample(s);
  EXPECT_EQ(mixer.Status(s), SampleStatus::kPlaying);
  const auto after = Render(mixer, 12000 - 3333);

  std::vector<std::int16_t> joined(before);
  joined.insert(joined.end(), after.begin(), after.end());
  // 3333 and 8667 frames joined must equal the unbroken 12000 value for value, so a frame lost or
  // repeated at the pause fails the test.
  EXPECT_EQ(joined, whole);
}

TEST(Mixer, StartAgainBeginsFromTheStart) {
  const auto& bytes = Tone(0.5f);
  Mixer reference;
  Playing(reference, bytes);
  const auto first = Render(reference, 4000);

  Mixer mixer;
  SampleHandle s = Playing(mixer, bytes);
  Render(mixer, 7000);
  // The sample is still playing here, 7000 frames in. Starting it must rewind all of its state, or
  // the output would differ from that of a fresh mixer.
  mixer.StartSample(s);
  EXPECT_EQ(Render(mixer, 4000), first);
}

TEST(Mixer, StopAndResumeOfADoneSampleChangeNothing) {
  Mixer mixer;
  SampleHandle s = mixer.AllocateSample();
  // Stopping must not turn a done sample into a stopped one, which the resume could then set
  // playing.
  mixer.StopSample(s);
  mixer.ResumeSample(s);
  EXPECT_EQ(mixer.Status(s), SampleStatus::kDone);
}

TEST(Mixer, OtherRatesAreConvertedToTheOutputRate) {
  Mixer mixer;
  SampleHandle s = Playing(mixer, Tone(0.5f, 22050, 2));
  EXPECT_EQ(mixer.LengthMs(s), 500);
  // 11025 source frames at 22050 Hz become 24000 at the output. After 23900 the sample still
  // plays, and the next 200 take it past the end.
  const auto out = Render(mixer, kRate / 2 - 100);
  EXPECT_EQ(mixer.Status(s), SampleStatus::kPlaying);
  EXPECT_NEAR(Rms(out, 0, 4800, 19000), kFullRms, 0.05 * kFullRms);
  EXPECT_NEAR(Rms(out, 1, 4800, 19000), kFullRms, 0.05 * kFullRms);
  Render(mixer, 200);
  EXPECT_EQ(mixer.Status(s), SampleStatus::kDone);
}

TEST(Mixer, AllocationStopsAtTheLimitAndTheExtraVoiceIsApart) {
  Mixer mixer(3);
  std::vector<SampleHandle> taken;
  for (int i = 0; i < 3; ++i) taken.push_back(mixer.AllocateSample());
  for (SampleHandle s : taken) EXPECT_NE(s, nullptr);
  EXPECT_EQ(mixer.AllocateSample(), nullptr);
  SampleHandle extra = mixer.AllocateExtraSample();
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(mixer.AllocateExtraSample(), nullptr);
  // The extra voice is left out of the count, and taking it does not use up one of the three.
  EXPECT_EQ(mixer.AllocatedSamples(), 3);
  mixer.ReleaseSample(taken[1]);
  // The released sample is the only free one, so the same handle must come back.
  EXPECT_EQ(mixer.AllocateSample(), taken[1]);
  // The extra voice plays like any sample.
  const auto& bytes = Tone(0.5f);
  ASSERT_TRUE(mixer.SetSampleData(extra, bytes.data(), bytes.size()));
  mixer.StartSample(extra);
  EXPECT_GT(Rms(Render(mixer, 12000), 0, 4800, 12000), 0.9 * kFullRms);
}

TEST(Mixer, ReleasedSampleComesBackReset) {
  // With room for one sample the next allocation has to reuse it, so settings left over from the
  // first use would show.
  Mixer mixer(1);
  SampleHandle s = Playing(mixer, Tone(0.5f));
  mixer.SetVolumePan(s, 0.0f, 0.0f);
  mixer.SetLoopCount(s, 0);
  mixer.ReleaseSample(s);
  SampleHandle again = mixer.AllocateSample();
  ASSERT_EQ(again, s);
  float volume = 0, pan = 0;
  mixer.GetVolumePan(again, &volume, &pan);
  EXPECT_EQ(volume, 1.0f);
  EXPECT_EQ(pan, 0.5f);
  EXPECT_EQ(mixer.Status(again), SampleStatus::kDone);
  EXPECT_EQ(mixer.LengthMs(again), 0);
}

TEST(StreamVoice, QueuedPcmPlaysAndCountsFrames) {
  Mixer mixer;
  Platform::StreamVoice* voice = mixer.CreateStreamVoice(kRate, 2, 4096);
  std::vector<float> pcm(2 * 1000);
  for (std::size_t i = 0; i < pcm.size(); i += 2) {
    pcm[i] = 0.5f;
    pcm[i + 1] = -0.25f;
  }
  // Sizes are in frames, not floats: 2000 floats are 1000 stereo frames.
  EXPECT_EQ(voice->QueuePcm(pcm.data(), 1000), 1000u);
  EXPECT_EQ(voice->QueuedFrames(), 1000u);
  const auto out = Render(mixer, 1500);
  EXPECT_EQ(voice->FramesPlayed(), 1000u);
  // One frame of delay from the interpolation, then the queued level, then silence.
  EXPECT_EQ(out[2 * 10], static_cast<std::int16_t>(0.5f * 32767.0f));
  // The conversion cuts towards zero, so -8191.75 becomes -8191.
  EXPECT_EQ(out[2 * 10 + 1], static_cast<std::int16_t>(-0.25f * 32767.0f));
  EXPECT_EQ(out[2 * 1400], 0);
  mixer.DestroyStreamVoice(voice);
}

TEST(StreamVoice, RingRefusesWhatDoesNotFitAndRateIsConverted) {
  Mixer mixer;
  Platform::StreamVoice* voice = mixer.CreateStreamVoice(kRate / 2, 1, 1000);
  const std::vector<float> pcm(1500, 0.1f);
  // The ring takes what fits and reports how much: 1000 of 1500. The caller must offer the rest
  // again.
  EXPECT_EQ(voice->QueuePcm(pcm.data(), 1500), 1000u);
  EXPECT_EQ(voice->FreeFrames(), 0u);
  Render(mixer, 1000);
  EXPECT_EQ(voice->FramesPlayed(), 500u);  // half the rate: half the frames
  voice->SetPaused(true);
  Render(mixer, 1000);
  EXPECT_EQ(voice->FramesPlayed(), 500u);
  // Pausing stops the playback but not the queue. The 500 frames played have left room for 500
  // more.
  EXPECT_EQ(voice->QueuePcm(pcm.data(), 1500), 500u);
  mixer.DestroyStreamVoice(voice);
}

// The device tests change SDL's driver choice through the environment.
TEST(MixerDevice, DummyDriverOpensARealDevice) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  Mixer mixer;
  EXPECT_TRUE(mixer.OpenDevice(&Platform::MakeSdlAudioOutput));
  EXPECT_TRUE(mixer.HasDevice());
  // In the background the device is given up without closing the output, so taking it back needs
  // no new open.
  mixer.ReleaseDevice();
  mixer.ReacquireDevice();
  mixer.CloseDevice();
  EXPECT_FALSE(mixer.IsOutputRunning());
}

TEST(MixerDevice, WithoutADeviceItRunsSilentlyAndSaysSoOnce) {
  ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  Mixer mixer;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(mixer.OpenDevice(&Platform::MakeSdlAudioOutput));
  // The failed first call still left a silent output running, so this one reports no device again.
  EXPECT_FALSE(mixer.OpenDevice(&Platform::MakeSdlAudioOutput));  // already running: no second line
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.find("Sound: no audio device"), 0u) << said;
  // The first line break is the last character, so exactly one line was printed.
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
  EXPECT_FALSE(mixer.HasDevice());
  EXPECT_TRUE(mixer.IsOutputRunning());
  mixer.CloseDevice();
  EXPECT_FALSE(mixer.IsOutputRunning());
  ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace

namespace {

// The null device: one tick of the game renders one tick of sound, nothing else
// moves it, so a sound's end falls on a frame number.
TEST(MixerDevice, TickOutputRendersOneTickOfSoundPerTick) {
  Mixer mixer;
  EXPECT_FALSE(mixer.OpenDevice());  // the default: no real device
  EXPECT_TRUE(mixer.IsOutputRunning());
  SampleHandle s = Playing(mixer, Tone(0.5f));  // 24000 frames: 30 ticks
  for (int tick = 0; tick < 29; ++tick) mixer.TickOutput();
  // 29 ticks of 800 frames make 23200, one tick short of the end.
  EXPECT_EQ(mixer.PlayedFrames(s), 29 * Platform::TickAudioOutput::kFramesPerTick);
  EXPECT_EQ(mixer.Status(s), SampleStatus::kPlaying);
  mixer.ReleaseDevice();
  // Ten ticks would be more than enough to finish the sound, so it can only still be playing
  // because its position was held.
  for (int tick = 0; tick < 10; ++tick) mixer.TickOutput();  // in the background: nothing plays
  EXPECT_EQ(mixer.Status(s), SampleStatus::kPlaying);
  mixer.ReacquireDevice();
  mixer.TickOutput();
  // The first tick back plays the last 800 frames. The second goes beyond the end, and the count
  // still stops at 24000.
  mixer.TickOutput();
  EXPECT_EQ(mixer.Status(s), SampleStatus::kDone);
  EXPECT_EQ(mixer.PlayedFrames(s), kRate / 2);
  mixer.CloseDevice();
  EXPECT_FALSE(mixer.IsOutputRunning());
}

}  // namespace
