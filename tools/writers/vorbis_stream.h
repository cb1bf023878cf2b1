// One Vorbis logical stream inside an Ogg file: shared by the sound writer and
// the video writer (which carries a Vorbis track beside its Theora one).
#pragma once

#include <cstddef>
#include <vector>

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include "tools/writers/ogg_pages.h"

namespace Tools {

class VorbisStream {
 public:
  VorbisStream(int sampleRate, int channels, float quality, int serial);
  ~VorbisStream();
  VorbisStream(const VorbisStream&) = delete;
  VorbisStream& operator=(const VorbisStream&) = delete;

  // The identification header alone on the first page, as Ogg wants every
  // stream's first page before any other header page.
  OggPage FirstPage();
  // Comment and setup headers, flushed so audio starts on a fresh page.
  void HeaderPages(std::vector<OggPage>& out);
  void Write(const float* interleaved, std::size_t frames, std::vector<OggPage>& out);
  // Marks the end of the stream and flushes the last pages.
  void Finish(std::vector<OggPage>& out);

 private:
  void Drain(std::vector<OggPage>& out);
  void PageOut(std::vector<OggPage>& out, bool flush);

  int m_sampleRate;
  int m_channels;
  vorbis_info m_info{};
  vorbis_comment m_comment{};
  vorbis_dsp_state m_dsp{};
  vorbis_block m_block{};
  ogg_stream_state m_stream{};
  ogg_packet m_headerComment{};
  ogg_packet m_headerSetup{};
  bool m_headersMade = false;
  bool m_finished = false;
};

// Plain .ogg bytes: all pages of one stream in order.
void WriteVorbisFile(VorbisStream& stream, const float* interleaved, std::size_t frames,
                     std::vector<std::uint8_t>& out);

}  // namespace Tools
