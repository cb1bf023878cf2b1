/*
 * Demultiplexes Ogg pages from one or more byte sources, decodes at most one Theora stream and any
 * number of Vorbis streams, mixes the sound into a sink and converts the due picture to 32-bit
 * pixels. Open reads the headers of each source, sets up the decoders and fills the sink; Update
 * then advances the clock, tops up the sound and decodes the pictures due. Pages flow from Source
 * through FeedPage into the Track they belong to, and packets come out of NextPacket. All of this
 * lives in State, whose clock follows the frames the sink has played until the sound is over and
 * elapsed time after that. The pixel code at the top serves both whole pictures and the stripes
 * that arrive while a packet is being decoded.
 */
#include "platform/video/ogg_video_playback.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/audio/mixer.h"
#include "platform/files/regular_file.h"

namespace Platform {

namespace {

constexpr std::size_t kReadChunk = 8192;
// Theora and Vorbis streams both open with three header packets: identification, comment and
// set-up.
constexpr int kHeaderPackets = 3;
// PumpAudio fills the sink up to this much and no further; at 48000 Hz that is 24000 frames, half
// of the capacity asked for below.
constexpr double kAudioAheadSeconds = 0.5;
constexpr double kSinkCapacitySeconds = 1.0;
constexpr std::size_t kMixChunkFrames = 1024;
constexpr int kMaxChannels = 255;
// The lower bound also keeps a zero rate out of the divisions by outputRate.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;

// ---- byte sources ----

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

class FileSource final : public ByteSource {
 public:
  explicit FileSource(std::unique_ptr<std::FILE, FileCloser> file) : m_file(std::move(file)) {}
  std::size_t Read(std::uint8_t* dest, std::size_t capacity) override {
    // A read error and the end of the file both end in a count of 0, which NextPage takes as the
    // end of the bytes.
    return std::fread(dest, 1, capacity, m_file.get());
  }

 private:
  std::unique_ptr<std::FILE, FileCloser> m_file;
};

class MemorySource final : public ByteSource {
 public:
  // The bytes are borrowed, not copied, so they must stay in place as long as the source is read.
  MemorySource(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  std::size_t Read(std::uint8_t* dest, std::size_t capacity) override {
    // m_pos never passes m_size, so the subtraction cannot wrap. At the end n is 0 and the copy is
    // skipped, which also covers null data with size 0.
    const std::size_t n = std::min(capacity, m_size - m_pos);
    if (n > 0) std::memcpy(dest, m_data + m_pos, n);
    m_pos += n;
    return n;
  }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_pos = 0;
};

// ---- sinks ----

class StreamVoiceSink final : public VideoAudioSink {
 public:
  StreamVoiceSink(Mixer& mixer, StreamVoice* voice) : m_mixer(mixer), m_voice(voice) {}
  // The voice belongs to this sink but is destroyed through the mixer, so the mixer has to outlive
  // it.
  ~StreamVoiceSink() override { m_mixer.DestroyStreamVoice(m_voice); }
  int SampleRate() const override { return m_voice->SampleRate(); }
  std::size_t FreeFrames() const override { return m_voice->FreeFrames(); }
  std::size_t QueuedFrames() const override { return m_voice->QueuedFrames(); }
  std::size_t Queue(const float* stereo, std::size_t frames) override { return m_voice->QueuePcm(stereo, frames); }
  std::uint64_t FramesPlayed() const override { return m_voice->FramesPlayed(); }
  void SetPaused(bool paused) override { m_voice->SetPaused(paused); }

 private:
  Mixer& m_mixer;
  StreamVoice* m_voice;
};

// Without a sound output the sound is still decoded, and heard by nobody at the
// pace of elapsed time, so a clip ends when it would have.
class ClockSink final : public VideoAudioSink {
 public:
  explicit ClockSink(int rate) : m_rate(rate), m_capacity(static_cast<std::size_t>(rate * kSinkCapacitySeconds)) {}
  int SampleRate() const override { return m_rate; }
  std::size_t FreeFrames() const override { return m_capacity - QueuedFrames(); }
  // Advance never lets m_played pass m_written, which keeps this unsigned difference, and
  // FreeFrames with it, from wrapping.
  std::size_t QueuedFrames() const override { return static_cast<std::size_t>(m_written - m_played); }
  std::size_t Queue(const float*, std::size_t frames) override {
    const std::size_t n = std::min(frames, FreeFrames());
    m_written += n;
    return n;
  }
  std::uint64_t FramesPlayed() const override { return m_played; }
  void SetPaused(bool paused) override { m_paused = paused; }
  void Advance(double seconds) {
    if (m_paused) return;
    // The part of a frame left over is carried to the next call so that short steps do not lose
    // time. At 48000 Hz a step of 0.0167 s is 801.6 frames: 801 are played and 0.6 is kept, and
    // the next equal step plays 802.
    m_fraction += seconds * m_rate;
    const double whole = static_cast<double>(static_cast<std::uint64_t>(m_fraction));
    m_fraction -= whole;
    // Time beyond the queued sound is dropped, as a real output cannot play what it was not given.
    m_played = std::min(m_written, m_played + static_cast<std::uint64_t>(whole));
  }

