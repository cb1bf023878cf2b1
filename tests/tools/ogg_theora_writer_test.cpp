/*
 * Encodes short video clips and decodes them again with libogg, libtheora and libvorbis to compare
 * size, rate, frame count and sound length with the request. Demux does the decoding in one pass
 * over the pages and returns a plain Decoded summary, which the parameterized test checks against
 * its VideoCase. Two further tests compare repeated encodings byte for byte and look for the drawn
 * label in the first picture.
 */
#include "tools/writers/ogg_theora_writer.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <ostream>

namespace {

// Demuxes the written file the way a player does and decodes every picture.
struct Decoded {
  int pictureWidth = 0;
  int pictureHeight = 0;
  int fpsNumerator = 0;
  int fpsDenominator = 0;
  // Starts at the reserved format, so a file in which no Theora stream was decoded cannot pass the
  // 4:2:0 check.
  th_pixel_fmt format = TH_PF_RSVD;
  int frames = 0;
  int vorbisRate = 0;
  std::int64_t vorbisLastGranule = 0;
  int streams = 0;
  bool headersFirst = true;  // every BOS page before any data page
  std::vector<std::uint8_t> firstLuma;
  int lumaStride = 0;
};

// Splits the bytes into pages, hands each page to the stream with its serial number and takes out
// the packets that are complete. Theora and Vorbis packets then share the loop, with the two
// serials deciding where each one goes.
Decoded Demux(const std::vector<std::uint8_t>& bytes) {
  Decoded out;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
  std::memcpy(buffer, bytes.data(), bytes.size());
  // The whole file is handed over at once, so the page loop can end at the first result other than
  // 1 without asking for more input.
  ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));

  std::map<int, ogg_stream_state> streams;
  int theoraSerial = -1;
  int vorbisSerial = -1;
  th_info info;
  th_comment comment;
  th_setup_info* setup = nullptr;
  th_info_init(&info);
  th_comment_init(&comment);
  vorbis_info vinfo;
  vorbis_comment vcomment;
  vorbis_info_init(&vinfo);
  vorbis_comment_init(&vcomment);
  th_dec_ctx* decoder = nullptr;
  bool sawData = false;

  ogg_page page;
  while (ogg_sync_pageout(&sync, &page) == 1) {
    const int serial = ogg_page_serialno(&page);
    if (ogg_page_bos(&page)) {
      // Ogg requires the first pages of all streams to come before any other page, so a stream
      // that starts after data has been seen breaks the grouping.
      if (sawData) out.headersFirst = false;
      ogg_stream_init(&streams[serial], serial);
      ++out.streams;
    }
    ogg_stream_pagein(&streams[serial], &page);
    ogg_packet packet;
    while (ogg_stream_packetout(&streams[serial], &packet) == 1) {
      // Until a stream is recognised, each packet is offered to the Theora header parser. A
      // positive result means it accepted a header, which fixes the serial; the identification
      // packet of a Vorbis stream is rejected here and falls through to the checks below.
      if (theoraSerial < 0 && th_decode_headerin(&info, &comment, &setup, &packet) > 0) {
        theoraSerial = serial;
        continue;
      }
      if (serial == theoraSerial) {
        if (!decoder) {
          // The remaining headers return a positive value. The first packet that does not is taken
          // as picture data: the decoder is created from the collected headers, and the same
          // packet goes on to be decoded, so the first frame is counted.
          const int header = th_decode_headerin(&info, &comment, &setup, &packet);
          if (header > 0) continue;
          decoder = th_decode_alloc(&info, setup);
          out.pictureWidth = static_cast<int>(info.pic_width);
          out.pictureHeight = static_cast<int>(info.pic_height);
          out.fpsNumerator = static_cast<int>(info.fps_numerator);
          out.fpsDenominator = static_cast<int>(info.fps_denominator);
          out.format = info.pixel_fmt;
        }
        sawData = true;
        // A repeated picture comes as an empty packet: still a frame on screen.
        const int result = th_decode_packetin(decoder, &packet, nullptr);
        if (result == 0 || result == TH_DUPFRAME) {
          ++out.frames;
          if (out.frames == 1) {
            th_ycbcr_buffer ycbcr;
            th_decode_ycbcr_out(decoder, ycbcr);
            out.lumaStride = ycbcr[0].stride;
            // Copies the plane because the buffer belongs to the decoder, which is freed before
            // the function returns. Rows are kept at full stride, so readers must index with
            // lumaStride and not the picture width.
            out.firstLuma.assign(ycbcr[0].data, ycbcr[0].data + ycbcr[0].stride * ycbcr[0].height);
          }
        }
        continue;
      }
      if (vorbisSerial < 0 && vorbis_synthesis_idheader(&packet)) vorbisSerial = serial;
      if (serial == vorbisSerial) {
        // Header packets return 0 here; audio packets do not, and that marks the start of data.
        if (vorbis_synthesis_headerin(&vinfo, &vcomment, &packet) == 0) {
          out.vorbisRate = static_cast<int>(vinfo.rate);
        } else {
          sawData = true;
        }
        // Ogg gives -1 to packets that do not finish a page, so the last known position is kept.
        if (packet.granulepos >= 0) out.vorbisLastGranule = packet.granulepos;
      }
    }
  }
  if (decoder) th_decode_free(decoder);
  // Accepts null, which is what setup still is when no Theora setup header was read.
  th_setup_free(setup);
  th_comment_clear(&comment);
  th_info_clear(&info);
  vorbis_comment_clear(&vcomment);
  vorbis_info_clear(&vinfo);
  for (auto& [serial, stream] : streams) ogg_stream_clear(&stream);
  ogg_sync_clear(&sync);
  return out;
}

