// Writes generated Ogg Theora videos (4:2:0) with an optional Vorbis track.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tools {

struct VideoClip {
  std::string label;  // drawn on every frame, so a viewer can tell the videos apart
  int width = 640;
  int height = 360;
  int fpsNumerator = 25;
  int fpsDenominator = 1;
  float seconds = 3.0f;
  int quality = 8;          // Theora quality 0..63; low keeps the sample set small
  bool withAudio = true;    // a soft tone on a Vorbis track beside the pictures
  int audioRate = 48000;
  int audioChannels = 1;
};

inline int VideoFrameCount(const VideoClip& clip) {
  return static_cast<int>(clip.seconds * static_cast<float>(clip.fpsNumerator) /
                          static_cast<float>(clip.fpsDenominator));
}

// A moving pattern with the label and the frame number; deterministic output for the same clip.
std::vector<std::uint8_t> EncodeOggTheora(const VideoClip& clip);

}  // namespace Tools