 private:
  int m_rate;
  std::size_t m_capacity;
  std::uint64_t m_written = 0;
  std::uint64_t m_played = 0;
  double m_fraction = 0.0;
  bool m_paused = false;
};

// ---- colour conversion ----

// BT.601 video range in 8.8 fixed point: 298 (Y - 16) + 128 for the luma term.
constexpr std::int32_t kLumaScale = 298;
// This is -4640. The 128 in it is half of 256, so the later shift by 8 rounds to the nearest
// value; black, Y 16, gives 128 and shifts to 0.
constexpr std::int32_t kLumaBias = 128 - 298 * 16;
// Chroma weights times 256, so 409 stands for about 1.6. These, the luma scale and the bias must
// all fit a signed 16-bit lane, because FactorPair packs them that way.
constexpr std::int32_t kRedCr = 409;
constexpr std::int32_t kGreenCb = -100;
constexpr std::int32_t kGreenCr = -208;
constexpr std::int32_t kBlueCb = 516;
constexpr std::int32_t kChromaZero = 128;

// The exact result every faster path must match.
inline std::uint32_t PixelOf(std::int32_t luma, std::int32_t cb, std::int32_t cr) {
  // The clamps are needed for ordinary colours. Y 81 with cb -38 and cr 112 gives y 19498; red is
  // 65306 >> 8 = 255, green 2 >> 8 = 0, and blue -110 >> 8 = -1, which becomes 0.
  const std::int32_t y = kLumaScale * luma + kLumaBias;
  const std::int32_t r = std::clamp((y + kRedCr * cr) >> 8, 0, 255);
  const std::int32_t g = std::clamp((y + kGreenCb * cb + kGreenCr * cr) >> 8, 0, 255);
  const std::int32_t b = std::clamp((y + kBlueCb * cb) >> 8, 0, 255);
  return 0xFF000000u | static_cast<std::uint32_t>(r << 16 | g << 8 | b);
}

// Pixels [begin, end) of a row; luma starts at the picture's first pixel, the
// chroma rows at the plane's left edge.
void ConvertRowTail(const std::uint8_t* luma, const std::uint8_t* cbRow, const std::uint8_t* crRow, int x,
                    int xShift, int begin, int end, std::uint32_t* to) {
  for (int i = begin; i < end; ++i) {
    // The offset is added before the shift, since chroma pairs are counted from the plane's left
    // edge. With x 3 and half-width chroma, pixel 0 uses sample 1 and pixels 1 and 2 share sample
    // 2.
    const int c = (x + i) >> xShift;
    to[i] = PixelOf(luma[i], cbRow[c] - kChromaZero, crRow[c] - kChromaZero);
  }
}

#if defined(__SSE2__)
constexpr int kSimdPixels = 16;

// Two 16-bit factors side by side, as pmaddwd pairs them with (low, high) lanes.
inline __m128i FactorPair(std::int32_t low, std::int32_t high) {
  // The casts to 16 bits stop the sign of a negative low factor from spreading into the high one.
  // FactorPair(298, -100) gives the word 0xFF9C012A.
  return _mm_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16 |
                                         static_cast<std::uint16_t>(low)));
}

// The same integer terms as PixelOf, sixteen pixels at a time: pmaddwd keeps the
// 32-bit sums exact and the saturating packs are the clamp to 0..255. Answers the
// pixels done; chroma points at the sample of the first pixel.
int ConvertRowSse2(const std::uint8_t* luma, const std::uint8_t* cb, const std::uint8_t* cr, bool halfChroma,
                   int width, std::uint32_t* to) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i opaque = _mm_set1_epi8(static_cast<char>(0xFF));
  const __m128i chromaZero = _mm_set1_epi16(kChromaZero);
  const __m128i one = _mm_set1_epi16(1);
  const __m128i bias = _mm_set1_epi32(kLumaBias);
  const __m128i lumaRed = FactorPair(kLumaScale, kRedCr);
  const __m128i lumaBlue = FactorPair(kLumaScale, kBlueCb);
  const __m128i lumaGreen = FactorPair(kLumaScale, kGreenCb);
  // Green has three terms and a bias. Pairing cr with a constant 1 lets the second multiply add
  // the bias too, so green needs no separate addition for it.
  const __m128i greenCrBias = FactorPair(kGreenCr, kLumaBias);

  // Eight pixels of 16-bit lanes to eight clamped 16-bit red, green and blue values.
  auto eight = [&](__m128i y16, __m128i cb16, __m128i cr16, __m128i& r16, __m128i& g16, __m128i& b16) {
    const __m128i ycrLo = _mm_unpacklo_epi16(y16, cr16), ycrHi = _mm_unpackhi_epi16(y16, cr16);
    const __m128i ycbLo = _mm_unpacklo_epi16(y16, cb16), ycbHi = _mm_unpackhi_epi16(y16, cb16);
    const __m128i croLo = _mm_unpacklo_epi16(cr16, one), croHi = _mm_unpackhi_epi16(cr16, one);
    auto shifted = [](__m128i v) { return _mm_srai_epi32(v, 8); };
    // This pack loses nothing, because the largest shifted value, blue at full luma and chroma, is
    // 136882 >> 8 = 534. The real clamp to 0..255 comes with the unsigned packs further down.
    r16 = _mm_packs_epi32(shifted(_mm_add_epi32(_mm_madd_epi16(ycrLo, lumaRed), bias)),
                          shifted(_mm_add_epi32(_mm_madd_epi16(ycrHi, lumaRed), bias)));
    b16 = _mm_packs_epi32(shifted(_mm_add_epi32(_mm_madd_epi16(ycbLo, lumaBlue), bias)),
                          shifted(_mm_add_epi32(_mm_madd_epi16(ycbHi, lumaBlue), bias)));
    g16 = _mm_packs_epi32(
        shifted(_mm_add_epi32(_mm_madd_epi16(ycbLo, lumaGreen), _mm_madd_epi16(croLo, greenCrBias))),
        shifted(_mm_add_epi32(_mm_madd_epi16(ycbHi, lumaGreen), _mm_madd_epi16(croHi, greenCrBias))));
  };

