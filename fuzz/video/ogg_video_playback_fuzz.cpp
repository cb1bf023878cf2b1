// Damaged video files: the demuxer's header reading, the decoders' set-up and a
// few seconds of playback must never crash, read out of bounds or hang. The first
// byte splits the input into a video file and a separate sound file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz/video/split_sources.h"
#include "platform/video/ogg_video_playback.h"

namespace {
constexpr int kSteps = 240;  // four seconds of game frames
constexpr double kStep = 1.0 / 60.0;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Platform::OggVideoPlayback playback;
  std::vector<std::unique_ptr<Platform::ByteSource>> sources = SplitSources(data, size);
  const std::size_t count = sources.size();
  std::size_t failed = 0;
  if (!playback.Open(std::move(sources), {}, nullptr, &failed)) {
    // The file named in the message is one of those handed in.
    if (count > 0 && failed >= count) __builtin_trap();
    return 0;
  }
  std::vector<std::uint32_t> pixels;
  for (int i = 0; i < kSteps && !playback.IsFinished(); ++i) {
    for (std::size_t source : playback.TakeSourcesEndedEarly())
      if (source >= count) __builtin_trap();
    if (playback.Update(kStep)) {
      pixels.resize(static_cast<std::size_t>(playback.Width()) * playback.Height());
      playback.ConvertPicture(pixels.data(), playback.Width() * 4, (i & 1) != 0);
    }
  }
  return 0;
}
