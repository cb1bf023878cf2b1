// The writers against the program's own readers, so the two cannot drift apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "platform/audio/vorbis_stream.h"
#include "tools/writers/file_output.h"
#include "tools/writers/ogg_vorbis_writer.h"
#include "tools/writers/sound_styles.h"

namespace {

// Keeps the length the stream announces apart from the frames actually read, so the test can check
// both against the clip.
struct Decoded {
  std::int64_t lengthFrames = 0;
  std::int64_t readFrames = 0;
  int channels = 0;
  int rate = 0;
  float peak = 0.0f;
};

// Returns false only when the stream cannot be opened. A read that stops early still returns true
// and shows as a readFrames value that is too small. The caller keeps the bytes alive for the
// whole call.
bool DecodeWithMixerStream(const std::vector<std::uint8_t>& bytes, Decoded& out) {
  auto stream = Platform::VorbisStream::Open(bytes.data(), bytes.size());
  if (!stream) return false;
  out.lengthFrames = stream->LengthFrames();
  out.rate = stream->SampleRate();
  out.channels = stream->Channels();
  const float* const* channels = nullptr;
  int count = 0;
  // Read fills in the channel pointers and their number and returns the frames of this block; zero
  // or less ends the loop.
  for (int frames; (frames = stream->Read(&channels, 4096, &count)) > 0;) {
    out.readFrames += frames;
    for (int c = 0; c < count; ++c) {
      for (int i = 0; i < frames; ++i) out.peak = std::max(out.peak, std::fabs(channels[c][i]));
    }
  }
  return true;
}

struct StyleCase {
  const char* name;
  Tools::SoundStyle style;
};

void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

class MixerReadsWrittenSounds : public testing::TestWithParam<StyleCase> {};

// Encodes one clip for each style and requires the rate, channels and length to match exactly,
// since lossy coding may change sample values but not their number.
TEST_P(MixerReadsWrittenSounds, LengthChannelsAndLevel) {
  const Tools::PcmClip clip = Tools::MakeStyledSound(GetParam().style, "level_start.ogg");
  Decoded decoded;
  ASSERT_TRUE(DecodeWithMixerStream(Tools::EncodeOggVorbis(clip), decoded));
  // The size is cast to a signed type before dividing, to match the frame counts of the stream. A
  // stereo clip of 9600 samples has 4800 frames.
  const auto frames = static_cast<std::int64_t>(clip.samples.size()) / clip.channels;
  EXPECT_EQ(decoded.rate, clip.sampleRate);
  EXPECT_EQ(decoded.channels, clip.channels);
  EXPECT_EQ(decoded.lengthFrames, frames);
  EXPECT_EQ(decoded.readFrames, frames);
  float peak = 0.0f;
  for (float s : clip.samples) peak = std::max(peak, std::fabs(s));
  // The margin grows with the level: 0.2 for a peak of 0.5, while silence still gets 0.1.
  EXPECT_NEAR(decoded.peak, peak, 0.1f + 0.2f * peak);
}

INSTANTIATE_TEST_SUITE_P(Styles, MixerReadsWrittenSounds,
                         testing::Values(StyleCase{"Effect", Tools::SoundStyle::Effect},
                                         StyleCase{"Jingle", Tools::SoundStyle::Jingle},
                                         StyleCase{"Music", Tools::SoundStyle::Music},
                                         StyleCase{"Voice", Tools::SoundStyle::Voice},
                                         StyleCase{"Silence", Tools::SoundStyle::Silence}),
                         [](const testing::TestParamInfo<StyleCase>& info) { return info.param.name; });

TEST(MixerReadsWrittenSounds, EverySoundOfTheSampleSet) {
  int sounds = 0;
  std::error_code error;
  // With an error code, a directory that cannot be opened gives an empty range instead of an
  // exception; the count after the loop then fails the test.
  for (const auto& entry : std::filesystem::directory_iterator(VELORA_TEST_DATA_DIR, error)) {
    if (entry.path().extension() != ".ogg") continue;
    const auto bytes = Tools::ReadWholeFile(entry.path());
    // Must be fatal, because the optional is dereferenced next.
    ASSERT_TRUE(bytes.has_value()) << entry.path();
    Decoded decoded;
    ASSERT_TRUE(DecodeWithMixerStream(*bytes, decoded)) << entry.path();
    EXPECT_GT(decoded.lengthFrames, 0) << entry.path();
    ++sounds;
  }
  EXPECT_GT(sounds, 0) << "no sounds in " << VELORA_TEST_DATA_DIR;
}

}  // namespace
