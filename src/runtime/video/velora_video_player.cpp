#include "runtime/video/velora_video_player.h"

#include <array>

#include "runtime/flow/game_flow.h"
#include "runtime/video/video_files.h"

std::uint8_t g_cinemaReplay = 0;

namespace {

int EnglishOnly() { return 0; }
LanguageIndexQuery s_languageQuery = &EnglishOnly;

std::array<const char*, 2> FilesForCurrentState() {
  const std::uint32_t state = GetCurrentStateNumber();
  return {VideoFiles::VideoFileForState(state), VideoFiles::AudioFileForState(state, s_languageQuery())};
}

}  // namespace

void SetVideoLanguageQuery(LanguageIndexQuery query) { s_languageQuery = query != nullptr ? query : &EnglishOnly; }

VeloraVideoPlayer::VeloraVideoPlayer() : VeloraVideoPlayer(FilesForCurrentState().data()) {}

VeloraVideoPlayer::VeloraVideoPlayer(const char* const* fileNames)
    : VideoPlayer(fileNames, 2), m_fileNames{fileNames[0], fileNames[1]} {
  if (GetPreviousStateNumber() == 0) {
    m_mode = kModeBack;  // started from the debug screen
  } else if (g_cinemaReplay != 0) {
    m_mode = kModeCinema;
  } else {
    m_mode = kModeNext;
  }
}

void VeloraVideoPlayer::OnFinished() {
  // Called every frame once finished; one request is enough.
  if (IsFlowChangeInProgress()) return;
  switch (m_mode) {
    case kModeNext: {
      const std::uint32_t target = GetCurrentStateNumber() + 1;
      if (target == kCreditsState) g_sharedSceneByte = kCreditsSceneByte;
      RequestFlowChange(kFlowReplace, true, target);
      break;
    }
    case kModeCinema: RequestFlowChange(kFlowReplace, true, kCinemaMenuState); break;
    default: RequestFlowChange(kFlowReplace, true, GetPreviousStateNumber()); break;
  }
}
