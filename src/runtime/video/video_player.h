// A game state that plays one video full width, letterboxed, lets the player skip
// it with confirm, and asks its subclass what comes next once it has ended.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/flow/game_state.h"
#include "runtime/input/keyboard.h"
#include "runtime/video/video_texture.h"

// The picture's band on the logical screen: bottom edge and height, y up.
struct VideoLetterbox {
  std::int32_t drawY;
  std::int32_t height;
};
// Full width, the height kept in proportion and centred; without a known video
// size the whole screen.
VideoLetterbox ComputeVideoLetterbox(int logicalWidth, int logicalHeight, std::uint32_t videoWidth,
                                     std::uint32_t videoHeight);

class VideoPlayer : public Game::State {
 public:
  static constexpr int kConfirmKey = Input::kKeySpace;
  static constexpr std::uint16_t kConfirmPadMask = 0x0040;
  static constexpr std::uint8_t kMusicFadeFrames = 30;

  VideoPlayer(const char* const* fileNames, int count);
  ~VideoPlayer() override;

  void Update() override;
  // Runs every frame once the video has ended or was skipped, until the flow
  // replaces the state.
  virtual void OnFinished() {}
  virtual bool IsSkipRequested();

  bool IsSkipped() const { return m_finished; }
  std::int32_t GetDrawY() const { return m_drawY; }
  const VideoTexture& GetVideo() const { return *m_video; }

 protected:
  std::unique_ptr<VideoTexture> m_video;
  bool m_finished = false;
  std::int32_t m_drawX = 0;
  std::int32_t m_drawY = 0;
};
