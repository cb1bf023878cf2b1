#include "runtime/video/video_player.h"

#include <algorithm>

#include "runtime/gamesound/game_sound.h"
#include "runtime/input/input.h"
#include "runtime/input/keyboard.h"
#include "runtime/input/pad.h"
#include "runtime/render/renderer.h"
#include "runtime/render/screen_size.h"

VideoLetterbox ComputeVideoLetterbox(int logicalWidth, int logicalHeight, std::uint32_t videoWidth,
                                     std::uint32_t videoHeight) {
  VideoLetterbox box{0, logicalHeight};
  if (videoWidth == 0 || videoHeight == 0) return box;
  const auto scale = static_cast<float>(static_cast<double>(logicalWidth) / static_cast<double>(videoWidth));
  box.height = static_cast<std::int32_t>(static_cast<float>(videoHeight) * scale);
  box.drawY = std::max(0, (logicalHeight - box.height) / 2);
  return box;
}

VideoPlayer::VideoPlayer(const char* const* fileNames, int count)
    : m_video(std::make_unique<VideoTexture>(fileNames, count)) {
  GameSound::StopMusic(kMusicFadeFrames);
  GameSound::StopAllEffects();
  const int width = GetLogicalScreenWidth() > kNarrowScreenWidth ? kWideScreenWidth : kNarrowScreenWidth;
  SetScreenSize(width, kScreenHeight);
}

VideoPlayer::~VideoPlayer() { m_video.reset(); }

void VideoPlayer::Update() {
  if (m_finished || m_video->IsFinished()) {
    OnFinished();
    return;
  }
  const int width = GetLogicalScreenWidth();
  const VideoLetterbox box =
      ComputeVideoLetterbox(width, GetLogicalScreenHeight(), m_video->GetVideoWidth(), m_video->GetVideoHeight());
  m_drawY = box.drawY;
  m_video->Draw(static_cast<std::uint32_t>(m_drawX), static_cast<std::uint32_t>(m_drawY),
                static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(box.height));
  if (m_video->IsFinished()) {
    OnFinished();
  } else if (IsSkipRequested()) {
    m_finished = true;
    OnFinished();
  }
}

// The default control map's confirm action: Space, or the pad's confirm button.
bool VideoPlayer::IsSkipRequested() {
  const Input::Keyboard* keyboard = Input::GetKeyboard();
  if (keyboard != nullptr && keyboard->IsKeyPressed(kConfirmKey)) return true;
  const Input::Pad* pad = Input::GetPad(0);
  return pad != nullptr && (pad->m_pressed & kConfirmPadMask) != 0;
}
