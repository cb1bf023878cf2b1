/*
 * Turns interleaved float samples into Ogg Vorbis bytes in memory and synthesises sine tones in
 * the same clip form. EncodeOggVorbis checks that the samples divide into whole frames before a
 * stream is set up, then has WriteVorbisFile write to the buffer it returns; MakeTone only builds
 * a clip and encodes nothing.
 */
#include "tools/writers/ogg_vorbis_writer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/base/assert.h"
#include "tools/writers/vorbis_stream.h"

namespace Tools {

namespace {

constexpr int kFixedSerial = 0x564c5241;  // same bytes for the same input
constexpr float kFadeSeconds = 0.01f;

}  // namespace

std::vector<std::uint8_t> EncodeOggVorbis(const PcmClip& clip, float quality) {
  Assert(clip.channels >= 1 && clip.samples.size() % static_cast<std::size_t>(clip.channels) == 0,
         "Vorbis writer: %zu samples do not fill %d channels", clip.samples.size(), clip.channels);
  std::vector<std::uint8_t> out;
  VorbisStream stream(clip.sampleRate, clip.channels, quality, kFixedSerial);
  // The length goes in as frames, not samples: 96000 samples in 2 channels are 48000 frames.
  WriteVorbisFile(stream, clip.samples.data(), clip.samples.size() / static_cast<std::size_t>(clip.channels), out);
  return out;
}

PcmClip MakeTone(float frequencyHz, float seconds, int sampleRate, int channels, float amplitude) {
  PcmClip clip;
  clip.sampleRate = sampleRate;
  clip.channels = channels;
  const auto frames = static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate));
  // About 480 frames at 48000 Hz; the minimum of 1 keeps the divisions below from dividing by zero
  // at very low rates.
  const auto fadeFrames = std::max<std::size_t>(1, static_cast<std::size_t>(kFadeSeconds * sampleRate));
  clip.samples.resize(frames * static_cast<std::size_t>(channels));
  const double step = 2.0 * std::numbers::pi * frequencyHz / sampleRate;
  for (std::size_t i = 0; i < frames; ++i) {
    double gain = amplitude;
    if (i < fadeFrames) gain *= static_cast<double>(i) / fadeFrames;
    // No wrap-around here, since i stays below frames. In a tone shorter than two fades both ramps
    // multiply.
    if (frames - 1 - i < fadeFrames) gain *= static_cast<double>(frames - 1 - i) / fadeFrames;
    const auto value = static_cast<float>(gain * std::sin(step * static_cast<double>(i)));
    for (int c = 0; c < channels; ++c) clip.samples[i * channels + c] = value;
  }
  return clip;
}

}  // namespace Tools
