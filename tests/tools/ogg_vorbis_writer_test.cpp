/*
 * Encodes PCM clips to Ogg Vorbis and decodes them from memory through libvorbisfile. ReadMemory
 * feeds the bytes to the library, Decode gathers the samples in the interleaved order of the clip,
 * and the parameterized test compares rate, channels, exact length and peak. The last two tests
 * cover repeatable output and the shape of the generated tone.
 */
#include "tools/writers/ogg_vorbis_writer.h"

#include <vorbis/vorbisfile.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>

namespace {

// Reads the written bytes back through libvorbisfile, as the game's mixer does.
struct MemoryFile {
  const std::vector<std::uint8_t>* bytes;
  std::size_t at = 0;
};

// Follows the fread contract: it copies what is left when less remains than was asked for, returns
// whole items, and returns 0 at the end. With items of 1 byte, 4096 wanted and 100 left, it
// returns 100.
std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
  auto* file = static_cast<MemoryFile*>(source);
  const std::size_t wanted = size * count;
  const std::size_t left = file->bytes->size() - file->at;
  const std::size_t n = std::min(wanted, left);
  std::memcpy(out, file->bytes->data() + file->at, n);
  file->at += n;
  return size == 0 ? 0 : n / size;
}

struct Decoded {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;
};

Decoded Decode(const std::vector<std::uint8_t>& bytes) {
  MemoryFile file{&bytes};
  // Without a seek callback libvorbisfile treats the source as a plain stream and reads it front
  // to back. The null close callback leaves the bytes with the caller.
  ov_callbacks callbacks{ReadMemory, nullptr, nullptr, nullptr};
  OggVorbis_File vf;
  Decoded result;
  // A failed open returns rate 0 and no channels, which the fatal checks in the test then report.
  if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) return result;
  const vorbis_info* info = ov_info(&vf, -1);
  result.rate = static_cast<int>(info->rate);
  result.channels = info->channels;
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    const long frames = ov_read_float(&vf, &pcm, 4096, &section);
    // Zero is the end and a negative value an error; both stop the loop, so a decoding error shows
    // up as too few samples.
    if (frames <= 0) break;
    // The library returns one array per channel; taking frames in the outer loop interleaves them
    // as left, right, left, right.
    for (long i = 0; i < frames; ++i)
      for (int c = 0; c < result.channels; ++c) result.samples.push_back(pcm[c][i]);
  }
  ov_clear(&vf);
  return result;
}

struct ToneCase {
  const char* name;
  float frequency;
  float seconds;
  int rate;
  int channels;
};

void PrintTo(const ToneCase& c, std::ostream* os) { *os << c.name; }

class VorbisRoundTrip : public testing::TestWithParam<ToneCase> {};

TEST_P(VorbisRoundTrip, DecodesToTheSameLengthAndLevel) {
  const ToneCase& c = GetParam();
  const Tools::PcmClip clip = Tools::MakeTone(c.frequency, c.seconds, c.rate, c.channels);
  const std::vector<std::uint8_t> bytes = Tools::EncodeOggVorbis(clip);
  const Decoded decoded = Decode(bytes);
  ASSERT_EQ(decoded.rate, c.rate);
  ASSERT_EQ(decoded.channels, c.channels);
  EXPECT_EQ(decoded.samples.size(), clip.samples.size());
  float peak = 0.0f;
  for (float s : decoded.samples) peak = std::max(peak, std::fabs(s));
  // The peak is skipped for the Empty and OneFrame cases, which are too short to reach the tone's
  // level. The margin allows for lossy coding.
  if (clip.samples.size() > 1000) {
    EXPECT_NEAR(peak, 0.5f, 0.15f);
  }
}

INSTANTIATE_TEST_SUITE_P(Tones, VorbisRoundTrip,
                         testing::Values(ToneCase{"Mono48k", 440.0f, 0.5f, 48000, 1},
                                         ToneCase{"Stereo44k", 660.0f, 0.3f, 44100, 2},
                                         ToneCase{"Mono22k", 220.0f, 1.0f, 22050, 1},
                                         ToneCase{"Empty", 440.0f, 0.0f, 48000, 1},
                                         ToneCase{"OneFrame", 440.0f, 1.0f / 48000.0f, 48000, 1}),
                         [](const testing::TestParamInfo<ToneCase>& info) { return info.param.name; });

TEST(VorbisWriter, SameInputGivesSameBytes) {
  const Tools::PcmClip clip = Tools::MakeTone(523.0f, 0.25f);
  EXPECT_EQ(Tools::EncodeOggVorbis(clip), Tools::EncodeOggVorbis(clip));
}

TEST(VorbisWriter, ToneFadesInAndOut) {
  const Tools::PcmClip clip = Tools::MakeTone(1000.0f, 0.2f, 48000, 2, 0.8f);
  // 0.2 s at 48000 Hz is 9600 frames, each with two samples.
  ASSERT_EQ(clip.samples.size(), 2u * 9600u);
  EXPECT_EQ(clip.samples.front(), 0.0f);
  EXPECT_EQ(clip.samples.back(), 0.0f);
  float peak = 0.0f;
  for (float s : clip.samples) peak = std::max(peak, std::fabs(s));
  EXPECT_NEAR(peak, 0.8f, 0.01f);
}

}  // namespace
