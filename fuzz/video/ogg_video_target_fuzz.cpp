// Damaged video files played the way the game shows them: each new picture is
// converted into a target while it decodes. Stripes of a damaged frame must stay
// inside the picture's rows and never leave the target locked. The first byte
// splits the input into a video file and a separate sound file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fuzz/video/split_sources.h"
#include "platform/video/ogg_video_playback.h"

namespace {

constexpr int kSteps = 240;  // four seconds of game frames
constexpr double kStep = 1.0 / 60.0;

class BufferTarget final : public Platform::PictureTarget {
 public:
  BufferTarget(int width, int height) : m_width(width), m_pixels(static_cast<std::size_t>(width) * height) {}
  void* Lock(int& pitch) override {
    if (m_locked) std::abort();
    m_locked = true;
    pitch = m_width * 4;
    return m_pixels.data();
  }
  void Unlock() override {
    if (!m_locked) std::abort();
    m_locked = false;
  }
  bool Locked() const { return m_locked; }

 private:
  int m_width;
  std::vector<std::uint32_t> m_pixels;
  bool m_locked = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Platform::OggVideoPlayback playback;
  if (!playback.Open(SplitSources(data, size), {}, nullptr) || !playback.HasVideo()) return 0;
  BufferTarget target(playback.Width(), playback.Height());
  for (int i = 0; i < kSteps && !playback.IsFinished(); ++i) {
    // Now and then several frames at once, so skipped pictures are exercised too.
    const double step = (i % 7 == 0) ? kStep * 5 : kStep;
    playback.Update(step, &target, (i & 1) != 0);
    if (target.Locked()) std::abort();
  }
  return 0;
}