  // A row 35 pixels wide is done up to 32 here and the last three are left to ConvertRowTail; a
  // row narrower than 16 answers 0.
  const int end = width - width % kSimdPixels;
  for (int i = 0; i < end; i += kSimdPixels) {
    const __m128i y8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(luma + i));
    __m128i cb8, cr8;
    if (halfChroma) {
      // Sixteen pixels need eight samples at half width, so just eight bytes are read and the row
      // is not overrun. Unpacking a register with itself then doubles each sample for its two
      // pixels.
      cb8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cb + i / 2));
      cr8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cr + i / 2));
      cb8 = _mm_unpacklo_epi8(cb8, cb8);
      cr8 = _mm_unpacklo_epi8(cr8, cr8);
    } else {
      cb8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cb + i));
      cr8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cr + i));
    }
    __m128i rLo, gLo, bLo, rHi, gHi, bHi;
    // The bytes are widened with zeros before 128 is taken off, so chroma becomes a signed 16-bit
    // value from -128 to 127.
    eight(_mm_unpacklo_epi8(y8, zero), _mm_sub_epi16(_mm_unpacklo_epi8(cb8, zero), chromaZero),
          _mm_sub_epi16(_mm_unpacklo_epi8(cr8, zero), chromaZero), rLo, gLo, bLo);
    eight(_mm_unpackhi_epi8(y8, zero), _mm_sub_epi16(_mm_unpackhi_epi8(cb8, zero), chromaZero),
          _mm_sub_epi16(_mm_unpackhi_epi8(cr8, zero), chromaZero), rHi, gHi, bHi);
    const __m128i r8 = _mm_packus_epi16(rLo, rHi);
    const __m128i g8 = _mm_packus_epi16(gLo, gHi);
    const __m128i b8 = _mm_packus_epi16(bLo, bHi);
    // Bytes blue, green, red, 0xFF: the 0xFFRRGGBB word in memory order.
    const __m128i bgLo = _mm_unpacklo_epi8(b8, g8), bgHi = _mm_unpackhi_epi8(b8, g8);
    const __m128i raLo = _mm_unpacklo_epi8(r8, opaque), raHi = _mm_unpackhi_epi8(r8, opaque);
    auto* out = reinterpret_cast<__m128i*>(to + i);
    // The stores are unaligned because neither the target's address nor its pitch has to be a
    // multiple of 16.
    _mm_storeu_si128(out + 0, _mm_unpacklo_epi16(bgLo, raLo));
    _mm_storeu_si128(out + 1, _mm_unpackhi_epi16(bgLo, raLo));
    _mm_storeu_si128(out + 2, _mm_unpacklo_epi16(bgHi, raHi));
    _mm_storeu_si128(out + 3, _mm_unpackhi_epi16(bgHi, raHi));
  }
  return end;
}
#endif

}  // namespace

std::unique_ptr<ByteSource> OpenFileSource(const char* path, std::string* error) {
  OpenedFile opened = OpenRegularFile(path);
  if (opened.fault != FileFault::kNone) {
    if (error != nullptr) *error = opened.fault == FileFault::kMissing ? "not found" : opened.reason;
    return nullptr;
  }
  // The descriptor is lent here and stays owned by opened until fdopen has succeeded, so a failure
  // still closes it.
  std::unique_ptr<std::FILE, FileCloser> file(::fdopen(opened.fd.Get(), "rb"));
  if (!file) {
    if (error != nullptr) *error = std::strerror(errno);
    return nullptr;
  }
  // From here the FILE closes the descriptor; without the release it would be closed twice.
  opened.fd.Release();
  return std::make_unique<FileSource>(std::move(file));
}

std::unique_ptr<ByteSource> OpenMemorySource(const std::uint8_t* data, std::size_t size) {
  return std::make_unique<MemorySource>(data, data != nullptr ? size : 0);
}

AudioSinkFactory MixerAudioSink(Mixer* mixer) {
  // The empty factory makes SetUpAudio fall back on ClockSink.
  if (mixer == nullptr) return {};
  return [mixer](int rate) -> std::unique_ptr<VideoAudioSink> {
    const auto capacity = static_cast<std::size_t>(rate * kSinkCapacitySeconds);
    // Two channels, to match the interleaved stereo that PumpAudio mixes. The mixer pointer is
    // kept in the factory, so the mixer must still exist when the sink is made.
    StreamVoice* voice = mixer->CreateStreamVoice(rate, 2, capacity);
    return std::make_unique<StreamVoiceSink>(*mixer, voice);
  };
}

namespace {

// Picture rows [first, end) of the planes.
void ConvertRows(const YCbCrPlanes& p, int first, int end, void* dest, int pitch, bool bottomUp) {
  // 4:4:4 has full chroma, 4:2:2 halves it across, and 4:2:0 halves it both across and down.
  const int xShift = p.layout == ChromaLayout::k444 ? 0 : 1;
  const int yShift = p.layout == ChromaLayout::k420 ? 1 : 0;
  // With an odd picture offset the chroma samples straddle pixel pairs; only the
  // plain row loop handles that.
  const bool aligned = xShift == 0 || (p.x & 1) == 0;
  auto* base = static_cast<std::uint8_t*>(dest);
  for (int row = first; row < end; ++row) {
    const int ly = p.y0 + row;
    // As with columns, the picture offset is added before halving: with y0 1, picture row 1 is
    // frame row 2 and takes chroma row 1 in 4:2:0.
    const int cy = ly >> yShift;
    const std::uint8_t* luma = p.y + static_cast<std::ptrdiff_t>(ly) * p.yStride + p.x;
    const std::uint8_t* cbRow = p.cb + static_cast<std::ptrdiff_t>(cy) * p.cbStride;
    const std::uint8_t* crRow = p.cr + static_cast<std::ptrdiff_t>(cy) * p.crStride;
    // For a picture 480 rows high, bottomUp sends row 0 to row 479 of the target. The pitch is in
    // bytes and may be wider than the pixels.
    const int destRow = bottomUp ? p.height - 1 - row : row;
    auto* to = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(destRow) * pitch);
    int done = 0;
#if defined(__SSE2__)
    if (aligned) {
      const int c = p.x >> xShift;
      done = ConvertRowSse2(luma, cbRow + c, crRow + c, xShift == 1, p.width, to);
    }
#endif
    // Finishes what the wide path left, or does the entire row when that path did not run and done
    // is still 0.
    ConvertRowTail(luma, cbRow, crRow, p.x, xShift, done, p.width, to);
  }
}

}  // namespace

void ConvertYCbCr(const YCbCrPlanes& p, void* dest, int pitch, bool bottomUp) {
  ConvertRows(p, 0, p.height, dest, pitch, bottomUp);
}

// ---- playback ----

