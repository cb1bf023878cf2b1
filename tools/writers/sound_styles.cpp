/*
 * Synthesises short clips at 22050 Hz from a style and a name. MakeStyledSound settles the length,
 * hashes the name and passes both to the style's generator, which takes its variation (pitch,
 * sweep, chord order, syllable length) from that hash alone. Effect and Voice compute each sample
 * with a running phase, Jingle joins notes from MakeTone, and Music fills whole one-second bars in
 * stereo. One table links styles, their text names and their default lengths.
 */
#include "tools/writers/sound_styles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "runtime/base/lookup2.h"

namespace Tools {

namespace {

constexpr int kRate = 22050;  // plenty for stand-ins, and half the bytes
constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct StyleName {
  SoundStyle style;
  const char* name;
  float defaultSeconds;
};

// Parsing, naming and default lengths all read this table, so a new style needs a row here as well
// as a case in MakeStyledSound.
constexpr StyleName kStyles[] = {
    {SoundStyle::Effect, "effect", 0.3f}, {SoundStyle::Jingle, "jingle", 0.9f}, {SoundStyle::Music, "music", 4.0f},
    {SoundStyle::Voice, "voice", 1.2f},   {SoundStyle::Silence, "silence", 0.1f},
};

std::uint32_t NameHash(std::string_view name) {
  // A string_view need not end in a zero byte, so the copy supplies the terminator that c_str()
  // promises.
  const std::string text(name);
  return Math::HashString(text.c_str());
}

// Semitones above A3 from the hash, so pitches fall on a scale and stay pleasant.
double PitchFromHash(std::uint32_t hash, int lowest, int range) {
  // With hash 30, lowest 12 and range 24 the step is 12 + 6 = 18, which gives 220 * 2^1.5, about
  // 622 Hz. The range must be above zero for the modulo.
  const int step = lowest + static_cast<int>(hash % static_cast<std::uint32_t>(range));
  return 220.0 * std::pow(2.0, step / 12.0);
}

// A fixed small generator, so noise is the same on every build.
struct Noise {
  std::uint32_t state;
  float Next() {
    // Unsigned overflow wraps by definition, which the generator relies on. The upper 24 bits
    // divided by 2^23 give 0 up to just under 2, so the result lies in [-1, 1).
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }
};

// Linear ramps at both ends; where they overlap in a short clip the smaller one wins. Needs i <
// frames, or the unsigned subtraction wraps. With a fade of 64, sample 16 gets 0.25.
float Envelope(std::size_t i, std::size_t frames, std::size_t fade) {
  float gain = 1.0f;
  if (i < fade) gain = static_cast<float>(i) / static_cast<float>(fade);
  if (frames - 1 - i < fade) gain = std::min(gain, static_cast<float>(frames - 1 - i) / static_cast<float>(fade));
  return gain;
}

PcmClip Effect(std::uint32_t hash, float seconds) {
  PcmClip clip{kRate, 1, {}};
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  clip.samples.resize(frames);
  const double start = PitchFromHash(hash, 12, 24);
  const double end = start * ((hash >> 8) & 1 ? 1.6 : 0.6);  // a rising or falling sweep
  const float noiseMix = ((hash >> 9) % 4 == 0) ? 0.7f : 0.0f;  // some are bursts of noise
  Noise noise{hash};
  double phase = 0.0;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(std::max<std::size_t>(1, frames));
    // The phase is summed step by step because the frequency changes with each sample; a sine of
    // frequency times time would not follow the sweep.
    phase += kTwoPi * (start + (end - start) * t) / kRate;
    // Falls from 1 to about 0.05 over the clip, whatever its length.
    const float decay = static_cast<float>(std::exp(-3.0 * t));
    const float tone = static_cast<float>(std::sin(phase));
    const float value = (1.0f - noiseMix) * tone + noiseMix * noise.Next();
    clip.samples[i] = 0.5f * decay * value * Envelope(i, frames, 64);
  }
  return clip;
}

PcmClip Jingle(std::uint32_t hash, float seconds) {
  PcmClip clip{kRate, 1, {}};
  const double root = PitchFromHash(hash, 3, 12);
  const double steps[3] = {0.0, 4.0, 7.0};
  const float noteSeconds = seconds / 3.0f;
  for (double step : steps) {
    // Root, major third and fifth. Each note brings its own fades from MakeTone, so the joins sit
    // at zero level and do not click.
    const PcmClip note = MakeTone(static_cast<float>(root * std::pow(2.0, step / 12.0)), noteSeconds, kRate, 1, 0.4f);
    clip.samples.insert(clip.samples.end(), note.samples.begin(), note.samples.end());
  }
  return clip;
}

PcmClip Music(std::uint32_t hash, float seconds) {
  // A whole number of cycles of every partial per bar, so the loop point is silent of clicks.
  PcmClip clip{kRate, 2, {}};
  // A bar lasts exactly one second, so lengths are cut to whole seconds: 4.7 gives 4 bars, 0.5
  // gives 1.
  const int bars = std::max(1, static_cast<int>(seconds));
  const double root = PitchFromHash(hash, -12, 12);
  const double chords[4][3] = {{0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}};
  const int offset = static_cast<int>(hash % 4);
  for (int bar = 0; bar < bars; ++bar) {
    // The hash picks the chord to start on: offset 3 plays rows 3, 0, 1, 2.
    const double* chord = chords[(bar + offset) % 4];
    for (int i = 0; i < kRate; ++i) {
      const double t = static_cast<double>(i) / kRate;
      double value = 0.0;
      for (int n = 0; n < 3; ++n) {
        // Rounding to whole hertz makes each partial finish its cycles within the one-second bar:
        // 277.18 becomes 277. The 2 Hz pulse and 1 Hz pan below also come out even.
        const double f = std::round(root * std::pow(2.0, chord[n] / 12.0));
        value += std::sin(kTwoPi * f * t);
      }
      const double pulse = 0.6 + 0.4 * std::cos(kTwoPi * 2.0 * t);  // a soft beat, two per bar
      const auto sample = static_cast<float>(0.15 * pulse * value);
      const float pan = 0.5f + 0.3f * static_cast<float>(std::sin(kTwoPi * t));
      // Pan moves between 0.2 and 0.8, and the factor 2 makes the centre give both sides the full
      // sample. The peak stays within 0.15 * 3 * 1.6 = 0.72.
      clip.samples.push_back(sample * (1.0f - pan) * 2.0f);
      clip.samples.push_back(sample * pan * 2.0f);
    }
  }
  return clip;
}

PcmClip Voice(std::uint32_t hash, float seconds) {
  // Syllables of a buzzing tone through a moving formant-like filter.
  PcmClip clip{kRate, 1, {}};
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  clip.samples.resize(frames);
  // Base pitch is 140 to 259 Hz; syllables last 0.18 to 0.25 seconds.
  const double base = 140.0 + (hash % 120);
  const double syllable = 0.18 + ((hash >> 12) % 8) * 0.01;
  double phase = 0.0;
  float low = 0.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double pitch = base * (1.0 + 0.08 * std::sin(kTwoPi * t / (syllable * 3.0)));
    phase += pitch / kRate;
    // This phase counts cycles, not radians; keeping it in [0, 1) holds the sawtooth within -1..1.
    phase -= std::floor(phase);
    const auto saw = static_cast<float>(2.0 * phase - 1.0);
    const float open = 0.05f + 0.2f * static_cast<float>(0.5 + 0.5 * std::sin(kTwoPi * t / syllable));
    // A one-pole low-pass whose coefficient swings between 0.05 and 0.25 once per syllable; the
    // higher it is, the brighter the buzz.
    low += open * (saw - low);
    // Half a sine per syllable, so each one starts and ends quiet; the square root makes it open
    // faster. The fmod keeps the sine from going negative, which pow with 0.5 could not take.
    const auto gate = static_cast<float>(std::pow(std::sin(std::numbers::pi * std::fmod(t, syllable) / syllable), 0.5));
    clip.samples[i] = 0.6f * low * gate * Envelope(i, frames, 256);
  }
  return clip;
}

}  // namespace

std::optional<SoundStyle> ParseSoundStyle(std::string_view text) {
  for (const StyleName& entry : kStyles) {
    if (text == entry.name) return entry.style;
  }
  return std::nullopt;
}

const char* SoundStyleName(SoundStyle style) {
  for (const StyleName& entry : kStyles) {
    if (entry.style == style) return entry.name;
  }
  return "?";
}

PcmClip MakeStyledSound(SoundStyle style, std::string_view name, float seconds) {
  for (const StyleName& entry : kStyles) {
    if (entry.style == style && seconds <= 0.0f) seconds = entry.defaultSeconds;
  }
  const std::uint32_t hash = NameHash(name);
  switch (style) {
    case SoundStyle::Effect:
      return Effect(hash, seconds);
    case SoundStyle::Jingle:
      return Jingle(hash, seconds);
    case SoundStyle::Music:
      return Music(hash, seconds);
    case SoundStyle::Voice:
      return Voice(hash, seconds);
    case SoundStyle::Silence:
      break;
  }
  // Only Silence gets here; the other styles have returned.
  PcmClip clip{kRate, 1, {}};
  clip.samples.assign(static_cast<std::size_t>(seconds * kRate), 0.0f);
  return clip;
}

}  // namespace Tools
