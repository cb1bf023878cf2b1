#pragma once

#include <cstdint>
#include <vector>

namespace Tools {

struct PcmClip {
  int sampleRate = 48000;
  int channels = 1;
  std::vector<float> samples;  // interleaved, -1..1
};

// Encodes with libvorbisenc (VBR quality, e.g. 0.1 for small files); deterministic output for the same input.
std::vector<std::uint8_t> EncodeOggVorbis(const PcmClip& clip, float quality = 0.1f);

// A sine tone with short fades at both ends.
PcmClip MakeTone(float frequencyHz, float seconds, int sampleRate = 48000, int channels = 1, float amplitude = 0.5f);

}  // namespace Tools