namespace {

// One input and its page parser. Tracks refer to it by plain pointer, so it must keep its address;
// State therefore holds sources by unique_ptr, and copying is off because the ogg state owns its
// buffer.
struct Source {
  std::unique_ptr<ByteSource> bytes;
  ogg_sync_state sync{};
  bool eof = false;
  // A stream of this file ran out before its last packet; reported once.
  bool endedEarly = false;
  bool reported = false;
  Source() { ogg_sync_init(&sync); }
  ~Source() { ogg_sync_clear(&sync); }
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  // The next page, reading more as needed; false at the end of the bytes.
  bool NextPage(ogg_page& page) {
    // The page handed out points into the sync buffer and is good until the next call, so callers
    // pass it to ogg_stream_pagein, which copies it, before asking for another.
    for (;;) {
      const int answer = ogg_sync_pageout(&sync, &page);
      if (answer == 1) return true;
      if (answer < 0) continue;  // skipped bytes that were no page
      // Tested after the pageout, so pages still buffered when the bytes ran out are delivered
      // before the answer turns false.
      if (eof) return false;
      char* buffer = ogg_sync_buffer(&sync, static_cast<long>(kReadChunk));
      const std::size_t n = buffer != nullptr ? bytes->Read(reinterpret_cast<std::uint8_t*>(buffer), kReadChunk) : 0;
      if (n == 0) {
        eof = true;
        continue;  // one more pageout for what is buffered
      }
      ogg_sync_wrote(&sync, static_cast<long>(n));
    }
  }
};

// One logical stream of a source, with the packet assembly that both codecs share.
struct Track {
  Source* source;
  int serial;
  ogg_stream_state stream{};
  // Counts the header packets taken and reaches kHeaderPackets when the stream can be decoded; -1
  // marks broken headers.
  int headers = 1;  // the first came on the stream's first page
  // No more will be decoded. For sound it is set only after the last packet's samples have been
  // taken out as well.
  bool ended = false;
  Track(Source* src, int serialNumber) : source(src), serial(serialNumber) { ogg_stream_init(&stream, serialNumber); }
  virtual ~Track() { ogg_stream_clear(&stream); }
  Track(const Track&) = delete;
  Track& operator=(const Track&) = delete;
  virtual bool TakeHeader(ogg_packet& packet) = 0;  // false: the stream is unusable
};

struct TheoraTrack final : Track {
  th_info info{};
  th_comment comment{};
  th_setup_info* setup = nullptr;
  th_dec_ctx* decoder = nullptr;
  TheoraTrack(Source* src, int serialNumber) : Track(src, serialNumber) {
    th_info_init(&info);
    th_comment_init(&comment);
  }
  // Set-up can stop at any stage, so the decoder and the set-up data are freed only if they were
  // made.
  ~TheoraTrack() override {
    if (decoder != nullptr) th_decode_free(decoder);
    if (setup != nullptr) th_setup_free(setup);
    th_comment_clear(&comment);
    th_info_clear(&info);
  }
  // The library answers 0 for a picture packet and a negative value for an error, so both count as
  // a failed header.
  bool TakeHeader(ogg_packet& packet) override { return th_decode_headerin(&info, &comment, &setup, &packet) > 0; }
};

struct VorbisTrack final : Track {
  vorbis_info info{};
  vorbis_comment comment{};
  vorbis_dsp_state dsp{};
  vorbis_block block{};
  bool dspReady = false;
  bool blockReady = false;
  // The stream's final packet was fed to the decoder, but its samples may still be waiting there.
  bool lastPacket = false;
  // Decoded stereo frames at the output rate, from head on.
  std::vector<float> pending;
  // An index into pending in floats, not frames, so it moves by two per frame.
  std::size_t head = 0;
  // Linear rate conversion when the stream is not at the output rate.
  double step = 1.0;
  // Where the next output frame lies between previous and current, in input frames: 0 is previous,
  // 1 is current.
  double phase = 0.0;
  bool primed = false;
  float previous[2] = {0, 0};
  float current[2] = {0, 0};

  VorbisTrack(Source* src, int serialNumber) : Track(src, serialNumber) {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
  }
  ~VorbisTrack() override {
    // Undone in the reverse order of set-up, with the info last because the other structures
    // depend on it.
    if (blockReady) vorbis_block_clear(&block);
    if (dspReady) vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
  bool TakeHeader(ogg_packet& packet) override { return vorbis_synthesis_headerin(&info, &comment, &packet) == 0; }
  std::size_t Pending() const { return (pending.size() - head) / 2; }
  // The used front is cut off only once it passes half the buffer, so small drops do not each move
  // the rest. With 2000 floats, dropping 400 frames sets head to 800 and moves nothing; 200 more
  // make it 1200 and the rest is shifted down. Pointers into pending do not survive this call.
  void Drop(std::size_t frames) {
    head += frames * 2;
    if (head >= pending.size()) {
      pending.clear();
      head = 0;
    } else if (head > pending.size() / 2) {
      pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(head));
      head = 0;
    }
  }
  void Append(float left, float right) {
    // Equal rates divide to exactly 1.0, so the plain comparison is enough and the samples pass
    // unchanged.
    if (step == 1.0) {
      pending.push_back(left);
      pending.push_back(right);
      return;
    }
    previous[0] = current[0];
    previous[1] = current[1];
    current[0] = left;
    current[1] = right;
    // The first frame has nothing before it to interpolate from, so it is stored and yields no
    // output yet.
    if (!primed) {
      primed = true;
      return;
    }
    // From 24000 to 48000 Hz step is 0.5, and each new input frame gives outputs at phase 0 and
    // 0.5. From 48000 to 24000 step is 2, phase is left at 1 after an output, and the next input
    // gives none.
    while (phase < 1.0) {
      const auto t = static_cast<float>(phase);
      pending.push_back(previous[0] + (current[0] - previous[0]) * t);
      pending.push_back(previous[1] + (current[1] - previous[1]) * t);
      phase += step;
    }
    phase -= 1.0;
  }
};

// Only these three formats pass the stream's set-up.
ChromaLayout LayoutOf(const th_info& info) {
  switch (info.pixel_fmt) {
    case TH_PF_422: return ChromaLayout::k422;
    case TH_PF_444: return ChromaLayout::k444;
    default: return ChromaLayout::k420;
  }
}

// Vorbis channel order: the front pair is 0/1 for 2 and 4 channels, 0/2 where a
// centre channel sits between them.
int FrontRight(int channels) {
  // Mono goes to both sides. With six channels the front left and right are 0 and 2, and
  // DecodeMore leaves the others unheard.
  if (channels == 1) return 0;
  if (channels == 2 || channels == 4) return 1;
  return 2;
}

}  // namespace

