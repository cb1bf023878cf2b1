// Video playback over Ogg files: our own demuxer over libogg, Theora pictures and
// every Vorbis stream found, one or more files played together (a video and its
// separate sound track). Everything runs on the caller's thread as frames come
// due; the sound goes to one sink, whose played frames are the clock the
// pictures follow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/video/video_playback.h"

namespace Platform {

class Mixer;

// Bytes of one Ogg file, read front to back. Read answers 0 at the end or on an error.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::size_t Read(std::uint8_t* dest, std::size_t capacity) = 0;
};

// Null when the path cannot be opened as a regular file, with the reason in
// error ("not found", "a folder, not a regular file", ...). Never blocks.
std::unique_ptr<ByteSource> OpenFileSource(const char* path, std::string* error = nullptr);
// The bytes are not copied: they must outlive the source.
std::unique_ptr<ByteSource> OpenMemorySource(const std::uint8_t* data, std::size_t size);

// Where the mixed stereo sound goes, as interleaved floats at SampleRate().
class VideoAudioSink {
 public:
  virtual ~VideoAudioSink() = default;
  virtual int SampleRate() const = 0;
  virtual std::size_t FreeFrames() const = 0;
  virtual std::size_t QueuedFrames() const = 0;
  virtual std::size_t Queue(const float* stereo, std::size_t frames) = 0;
  // Frames the listener has heard so far.
  virtual std::uint64_t FramesPlayed() const = 0;
  virtual void SetPaused(bool paused) = 0;
};

// Makes the sink once the first sound stream's rate is known; null for none.
using AudioSinkFactory = std::function<std::unique_ptr<VideoAudioSink>(int sampleRate)>;
// The mixer's one PCM voice, outside the sample voices (so pausing or stopping the
// samples leaves it alone). Null mixer: no sink.
AudioSinkFactory MixerAudioSink(Mixer* mixer);

// Largest picture side accepted; anything larger is refused as damaged.
inline constexpr int kMaxVideoSide = 4096;

enum class ChromaLayout : std::uint8_t { k420, k422, k444 };

// Where Update converts a new picture while it is decoded, stripe by stripe, with
// its rows still in cache: the game's own target, so its callers need no adapter.
using PictureTarget = VideoPictureTarget;

class OggVideoPlayback {
 public:
  OggVideoPlayback();
  ~OggVideoPlayback();
  OggVideoPlayback(const OggVideoPlayback&) = delete;
  OggVideoPlayback& operator=(const OggVideoPlayback&) = delete;

  // Reads every source's headers. False, with the reason in error and the index
  // of the source it is about in failedSource, when a source holds no stream we
  // can play. A sink is asked for only when sound was found; without one the
  // sound is decoded and dropped in step with elapsed time.
  bool Open(std::vector<std::unique_ptr<ByteSource>> sources, const AudioSinkFactory& sinkFactory,
            std::string* error, std::size_t* failedSource = nullptr);

  // One step of elapsed time: feeds the sink and decodes pictures up to the clock.
  // Answers whether a new picture is ready.
  bool Update(double elapsedSeconds);
  // The same, and a new picture is also written to the target as ConvertPicture
  // would (each picture once, skipped ones not at all).
  bool Update(double elapsedSeconds, PictureTarget* target, bool bottomUp);

  bool HasVideo() const;
  int AudioStreamCount() const;
  bool HasAudioSink() const;
  int Width() const;   // picture size; 0 without video
  int Height() const;
  ChromaLayout Layout() const;
  double FramesPerSecond() const;

  // A picture has been decoded (not before the first frame is due).
  bool HasPicture() const;
  // Index of the frame the picture shows, -1 before the first.
  std::int64_t PictureFrame() const;
  // Writes the current picture as 0xFFRRGGBB words, Width() per row, the row
  // advance given by pitch in bytes; bottomUp writes the last picture row first.
  void ConvertPicture(void* dest, int pitch, bool bottomUp) const;

  double Clock() const;
  // Every stream has reached its end, the last picture has had its time and the
  // sound has been played out.
  bool IsFinished() const;
  // Holds the sound; elapsed time does not advance the clock meanwhile.
  void SetPaused(bool paused);

  // Sources with a stream that ran out before its last packet (a file cut short),
  // each answered once: what it held has been played, and it counts as ended.
  std::vector<std::size_t> TakeSourcesEndedEarly();

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

// One YCbCr picture of 8-bit planes to 0xFFRRGGBB words (BT.601, video range).
struct YCbCrPlanes {
  const std::uint8_t* y;
  const std::uint8_t* cb;
  const std::uint8_t* cr;
  int yStride, cbStride, crStride;
  int width, height;  // of the picture
  int x, y0;          // picture offset inside the planes (luma pixels)
  ChromaLayout layout;
};
void ConvertYCbCr(const YCbCrPlanes& planes, void* dest, int pitch, bool bottomUp);

}  // namespace Platform
