// The game's video states: the video and its sound track by game-state number, and
// what follows (the next state of the story, the cinema menu, or back).
#pragma once

#include <cstdint>

#include "runtime/video/video_player.h"

// Set by the cinema menu before it starts a video, so the video returns to it.
extern std::uint8_t g_cinemaReplay;

// The game's language index (0 English, 1 French, 2 Italian, 3 German, 4 Spanish,
// 5 Dutch); start-up installs the query once the language is known. English until then.
using LanguageIndexQuery = int (*)();
void SetVideoLanguageQuery(LanguageIndexQuery query);

class VeloraVideoPlayer : public VideoPlayer {
 public:
  enum Mode : std::int32_t { kModeBack = 0, kModeNext = 1, kModeCinema = 2 };
  static constexpr std::uint32_t kCinemaMenuState = 7;
  static constexpr std::uint32_t kCreditsState = 55;
  static constexpr std::uint8_t kCreditsSceneByte = 39;

  VeloraVideoPlayer();
  void OnFinished() override;
  std::int32_t GetMode() const { return m_mode; }
  const char* GetVideoFile() const { return m_fileNames[0]; }
  const char* GetAudioFile() const { return m_fileNames[1]; }

 private:
  explicit VeloraVideoPlayer(const char* const* fileNames);

  std::int32_t m_mode = kModeNext;
  const char* m_fileNames[2];
};
