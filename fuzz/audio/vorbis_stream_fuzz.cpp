// Any bytes as a sound file: opening, mixing to the end with loops and a restart
// must neither crash nor read outside the bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/mixer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The mixer reads the caller's bytes in place; a copy of exactly that size lets
  // the address checker see any read past the end.
  std::vector<std::uint8_t> bytes(data, data + size);
  static Platform::Mixer mixer(1);
  Platform::SampleHandle s = mixer.AllocateSample();
  if (mixer.SetSampleData(s, bytes.data(), bytes.size())) {
    mixer.SetLoopCount(s, 2);
    mixer.StartSample(s);
    std::int16_t out[2 * Platform::Mixer::kChunkFrames];
    // Bounded: a long valid stream is cut after a few seconds of output.
    for (int i = 0; i < 400 && mixer.Status(s) == Platform::SampleStatus::kPlaying; ++i) {
      mixer.Render(out, Platform::Mixer::kChunkFrames);
      if (i == 3) mixer.StartSample(s);
    }
  }
  mixer.ReleaseSample(s);
  return 0;
}