struct OggVideoPlayback::State {
  // In the order given to Open; failedSource and TakeSourcesEndedEarly answer indexes into this
  // list.
  std::vector<std::unique_ptr<Source>> sources;
  std::unique_ptr<TheoraTrack> video;
  std::vector<std::unique_ptr<VorbisTrack>> audio;
  std::unique_ptr<VideoAudioSink> sink;
  ClockSink* clockSink = nullptr;  // the sink when nobody listens
  // The rate of the first usable sound stream; the others are converted to it.
  int outputRate = 0;
  std::vector<float> mix;

  double frameSeconds = 0.0;
  std::int64_t nextFrame = 0;  // index of the next packet to decode
  // Index of the newest packet handed to the decoder, even one that repeated a picture or failed;
  // -1 before the first.
  std::int64_t pictureFrame = -1;
  // The planes point into the decoder's own memory and are not a copy.
  th_ycbcr_buffer picture{};
  bool havePicture = false;

  // Converting the packet being decoded into a target, stripe by stripe.
  PictureTarget* stripeTarget = nullptr;
  bool stripeBottomUp = false;
  bool stripeLockFailed = false;
  void* stripeDest = nullptr;
  int stripePitch = 0;
  int stripeRows = 0;  // picture rows written so far

  double clock = 0.0;
  // Starts true so that a clip without sound runs on elapsed time from the start; SetUpAudio
  // clears it when there is a stream to play.
  bool audioDone = true;
  bool paused = false;

  Track* FindTrack(Source* source, int serial) {
    // A serial number is unique only within its file, so the source has to match too.
    if (video && video->source == source && video->serial == serial) return video.get();
    for (auto& track : audio) {
      if (track->source == source && track->serial == serial) return track.get();
    }
    return nullptr;
  }

  // Reads one page of the track's file and hands it to the stream it belongs to.
  bool FeedPage(Source* source) {
    ogg_page page;
    if (!source->NextPage(page)) return false;
    // The page may belong to another track than the one asking; it is queued there for later. A
    // page of an unknown stream is dropped and still counts as progress.
    if (Track* track = FindTrack(source, ogg_page_serialno(&page))) ogg_stream_pagein(&track->stream, &page);
    return true;
  }

  bool NextPacket(Track& track, ogg_packet& packet) {
    for (;;) {
      const int answer = ogg_stream_packetout(&track.stream, &packet);
      if (answer == 1) return true;
      if (answer < 0) continue;  // a gap in the data: go on with what follows
      if (!FeedPage(track.source)) return false;
    }
  }

  bool ReadHeaders(Source* source, std::string* error);
  bool SetUpVideo(std::string* error);
  bool SetUpAudio(const AudioSinkFactory& factory);
  void DecodeMore(VorbisTrack& track);
  void PumpAudio();
  bool DecodePictures(PictureTarget* target, bool bottomUp);
  YCbCrPlanes Planes(const th_img_plane* buffer) const;
  void OnStripe(const th_img_plane* buffer, int frameRow, int frameRowEnd);
  void EndStripes();
  bool VideoDone() const {
    // The last picture stays up for its full time. With 300 frames at 30 per second it is decoded
    // at about 9.97 s, but the video is done at 10 s.
    return !video || (video->ended && clock >= static_cast<double>(nextFrame) * frameSeconds);
  }
};

bool OggVideoPlayback::State::ReadHeaders(Source* source, std::string* error) {
  std::vector<Track*> found;
  ogg_page page;
  bool sawData = false;
  // Reads on until a page that starts no stream has been seen and no stream found is halfway
  // through its headers. Streams announce themselves on the opening pages, so after that no new
  // one is expected.
  while (!sawData || std::any_of(found.begin(), found.end(), [](Track* t) {
           return t->headers > 0 && t->headers < kHeaderPackets;
         })) {
    if (!source->NextPage(page)) break;
    const int serial = ogg_page_serialno(&page);
    if (ogg_page_bos(&page) != 0) {
      if (sawData || FindTrack(source, serial) != nullptr) continue;  // chained or repeated streams are not played
      // The codec is not known yet, so a throwaway stream unpacks the first packet for a look; the
      // same page is then fed again to the track that accepts it.
      ogg_stream_state probe;
      ogg_stream_init(&probe, serial);
      ogg_stream_pagein(&probe, &page);
      ogg_packet packet;
      std::unique_ptr<Track> track;
      if (ogg_stream_packetout(&probe, &packet) == 1) {
        auto theora = std::make_unique<TheoraTrack>(source, serial);
        // The first Theora stream wins. A further one fails the Vorbis test as well and is
        // ignored.
        if (!video && theora->TakeHeader(packet)) {
          track = std::move(theora);
        } else if (vorbis_synthesis_idheader(&packet) != 0) {
          auto vorbis = std::make_unique<VorbisTrack>(source, serial);
          if (vorbis->TakeHeader(packet)) track = std::move(vorbis);
        }
      }
      ogg_stream_clear(&probe);
      if (!track) continue;  // a kind of stream we do not play
      // The rest of this page (if any) belongs to the stream as well.
      ogg_stream_pagein(&track->stream, &page);
      ogg_packet first;
      // TakeHeader has already read this packet from the probe, so here it is just removed from
      // the track's queue.
      ogg_stream_packetout(&track->stream, &first);
      found.push_back(track.get());
      if (auto* theora = dynamic_cast<TheoraTrack*>(track.get())) {
        track.release();
        video.reset(theora);
      } else {
        audio.emplace_back(static_cast<VorbisTrack*>(track.release()));
      }
      continue;
    }
    sawData = true;
    Track* track = FindTrack(source, serial);
    if (track == nullptr) continue;
    // A stream with complete headers gets its pages too, so sound or picture data met while
    // another stream is still reading headers is kept for playback.
    ogg_stream_pagein(&track->stream, &page);
    ogg_packet packet;
    // Stops at the third header, leaving the first data packet of the same page in the queue.
    while (track->headers > 0 && track->headers < kHeaderPackets) {
      const int answer = ogg_stream_packetout(&track->stream, &packet);
      // The header continues on a later page.
      if (answer == 0) break;
      if (answer < 0 || !track->TakeHeader(packet)) {
        track->headers = -1;  // broken headers: the stream is dropped below
        break;
      }
      ++track->headers;
    }
  }
  // Streams whose headers never completed cannot be decoded.
  for (Track* track : found) {
    if (track->headers == kHeaderPackets) continue;
    if (track == video.get()) {
      video.reset();
    } else {
      std::erase_if(audio, [track](const std::unique_ptr<VorbisTrack>& a) { return a.get() == track; });
    }
  }
  const bool any = (video && video->source == source) ||
                   std::any_of(audio.begin(), audio.end(), [source](const auto& a) { return a->source == source; });
  if (!any && error != nullptr) *error = "no complete Theora or Vorbis stream";
  return any;
}