struct VideoCase {
  const char* name;
  int width;
  int height;
  int fps;
  float seconds;
  bool audio;
};

void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

class TheoraRoundTrip : public testing::TestWithParam<VideoCase> {};

// The clip sets only the numerator of the frame rate, so the expected denominator of 1 also checks
// the default of VideoClip.
TEST_P(TheoraRoundTrip, DecodesEveryFrameAtTheGivenSize) {
  const VideoCase& c = GetParam();
  Tools::VideoClip clip;
  clip.label = c.name;
  clip.width = c.width;
  clip.height = c.height;
  clip.fpsNumerator = c.fps;
  clip.seconds = c.seconds;
  clip.withAudio = c.audio;
  const Decoded decoded = Demux(Tools::EncodeOggTheora(clip));
  EXPECT_EQ(decoded.pictureWidth, c.width);
  EXPECT_EQ(decoded.pictureHeight, c.height);
  EXPECT_EQ(decoded.fpsNumerator, c.fps);
  EXPECT_EQ(decoded.fpsDenominator, 1);
  EXPECT_EQ(decoded.format, TH_PF_420);
  EXPECT_EQ(decoded.frames, Tools::VideoFrameCount(clip));
  EXPECT_TRUE(decoded.headersFirst);
  EXPECT_EQ(decoded.streams, c.audio ? 2 : 1);
  if (c.audio) {
    EXPECT_EQ(decoded.vorbisRate, clip.audioRate);
    // A Vorbis granule position counts samples per channel, so dividing by the rate gives seconds:
    // 24000 at 48000 Hz is 0.5.
    EXPECT_NEAR(static_cast<double>(decoded.vorbisLastGranule) / clip.audioRate, c.seconds, 0.05);
  }
}

// Theora codes whole 16 by 16 macroblocks, so 200 by 110 is stored as 208 by 112 and the picture
// size must be carried separately. OneFrame lasts a single frame period, 0.1 s at 10 frames per
// second.
INSTANTIATE_TEST_SUITE_P(Clips, TheoraRoundTrip,
                         testing::Values(VideoCase{"Wide", 640, 360, 25, 1.0f, true},
                                         VideoCase{"NotMultipleOf16", 200, 110, 30, 0.5f, true},
                                         VideoCase{"Silent", 320, 240, 15, 1.0f, false},
                                         VideoCase{"OneFrame", 64, 48, 10, 0.1f, true},
                                         VideoCase{"Smallest", 16, 16, 25, 0.2f, false}),
                         [](const testing::TestParamInfo<VideoCase>& info) { return info.param.name; });

// Whatever varies between two calls, such as a random stream serial, would break this equality.
TEST(TheoraWriter, SameClipGivesSameBytes) {
  Tools::VideoClip clip;
  clip.label = "same";
  clip.width = 160;
  clip.height = 96;
  clip.seconds = 0.5f;
  EXPECT_EQ(Tools::EncodeOggTheora(clip), Tools::EncodeOggTheora(clip));
}

TEST(TheoraWriter, LabelIsDrawnOnADarkPlate) {
  Tools::VideoClip clip;
  clip.label = "HELLO";
  clip.width = 320;
  clip.height = 180;
  clip.seconds = 0.2f;
  clip.quality = 48;
  const Decoded decoded = Demux(Tools::EncodeOggTheora(clip));
  ASSERT_FALSE(decoded.firstLuma.empty());
  // The label row at a third of the height holds both near-black plate and near-white letters.
  int dark = 0;
  int bright = 0;
  // For a height of 180 this scans rows 60 to 79, 6400 samples in all, of which more than 200 must
  // be dark and more than 200 bright.
  for (int y = clip.height / 3; y < clip.height / 3 + 20; ++y) {
    for (int x = 0; x < clip.width; ++x) {
      const std::uint8_t v = decoded.firstLuma[y * decoded.lumaStride + x];
      dark += v < 40;
      bright += v > 210;
    }
  }
  EXPECT_GT(dark, 200);
  EXPECT_GT(bright, 200);
}

}  // namespace
