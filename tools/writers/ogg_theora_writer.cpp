/*
 * Generates a labelled test video and encodes it as an Ogg file with Theora pictures and, if asked
 * for, Vorbis sound. EncodeOggTheora draws each frame into one reused set of planes, hands it to
 * the encoder and collects the finished pages with their end times. The sound is made and paged
 * separately into its own lists. Only at the end are the two streams joined, headers first and
 * then data pages merged by time, so both must be complete before any output is assembled.
 */
#include "tools/writers/ogg_theora_writer.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "runtime/base/assert.h"
#include "tools/writers/bitmap_font.h"
#include "tools/writers/ogg_pages.h"
#include "tools/writers/ogg_vorbis_writer.h"
#include "tools/writers/vorbis_stream.h"

namespace Tools {

namespace {

// Pages carry their stream's serial number, which is how a demuxer tells them apart, so the two
// must differ.
constexpr int kVideoSerial = 0x54484f52;
constexpr int kAudioSerial = 0x564f5242;
constexpr int kMaxDimension = 4096;
// The low 6 bits of a granule position count the frames since the last keyframe.
constexpr int kKeyframeGranuleShift = 6;
constexpr float kAudioQuality = 0.0f;
// Luma in video range, where black is 16 and white 235.
constexpr std::uint8_t kLumaBlack = 16;
constexpr std::uint8_t kLumaWhite = 235;
constexpr int kMarginPixels = 8;

struct EncoderDeleter {
  void operator()(th_enc_ctx* encoder) const { th_encode_free(encoder); }
};
using EncoderPtr = std::unique_ptr<th_enc_ctx, EncoderDeleter>;

// Owns the buffers behind libogg's stream state. Copying is disabled because two copies would both
// free them.
class OggStream {
 public:
  explicit OggStream(int serial) { ogg_stream_init(&m_state, serial); }
  ~OggStream() { ogg_stream_clear(&m_state); }
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;
  ogg_stream_state* get() { return &m_state; }