bool OggVideoPlayback::State::SetUpVideo(std::string* error) {
  // A clip of sound alone is valid.
  if (!video) return true;
  const th_info& info = video->info;
  // The picture is a rectangle inside the coded frame, such as 1080 rows in a frame of 1088.
  // Conversion reads the planes by this rectangle, so it must lie within them.
  const bool sizeOk = info.pic_width > 0 && info.pic_height > 0 && info.frame_width <= kMaxVideoSide &&
                      info.frame_height <= kMaxVideoSide && info.pic_x + info.pic_width <= info.frame_width &&
                      info.pic_y + info.pic_height <= info.frame_height;
  const bool formatOk = info.pixel_fmt == TH_PF_420 || info.pixel_fmt == TH_PF_422 || info.pixel_fmt == TH_PF_444;
  if (!sizeOk || !formatOk || info.fps_numerator == 0 || info.fps_denominator == 0) {
    if (error != nullptr) *error = "Theora stream with an unusable picture size, format or frame rate";
    return false;
  }
  video->decoder = th_decode_alloc(&video->info, video->setup);
  if (video->decoder == nullptr) {
    if (error != nullptr) *error = "Theora decoder refused the stream";
    return false;
  }
  // Does nothing until a packet is decoded with a target.
  th_stripe_callback stripes{this, [](void* ctx, th_ycbcr_buffer buffer, int yfrag0, int yfragEnd) {
                               constexpr int kFragmentRows = 8;
                               static_cast<State*>(ctx)->OnStripe(buffer, yfrag0 * kFragmentRows,
                                                                  yfragEnd * kFragmentRows);
                             }};
  // The decoder keeps the pointer to this State for its callbacks, so State must not move while
  // the decoder lives.
  th_decode_ctl(video->decoder, TH_DECCTL_SET_STRIPE_CB, &stripes, sizeof(stripes));
  // Time per frame, the inverse of the rate: 25/1 gives 0.04 s.
  frameSeconds = static_cast<double>(info.fps_denominator) / static_cast<double>(info.fps_numerator);
  return true;
}

bool OggVideoPlayback::State::SetUpAudio(const AudioSinkFactory& factory) {
  std::erase_if(audio, [](const std::unique_ptr<VorbisTrack>& track) {
    const vorbis_info& info = track->info;
    if (info.channels < 1 || info.channels > kMaxChannels || info.rate < kMinRate || info.rate > kMaxRate) return true;
    if (vorbis_synthesis_init(&track->dsp, &track->info) != 0) return true;
    // Noted at once, so that if the next step fails the destructor clears this part and not the
    // block.
    track->dspReady = true;
    if (vorbis_block_init(&track->dsp, &track->block) != 0) return true;
    track->blockReady = true;
    return false;
  });
  if (audio.empty()) return true;
  outputRate = static_cast<int>(audio.front()->info.rate);
  if (factory) sink = factory(outputRate);
  // Reached when there is no factory or the factory answered null.
  if (!sink) {
    auto clockOnly = std::make_unique<ClockSink>(outputRate);
    clockSink = clockOnly.get();
    sink = std::move(clockOnly);
  }
  // Input frames per output frame: 44100 Hz played at 48000 gives 0.91875.
  for (auto& track : audio) track->step = static_cast<double>(track->info.rate) / outputRate;
  mix.resize(kMixChunkFrames * 2);
  audioDone = false;
  return true;
}

// Decodes until at least one frame is pending or the stream has ended. Samples already in the
// decoder are taken out before another packet goes in.
void OggVideoPlayback::State::DecodeMore(VorbisTrack& track) {
  while (!track.ended) {
    float** pcm = nullptr;
    const int frames = vorbis_synthesis_pcmout(&track.dsp, &pcm);
    if (frames > 0) {
      const int right = FrontRight(track.info.channels);
      for (int i = 0; i < frames; ++i) track.Append(pcm[0][i], pcm[right][i]);
      vorbis_synthesis_read(&track.dsp, frames);
      if (track.Pending() > 0) return;
      // Rate conversion can swallow a short block without producing a frame, so decoding goes on.
      continue;
    }
    ogg_packet packet;
    // The final packet is in and no samples are left, so this is the regular end.
    if (track.lastPacket) {
      track.ended = true;
      return;
    }
    if (!NextPacket(track, packet)) {
      track.ended = true;
      // The bytes ran out with no packet marked as last, which is what TakeSourcesEndedEarly
      // reports.
      track.source->endedEarly = true;
      return;
    }
    if (packet.e_o_s != 0) track.lastPacket = true;
    // A damaged packet is skipped; the stream goes on with the next one.
    if (vorbis_synthesis(&track.block, &packet) == 0) vorbis_synthesis_blockin(&track.dsp, &track.block);
  }
}

