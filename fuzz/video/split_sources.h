// The first byte of a fuzz input splits the rest into a video file and a separate
// sound file: 0 keeps one file, otherwise it is the split point as a share of the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/video/ogg_video_playback.h"

inline std::vector<std::unique_ptr<Platform::ByteSource>> SplitSources(const std::uint8_t* data, std::size_t size) {
  std::vector<std::unique_ptr<Platform::ByteSource>> sources;
  if (size < 1) return sources;
  const std::size_t rest = size - 1;
  const std::size_t split = data[0] == 0 ? rest : rest * data[0] / 256;
  const std::uint8_t* body = data + 1;
  sources.push_back(Platform::OpenMemorySource(body, split));
  if (split < rest) sources.push_back(Platform::OpenMemorySource(body + split, rest - split));
  return sources;
}
