// Plays one or more Ogg files together (a video and its sound track) and copies
// each new picture into the video texture. At most one exists at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/render/graphics_device.h"
#include "runtime/video/video_playback.h"

class VideoTextureRenderer {
 public:
  // One game tick: the picture clock runs on this when the video has no sound.
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  // What plays the files (the composition root installs it); without one every
  // video fails as a file that cannot be played.
  static void SetPlaybackMaker(VideoPlaybackMaker maker);

  // A file that is missing or cannot be played marks the video failed: it draws
  // nothing and reports finished at once, and one line names that file. A file
  // cut short plays what it holds, then one line names it.
  VideoTextureRenderer(const char* const* fileNames, int count);
  ~VideoTextureRenderer();
  VideoTextureRenderer(const VideoTextureRenderer&) = delete;
  VideoTextureRenderer& operator=(const VideoTextureRenderer&) = delete;

  // Once per draw: advances playback and uploads a new picture.
  void UpdateFrame();
  // Before the display mode changes: the texture goes and playback pauses; the
  // next UpdateFrame makes a new texture and plays on.
  static void OnDisplayModeChange();

  bool IsFailed() const { return m_failed; }
  bool IsFinished() const;
  // Null until the first picture, and again after a display-mode change.
  Platform::Texture* GetTexture() const { return m_texture.get(); }
  // 0 until the first picture.
  std::uint32_t GetWidth() const { return m_width; }
  std::uint32_t GetHeight() const { return m_height; }
  const VideoPlayback* GetPlayback() const { return m_playback.get(); }

  static VideoTextureRenderer* GetInstance() { return m_instance; }

 private:
  static VideoTextureRenderer* m_instance;
  static VideoPlaybackMaker s_makePlayback;

  std::unique_ptr<VideoPlayback> m_playback;
  std::vector<std::string> m_fileNames;
  std::unique_ptr<Platform::Texture> m_texture;
  std::uint32_t m_width = 0;
  std::uint32_t m_height = 0;
  bool m_failed = false;
  bool m_paused = false;
};