void OggVideoPlayback::State::PumpAudio() {
  if (audio.empty()) return;
  const auto target = static_cast<std::size_t>(outputRate * kAudioAheadSeconds);
  for (;;) {
    const std::size_t queued = sink->QueuedFrames();
    // The comparison keeps the unsigned subtraction from wrapping when more than the target is
    // queued. With a target of 24000 and 20000 queued, room is 4000 if the sink has that much
    // free.
    const std::size_t room = std::min(sink->FreeFrames(), queued < target ? target - queued : 0);
    if (room == 0) break;
    std::size_t live = std::numeric_limits<std::size_t>::max();
    std::size_t longest = 0;
    bool anyLive = false;
    for (auto& track : audio) {
      // After this a track either has frames pending or has ended, so live cannot be 0 and stall
      // the loop while a stream still plays.
      if (track->Pending() == 0) DecodeMore(*track);
      longest = std::max(longest, track->Pending());
      if (!track->ended) {
        anyLive = true;
        live = std::min(live, track->Pending());
      }
    }
    // While every stream still plays, mix only what all of them have; a stream
    // that ended adds silence.
    std::size_t frames = anyLive ? live : longest;
    // If one stream has 1024 frames pending and another 448, 448 are mixed; the second then
    // decodes more on the next pass and the two stay in step.
    frames = std::min({frames, room, kMixChunkFrames});
    if (frames == 0) break;
    std::fill(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(frames * 2), 0.0f);
    for (auto& track : audio) {
      const std::size_t n = std::min(frames, track->Pending());
      const float* from = track->pending.data() + track->head;
      for (std::size_t i = 0; i < n * 2; ++i) mix[i] += from[i];
      // Must follow the mixing loop, since from points into the buffer that Drop may move or
      // empty.
      track->Drop(n);
    }
    sink->Queue(mix.data(), frames);
  }
  const bool decoded = std::all_of(audio.begin(), audio.end(), [](const auto& t) { return t->ended && t->Pending() == 0; });
  // Decoding ends before the listener hears the end, so the queue has to run empty too before the
  // clock changes over to elapsed time.
  audioDone = decoded && sink->QueuedFrames() == 0;
}

YCbCrPlanes OggVideoPlayback::State::Planes(const th_img_plane* buffer) const {
  const th_info& info = video->info;
  // The planes cover the whole coded frame; the picture's offset travels beside them and is
  // applied during conversion.
  return YCbCrPlanes{buffer[0].data,   buffer[1].data,   buffer[2].data,
                     buffer[0].stride, buffer[1].stride, buffer[2].stride,
                     static_cast<int>(info.pic_width), static_cast<int>(info.pic_height),
                     static_cast<int>(info.pic_x), static_cast<int>(info.pic_y), LayoutOf(info)};
}

// Frame rows [frameRow, frameRowEnd), top down, are final: the picture rows among
// them go to the target.
void OggVideoPlayback::State::OnStripe(const th_img_plane* buffer, int frameRow, int frameRowEnd) {
  if (stripeTarget == nullptr || stripeLockFailed) return;
  const YCbCrPlanes planes = Planes(buffer);
  // Frame rows become picture rows, cut to the picture. With the picture starting at row 4, frame
  // rows 0 to 16 give picture rows 0 to 12.
  const int first = std::max(frameRow - planes.y0, 0);
  const int end = std::min(frameRowEnd - planes.y0, planes.height);
  if (first >= end) return;
  // Locked at the first stripe that holds picture rows, so a packet that changes nothing leaves
  // the target alone.
  if (stripeDest == nullptr) {
    stripeDest = stripeTarget->Lock(stripePitch);
    if (stripeDest == nullptr || stripePitch < planes.width * 4) {
      EndStripes();
      // Keeps later stripes of this packet from trying again. stripeRows stays 0, so
      // DecodePictures sees the picture as not converted and makes its own attempt afterwards.
      stripeLockFailed = true;
      return;
    }
  }
  ConvertRows(planes, first, end, stripeDest, stripePitch, stripeBottomUp);
  stripeRows += end - first;
}

// Does nothing when no lock is held. It needs stripeTarget, so it has to run before that is
// cleared.
void OggVideoPlayback::State::EndStripes() {
  if (stripeDest != nullptr) stripeTarget->Unlock();
  stripeDest = nullptr;
}

bool OggVideoPlayback::State::DecodePictures(PictureTarget* target, bool bottomUp) {
  if (!video || video->decoder == nullptr) return false;
  bool fresh = false;
  bool converted = false;  // the newest picture is already in the target
  bool touched = false;    // the target holds rows of some picture
  // Frame n is due at n * frameSeconds. At 25 per second and a clock of 0.10 s, frames up to 2 are
  // due; skipped ones are decoded all the same because later Theora frames build on them.
  while (!video->ended && static_cast<double>(nextFrame) * frameSeconds <= clock) {
    ogg_packet packet;
    if (!NextPacket(*video, packet)) {
      video->ended = true;
      video->source->endedEarly = true;
      break;
    }
    // Only the last packet due now is shown, so only it is converted as it decodes.
    const bool lastDue = packet.e_o_s != 0 || static_cast<double>(nextFrame + 1) * frameSeconds > clock;
    stripeTarget = lastDue ? target : nullptr;
    stripeBottomUp = bottomUp;
    stripeLockFailed = false;
    stripeRows = 0;
    // Every packet is one frame (an empty one repeats the last picture), so the
    // frame count keeps time even where granule positions are damaged.
    const int answer = th_decode_packetin(video->decoder, &packet, nullptr);
    // Releases the target before the conversion of the whole picture below may lock it again.
    EndStripes();
    stripeTarget = nullptr;
    // Noted even if the packet failed, because rows already written must then be painted over with
    // a complete picture.
    if (stripeRows > 0) touched = true;
    // 0 means a new picture. A repeated one answers another value and leaves converted as it was,
    // so a new picture skipped just before it is still converted below.
    if (answer == 0) {
      fresh = true;
      converted = stripeRows == static_cast<int>(video->info.pic_height);
    }
    pictureFrame = nextFrame;
    ++nextFrame;
    if (packet.e_o_s != 0) video->ended = true;
  }
  if ((fresh || touched) && th_decode_ycbcr_out(video->decoder, picture) == 0) havePicture = true;
  // The newest picture came from an earlier packet, or its stripes did not all
  // arrive: the whole picture, once.
  if (target != nullptr && havePicture && (fresh || touched) && !converted) {
    int pitch = 0;
    void* dest = target->Lock(pitch);
    if (dest != nullptr) {
      // A pitch too small for the row is refused, but the lock is given back either way.
      if (pitch >= static_cast<int>(video->info.pic_width) * 4) ConvertYCbCr(Planes(picture), dest, pitch, bottomUp);
      target->Unlock();
    }
  }
  // Repainting the target after a failed packet is not news; true needs a picture newly decoded in
  // this call.
  return fresh && havePicture;
}