 private:
  ogg_stream_state m_state{};
};

// Sized to the encoder's frame, which can be larger than the visible picture. The colour planes
// have half the width and half the height.
struct Planes {
  int frameWidth;
  int frameHeight;
  std::vector<std::uint8_t> y, cb, cr;
};

// Later steps paint over earlier ones, so their order matters: stripes, bar, colour, plate, text.
// The stripes and the colour cover their whole planes, which wipes out what the previous frame
// left there.
void DrawFrame(const VideoClip& clip, int frame, int frameCount, Planes& planes) {
  const int w = planes.frameWidth;
  const int h = planes.frameHeight;
  // The pattern repeats every 48 pixels and moves 4 per frame, so it looks the same again after 12
  // frames.
  const int shift = frame * 4;
  for (int py = 0; py < h; ++py) {
    for (int px = 0; px < w; ++px) {
      // Diagonal stripes that scroll right, so motion and tearing show at once.
      const int band = ((px + py + shift) / 24) & 1;
      planes.y[py * w + px] = static_cast<std::uint8_t>(band ? 150 : 90);
    }
  }
  // A bar sweeping across tells the viewer how far the clip has played.
  const int barSize = std::min(32, clip.width / 4);
  // At width 320 the bar is 32 wide and the last of 30 frames puts it at 29 * 288 / 29 = 288,
  // flush with the right edge. A single frame would divide by zero, hence the test.
  const int barX = frameCount > 1 ? frame * (clip.width - barSize) / (frameCount - 1) : 0;
  for (int py = std::max(0, clip.height - 8 - barSize); py < clip.height - 8; ++py) {
    for (int px = barX; px < barX + barSize; ++px) planes.y[py * w + px] = kLumaWhite;
  }
  const int cw = w / 2;
  const int ch = h / 2;
  // One full turn over the clip. The values below stay between 68 and 188 and so fit a byte.
  const double phase = 2.0 * std::numbers::pi * frame / std::max(1, frameCount);
  for (int py = 0; py < ch; ++py) {
    for (int px = 0; px < cw; ++px) {
      const double u = 128.0 + 60.0 * std::sin(phase + px * 0.02);
      const double v = 128.0 + 60.0 * std::cos(phase + py * 0.03);
      planes.cb[py * cw + px] = static_cast<std::uint8_t>(u);
      planes.cr[py * cw + px] = static_cast<std::uint8_t>(v);
    }
  }
  // The label on a dark plate, as large as fits the picture's width.
  const int labelScale = std::max(1, std::min(8, (clip.width - 2 * kMarginPixels) / std::max(1, TextWidth(clip.label, 1))));
  const std::string counter = "frame " + std::to_string(frame + 1) + "/" + std::to_string(frameCount);
  const int counterScale = std::max(1, labelScale / 2);
  const int labelW = TextWidth(clip.label, labelScale);
  const int labelH = kGlyphHeight * labelScale;
  const int counterH = kGlyphHeight * counterScale;
  const int plateX0 = std::max(0, (clip.width - labelW) / 2 - kMarginPixels);
  const int plateX1 = std::min(clip.width, (clip.width + labelW) / 2 + kMarginPixels);
  const int plateY0 = std::max(0, clip.height / 3 - kMarginPixels);
  // Three margins below the label's top: two between label and counter, one under the counter.
  const int plateY1 = std::min(clip.height, clip.height / 3 + labelH + counterH + 3 * kMarginPixels);
  for (int py = plateY0; py < plateY1; ++py) {
    for (int px = plateX0; px < plateX1; ++px) planes.y[py * w + px] = kLumaBlack;
  }
  // Plate coordinates are halved for the smaller colour planes; 128 is neutral, so the plate shows
  // no tint.
  for (int py = plateY0 / 2; py < plateY1 / 2; ++py) {
    for (int px = plateX0 / 2; px < plateX1 / 2; ++px) {
      planes.cb[py * cw + px] = 128;
      planes.cr[py * cw + px] = 128;
    }
  }
  // The stride is the frame's width, but clipping uses the picture's size, which keeps text out of
  // the padding.
  DrawText8(planes.y.data(), w, clip.width, clip.height, (clip.width - labelW) / 2, clip.height / 3, labelScale,
            clip.label, kLumaWhite);
  DrawText8(planes.y.data(), w, clip.width, clip.height, (clip.width - TextWidth(counter, counterScale)) / 2,
            clip.height / 3 + labelH + kMarginPixels * 2, counterScale, counter, kLumaWhite);
}

std::vector<float> MakeVideoAudio(const VideoClip& clip) {
  // Two soft notes a fifth apart, alternating each second.
  std::vector<float> samples;
  const float notes[2] = {330.0f, 495.0f};
  const int seconds = static_cast<int>(std::ceil(clip.seconds));
  for (int s = 0; s < seconds; ++s) {
    // The last note may be shorter: 2.5 seconds give notes of 1, 1 and 0.5 seconds.
    const float length = std::min(1.0f, clip.seconds - static_cast<float>(s));
    const PcmClip tone = MakeTone(notes[s % 2], length, clip.audioRate, clip.audioChannels, 0.25f);
    samples.insert(samples.end(), tone.samples.begin(), tone.samples.end());
  }
  return samples;
}

}  // namespace

std::vector<std::uint8_t> EncodeOggTheora(const VideoClip& clip) {
  Assert(clip.width >= 16 && clip.height >= 16 && clip.width <= kMaxDimension && clip.height <= kMaxDimension &&
             clip.width % 2 == 0 && clip.height % 2 == 0,
         "Theora writer: picture size %dx%d", clip.width, clip.height);
  Assert(clip.fpsNumerator > 0 && clip.fpsDenominator > 0, "Theora writer: frame rate %d/%d", clip.fpsNumerator,
         clip.fpsDenominator);
  const int frameCount = VideoFrameCount(clip);
  Assert(frameCount >= 1, "Theora writer: '%s' has no frames", clip.label.c_str());

  th_info info;
  th_info_init(&info);
  // Theora codes frames in multiples of 16, so sizes are rounded up: 1080 becomes 1088. The
  // picture size keeps the real extent.
  info.frame_width = static_cast<ogg_uint32_t>((clip.width + 15) & ~15);
  info.frame_height = static_cast<ogg_uint32_t>((clip.height + 15) & ~15);
  info.pic_width = static_cast<ogg_uint32_t>(clip.width);
  info.pic_height = static_cast<ogg_uint32_t>(clip.height);
  info.pic_x = 0;
  info.pic_y = 0;
  info.fps_numerator = static_cast<ogg_uint32_t>(clip.fpsNumerator);
  info.fps_denominator = static_cast<ogg_uint32_t>(clip.fpsDenominator);
  info.aspect_numerator = 1;
  info.aspect_denominator = 1;
  info.colorspace = TH_CS_UNSPECIFIED;
  info.pixel_fmt = TH_PF_420;
  // With no target bitrate the encoder works by the quality setting.
  info.target_bitrate = 0;
  info.quality = std::clamp(clip.quality, 0, 63);
  info.keyframe_granule_shift = kKeyframeGranuleShift;
  EncoderPtr encoder(th_encode_alloc(&info));
  Assert(encoder != nullptr, "Theora writer: encoder refused %dx%d", clip.width, clip.height);

  // The frame size is taken from info before it is cleared.
  Planes planes{static_cast<int>(info.frame_width), static_cast<int>(info.frame_height), {}, {}, {}};
  th_info_clear(&info);
  planes.y.resize(static_cast<std::size_t>(planes.frameWidth) * planes.frameHeight);
  planes.cb.resize(planes.y.size() / 4);
  planes.cr.resize(planes.y.size() / 4);

  OggStream video(kVideoSerial);
  std::vector<OggPage> videoHeaders;
  std::vector<OggPage> videoPages;
  th_comment comment;
  th_comment_init(&comment);
  ogg_packet packet;
  ogg_page page;
  bool first = true;
  // All header packets must be drawn from the encoder before the first frame goes in.
  while (th_encode_flushheader(encoder.get(), &comment, &packet) > 0) {
    ogg_stream_packetin(video.get(), &packet);
    if (first) {
      // The identification header alone on the stream's first page.
      Assert(ogg_stream_flush(video.get(), &page) != 0, "Theora writer: no first page");
      videoHeaders.push_back(CopyOggPage(page, -1.0));
      first = false;
    }
  }
  th_comment_clear(&comment);
  while (ogg_stream_flush(video.get(), &page) != 0) videoHeaders.push_back(CopyOggPage(page, -1.0));

  for (int frame = 0; frame < frameCount; ++frame) {
    DrawFrame(clip, frame, frameCount, planes);
    th_ycbcr_buffer buffer;
    buffer[0] = {planes.frameWidth, planes.frameHeight, planes.frameWidth, planes.y.data()};
    buffer[1] = {planes.frameWidth / 2, planes.frameHeight / 2, planes.frameWidth / 2, planes.cb.data()};
    buffer[2] = {planes.frameWidth / 2, planes.frameHeight / 2, planes.frameWidth / 2, planes.cr.data()};
    Assert(th_encode_ycbcr_in(encoder.get(), buffer) == 0, "Theora writer: frame %d refused", frame);
    // The last frame marks the end of the stream and makes the loop below flush, so that a partly
    // filled page is not left behind.
    const int last = frame + 1 == frameCount ? 1 : 0;
    while (th_encode_packetout(encoder.get(), last, &packet) > 0) {
      ogg_stream_packetin(video.get(), &packet);
      while ((last ? ogg_stream_flush(video.get(), &page) : ogg_stream_pageout(video.get(), &page)) != 0) {
        // The page's granule position gives the time its last finished frame ends, which the merge
        // below sorts by.
        videoPages.push_back(CopyOggPage(page, th_granule_time(encoder.get(), ogg_page_granulepos(&page))));
      }
    }
  }

  std::vector<OggPage> audioFirst;
  std::vector<OggPage> audioHeaders;
  std::vector<OggPage> audioPages;
  if (clip.withAudio) {
    VorbisStream audio(clip.audioRate, clip.audioChannels, kAudioQuality, kAudioSerial);
    audioFirst.push_back(audio.FirstPage());
    audio.HeaderPages(audioHeaders);
    const std::vector<float> samples = MakeVideoAudio(clip);
    // The samples are interleaved, so the count is divided by the channels to get samples per
    // channel.
    audio.Write(samples.data(), samples.size() / static_cast<std::size_t>(clip.audioChannels), audioPages);
    audio.Finish(audioPages);
  }

  // Every stream's first page, then the other headers, then data in time order.
  std::vector<std::uint8_t> out;
  out.insert(out.end(), videoHeaders.front().bytes.begin(), videoHeaders.front().bytes.end());
  AppendPages(audioFirst, out);
  // Starts at 1 because the first video page is already out, ahead of the first audio page.
  for (std::size_t i = 1; i < videoHeaders.size(); ++i) {
    out.insert(out.end(), videoHeaders[i].bytes.begin(), videoHeaders[i].bytes.end());
  }
  AppendPages(audioHeaders, out);
  std::size_t v = 0;
  std::size_t a = 0;
  while (v < videoPages.size() || a < audioPages.size()) {
    // Equal times favour video, and once one list runs out the other is drained. Video pages
    // ending at 0.5 and 1.0 with an audio page at 0.7 come out as 0.5, 0.7, 1.0.
    const bool takeVideo =
        a == audioPages.size() || (v < videoPages.size() && videoPages[v].endSeconds <= audioPages[a].endSeconds);
    const OggPage& next = takeVideo ? videoPages[v++] : audioPages[a++];
    out.insert(out.end(), next.bytes.begin(), next.bytes.end());
  }
  return out;
}

}  // namespace Tools
