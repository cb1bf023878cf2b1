// What the video texture needs from a player of Ogg files played together (a video
// and its separate sound track). The platform layer implements it; the composition
// root installs the maker (VideoTextureRenderer::SetPlaybackMaker).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Where a new picture is converted while it decodes, stripe by stripe. Lock answers
// null when there is nowhere to write now.
class VideoPictureTarget {
 public:
  virtual ~VideoPictureTarget() = default;
  virtual void* Lock(int& pitch) = 0;
  virtual void Unlock() = 0;
};

class VideoPlayback {
 public:
  virtual ~VideoPlayback() = default;

  // Opens the files (paths as resolved) and reads their headers. False, with the
  // reason in error and the index of the file it is about in failedSource, when a
  // file is missing or holds no stream that can be played. Sound plays through the
  // game's mixer.
  virtual bool Open(const std::vector<std::string>& paths, std::string* error, std::size_t* failedSource) = 0;

  // One step of elapsed time; a new picture is also written to the target (null:
  // none). Answers whether a new picture is ready.
  virtual bool Update(double elapsedSeconds, VideoPictureTarget* target, bool bottomUp) = 0;
  // Files that ran out before their last packet (cut short), each answered once.
  virtual std::vector<std::size_t> TakeSourcesEndedEarly() = 0;

  virtual bool HasPicture() const = 0;
  // Index of the frame the picture shows, -1 before the first.
  virtual std::int64_t PictureFrame() const = 0;
  virtual int Width() const = 0;  // 0 without video
  virtual int Height() const = 0;
  // The current picture as 0xFFRRGGBB words, Width() per row, rows pitch bytes apart.
  virtual void ConvertPicture(void* dest, int pitch, bool bottomUp) const = 0;

  virtual double Clock() const = 0;
  // Every stream ended, the last picture had its time and the sound played out.
  virtual bool IsFinished() const = 0;
  // Holds the sound; elapsed time does not advance the clock meanwhile.
  virtual void SetPaused(bool paused) = 0;

  virtual int AudioStreamCount() const = 0;
  virtual bool HasAudioSink() const = 0;
};

using VideoPlaybackMaker = std::unique_ptr<VideoPlayback> (*)();
