// Damaged video files: the demuxer's header reading, the decoders' set-up and a
// few seconds of playback must never crash, read out of bounds or hang. The first
// byte splits the input into a video file and a separate sound file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/video/ogg_video_playback.h"

namespace {
constexpr int kSteps = 240;  // four seconds of game frames
constexpr double kStep = 1.0 / 60.0;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t rest = size - 1;
  // 0: one file; otherwise the split point as a share of the rest.
  const std::size_t split = data[0] == 0 ? rest : rest * data[0] / 256;
  const std::uint8_t* body = data + 1;

  std::vector<std::unique_ptr<Platform::ByteSource>> sources;
  sources.push_back(Platform::OpenMemorySource(body, split));
  if (split < rest) sources.push_back(Platform::OpenMemorySource(body + split, rest - split));

  Platform::OggVideoPlayback playback;
  if (!playback.Open(std::move(sources), {}, nullptr)) return 0;
  std::vector<std::uint32_t> pixels;
  for (int i = 0; i < kSteps && !playback.IsFinished(); ++i) {
    if (playback.Update(kStep)) {
      pixels.resize(static_cast<std::size_t>(playback.Width()) * playback.Height());
      playback.ConvertPicture(pixels.data(), playback.Width() * 4, (i & 1) != 0);
    }
  }
  return 0;
}