OggVideoPlayback::OggVideoPlayback() : m_state(std::make_unique<State>()) {}
OggVideoPlayback::~OggVideoPlayback() = default;

bool OggVideoPlayback::Open(std::vector<std::unique_ptr<ByteSource>> sources, const AudioSinkFactory& sinkFactory,
                            std::string* error, std::size_t* failedSource) {
  State& s = *m_state;
  // Translates a source pointer back into its index, since by the time set-up fails failedSource
  // holds the last file opened.
  auto blame = [&s, failedSource](const Source* source) {
    if (failedSource == nullptr) return;
    for (std::size_t i = 0; i < s.sources.size(); ++i)
      if (s.sources[i].get() == source) *failedSource = i;
  };
  if (failedSource != nullptr) *failedSource = 0;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (failedSource != nullptr) *failedSource = i;
    if (!sources[i]) {
      if (error != nullptr) *error = "file cannot be opened";
      return false;
    }
    auto source = std::make_unique<Source>();
    source->bytes = std::move(sources[i]);
    // Stored before its headers are read, because the tracks found there keep a pointer to it.
    s.sources.push_back(std::move(source));
    if (!s.ReadHeaders(s.sources.back().get(), error)) return false;
  }
  if (s.sources.empty()) {
    if (error != nullptr) *error = "no file";
    return false;
  }
  if (!s.SetUpVideo(error)) {
    blame(s.video->source);
    return false;
  }
  // The first sound stream's file, in case every stream is refused below.
  const Source* firstSound = s.audio.empty() ? nullptr : s.audio.front()->source;
  s.SetUpAudio(sinkFactory);
  // Refused sound streams are no failure while a picture or another sound stream remains.
  if (!s.video && s.audio.empty()) {
    if (error != nullptr) *error = "no stream can be decoded";
    blame(firstSound);
    return false;
  }
  // The clock follows frames played, so there must be sound in the sink before the first Update or
  // the time would stand still.
  s.PumpAudio();
  return true;
}

bool OggVideoPlayback::Update(double elapsedSeconds) { return Update(elapsedSeconds, nullptr, false); }

bool OggVideoPlayback::Update(double elapsedSeconds, PictureTarget* target, bool bottomUp) {
  State& s = *m_state;
  // The clock, the queue and the picture all stay as they are while paused.
  if (s.paused) return false;
  // Comes before FramesPlayed is read below, so this step's time counts in this call.
  if (s.clockSink != nullptr) s.clockSink->Advance(elapsedSeconds);
  if (!s.audioDone) {
    // The sound is the clock while it plays; after its end time runs on.
    const double heard = static_cast<double>(s.sink->FramesPlayed()) / s.outputRate;
    // The maximum keeps the clock from running backwards.
    s.clock = std::max(s.clock, heard);
  } else {
    s.clock += elapsedSeconds;
  }
  // Sound is topped up before pictures are decoded, so a slow picture draws on a filled queue.
  s.PumpAudio();
  return s.DecodePictures(target, bottomUp);
}

bool OggVideoPlayback::HasVideo() const { return m_state->video != nullptr; }
int OggVideoPlayback::AudioStreamCount() const { return static_cast<int>(m_state->audio.size()); }
// False also for ClockSink, where the sound is decoded but goes nowhere.
bool OggVideoPlayback::HasAudioSink() const { return m_state->sink != nullptr && m_state->clockSink == nullptr; }
int OggVideoPlayback::Width() const { return m_state->video ? static_cast<int>(m_state->video->info.pic_width) : 0; }
int OggVideoPlayback::Height() const { return m_state->video ? static_cast<int>(m_state->video->info.pic_height) : 0; }

ChromaLayout OggVideoPlayback::Layout() const {
  return m_state->video ? LayoutOf(m_state->video->info) : ChromaLayout::k420;
}

double OggVideoPlayback::FramesPerSecond() const {
  return m_state->frameSeconds > 0.0 ? 1.0 / m_state->frameSeconds : 0.0;
}

bool OggVideoPlayback::HasPicture() const { return m_state->havePicture; }
std::int64_t OggVideoPlayback::PictureFrame() const { return m_state->pictureFrame; }

void OggVideoPlayback::ConvertPicture(void* dest, int pitch, bool bottomUp) const {
  const State& s = *m_state;
  // Without a picture dest stays untouched. Otherwise it must hold Height() rows, spaced by pitch,
  // with four bytes for each pixel.
  if (!s.havePicture || dest == nullptr) return;
  ConvertYCbCr(s.Planes(s.picture), dest, pitch, bottomUp);
}

double OggVideoPlayback::Clock() const { return m_state->clock; }

bool OggVideoPlayback::IsFinished() const { return m_state->VideoDone() && m_state->audioDone; }

void OggVideoPlayback::SetPaused(bool paused) {
  m_state->paused = paused;
  // The sink has to stop as well, or the sound already queued would play on and the clock would
  // jump ahead on resuming.
  if (m_state->sink) m_state->sink->SetPaused(paused);
}

std::vector<std::size_t> OggVideoPlayback::TakeSourcesEndedEarly() {
  std::vector<std::size_t> ended;
  for (std::size_t i = 0; i < m_state->sources.size(); ++i) {
    Source& source = *m_state->sources[i];
    // Each file is named once, however often this is called and however many of its streams ran
    // out.
    if (!source.endedEarly || source.reported) continue;
    source.reported = true;
    ended.push_back(i);
  }
  return ended;
}

}  // namespace Platform
