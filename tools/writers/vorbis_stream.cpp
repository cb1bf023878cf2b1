/*
 * Encodes interleaved float audio to Vorbis and packs the packets into Ogg pages added to the
 * caller's list. Calls run in a fixed order: FirstPage, HeaderPages, Write as often as needed,
 * then Finish. Write feeds samples and Finish ends the input; after either, Drain turns finished
 * blocks into packets and PageOut turns packets into pages. WriteVorbisFile runs the whole
 * sequence for one sound.
 */
#include "tools/writers/vorbis_stream.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

#include "runtime/base/assert.h"

namespace Tools {

namespace {

// Small blocks keep memory flat and let pages appear while writing.
constexpr std::size_t kAnalysisFrames = 1024;
constexpr int kMaxChannels = 8;

}  // namespace

// The setup order matters: analysis reads the encoder settings in m_info, and the block works on
// m_dsp. The library keeps pointers between these members, so the object must stay where it was
// built.
VorbisStream::VorbisStream(int sampleRate, int channels, float quality, int serial)
    : m_sampleRate(sampleRate), m_channels(channels) {
  Assert(channels >= 1 && channels <= kMaxChannels, "Vorbis writer: %d channels", channels);
  Assert(sampleRate >= 8000 && sampleRate <= 192000, "Vorbis writer: sample rate %d", sampleRate);
  vorbis_info_init(&m_info);
  const int result = vorbis_encode_init_vbr(&m_info, channels, sampleRate, std::clamp(quality, -0.1f, 1.0f));
  Assert(result == 0, "Vorbis writer: encoder refused %d Hz, %d channels (%d)", sampleRate, channels, result);
  vorbis_comment_init(&m_comment);
  vorbis_analysis_init(&m_dsp, &m_info);
  vorbis_block_init(&m_dsp, &m_block);
  ogg_stream_init(&m_stream, serial);
}

VorbisStream::~VorbisStream() {
  ogg_stream_clear(&m_stream);
  vorbis_block_clear(&m_block);
  vorbis_dsp_clear(&m_dsp);
  vorbis_comment_clear(&m_comment);
  vorbis_info_clear(&m_info);
}

OggPage VorbisStream::FirstPage() {
  ogg_packet ident;
  // The comment and setup packets point into memory held by m_dsp, which keeps them usable until
  // HeaderPages queues them.
  vorbis_analysis_headerout(&m_dsp, &m_comment, &ident, &m_headerComment, &m_headerSetup);
  ogg_stream_packetin(&m_stream, &ident);
  m_headersMade = true;
  ogg_page page;
  const int flushed = ogg_stream_flush(&m_stream, &page);
  Assert(flushed != 0, "Vorbis writer: no first page");
  return CopyOggPage(page, -1.0);
}

void VorbisStream::HeaderPages(std::vector<OggPage>& out) {
  Assert(m_headersMade, "Vorbis writer: header pages before the first page");
  ogg_stream_packetin(&m_stream, &m_headerComment);
  ogg_stream_packetin(&m_stream, &m_headerSetup);
  ogg_page page;
  while (ogg_stream_flush(&m_stream, &page) != 0) out.push_back(CopyOggPage(page, -1.0));
}

void VorbisStream::Write(const float* interleaved, std::size_t frames, std::vector<OggPage>& out) {
  Assert(m_headersMade && !m_finished, "Vorbis writer: write outside the stream's headers and end");
  std::size_t done = 0;
  // A count of zero would tell vorbis_analysis_wrote that the stream has ended; this loop never
  // passes one, even for an empty write. 2500 frames go in as 1024, 1024 and 452.
  while (done < frames) {
    const std::size_t count = std::min(kAnalysisFrames, frames - done);
    float** buffer = vorbis_analysis_buffer(&m_dsp, static_cast<int>(count));
    for (std::size_t i = 0; i < count; ++i) {
      for (int c = 0; c < m_channels; ++c) {
        buffer[c][i] = std::clamp(interleaved[(done + i) * m_channels + c], -1.0f, 1.0f);
      }
    }
    vorbis_analysis_wrote(&m_dsp, static_cast<int>(count));
    Drain(out);
    done += count;
  }
}

void VorbisStream::Finish(std::vector<OggPage>& out) {
  if (m_finished) return;
  vorbis_analysis_wrote(&m_dsp, 0);
  Drain(out);
  PageOut(out, true);
  m_finished = true;
}

void VorbisStream::Drain(std::vector<OggPage>& out) {
  while (vorbis_analysis_blockout(&m_dsp, &m_block) == 1) {
    vorbis_analysis(&m_block, nullptr);
    vorbis_bitrate_addblock(&m_block);
    ogg_packet packet;
    while (vorbis_bitrate_flushpacket(&m_dsp, &packet) == 1) {
      ogg_stream_packetin(&m_stream, &packet);
      PageOut(out, false);
    }
  }
}

// Without flush, libogg holds packets back until a page is full enough, so they may come out in a
// later call. The granule position counts samples per channel: 88200 at 44100 Hz gives an end of
// 2.0 seconds.
void VorbisStream::PageOut(std::vector<OggPage>& out, bool flush) {
  ogg_page page;
  while ((flush ? ogg_stream_flush(&m_stream, &page) : ogg_stream_pageout(&m_stream, &page)) != 0) {
    const double end = static_cast<double>(ogg_page_granulepos(&page)) / m_sampleRate;
    out.push_back(CopyOggPage(page, end));
  }
}

// Needs a new stream, since it makes the first page itself, and leaves that stream finished.
void WriteVorbisFile(VorbisStream& stream, const float* interleaved, std::size_t frames,
                     std::vector<std::uint8_t>& out) {
  std::vector<OggPage> pages;
  pages.push_back(stream.FirstPage());
  stream.HeaderPages(pages);
  stream.Write(interleaved, frames, pages);
  stream.Finish(pages);
  AppendPages(pages, out);
}

}  // namespace Tools
