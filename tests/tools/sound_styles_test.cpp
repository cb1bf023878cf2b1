/*
 * Checks the generated sounds directly as PCM, without encoding them. Each style is tested for its
 * default length, its level and the round trip of its name, and the other tests cover the effect
 * of the file name on the sound, the seam of looped music and the refusal of unknown style names.
 */
#include "tools/writers/sound_styles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

float Peak(const Tools::PcmClip& clip) {
  float peak = 0.0f;
  for (float s : clip.samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

struct StyleCase {
  const char* name;
  Tools::SoundStyle style;
  float seconds;  // expected default length
  bool audible;
};

void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

class SoundStyles : public testing::TestWithParam<StyleCase> {};

// The channel count is checked first because the length is computed by dividing by it.
TEST_P(SoundStyles, DefaultLengthLevelAndName) {
  const StyleCase& c = GetParam();
  const Tools::PcmClip clip = Tools::MakeStyledSound(c.style, "menu_selection_1.ogg");
  ASSERT_GT(clip.channels, 0);
  const double seconds = static_cast<double>(clip.samples.size()) / clip.channels / clip.sampleRate;
  EXPECT_NEAR(seconds, c.seconds, 0.01);
  if (c.audible) {
    EXPECT_GT(Peak(clip), 0.1f);
    EXPECT_LE(Peak(clip), 1.0f);
  } else {
    // Silence must be exactly zero, so no tolerance is given.
    EXPECT_EQ(Peak(clip), 0.0f);
  }
  EXPECT_EQ(Tools::ParseSoundStyle(Tools::SoundStyleName(c.style)), c.style);
  // Stretching to a given length works for every style.
  const Tools::PcmClip longer = Tools::MakeStyledSound(c.style, "x.ogg", 2.0f);
  EXPECT_NEAR(static_cast<double>(longer.samples.size()) / longer.channels / longer.sampleRate, 2.0, 0.01);
}

INSTANTIATE_TEST_SUITE_P(All, SoundStyles,
                         testing::Values(StyleCase{"Effect", Tools::SoundStyle::Effect, 0.3f, true},
                                         StyleCase{"Jingle", Tools::SoundStyle::Jingle, 0.9f, true},
                                         StyleCase{"Music", Tools::SoundStyle::Music, 4.0f, true},
                                         StyleCase{"Voice", Tools::SoundStyle::Voice, 1.2f, true},
                                         StyleCase{"Silence", Tools::SoundStyle::Silence, 0.1f, false}),
                         [](const testing::TestParamInfo<StyleCase>& info) { return info.param.name; });

// The name acts as the seed: two names that differ in one digit must give different samples, and
// the same name must give identical ones.
TEST(SoundStyles, NamesGiveDifferentSoundsTheSameNameTheSame) {
  const auto a = Tools::MakeStyledSound(Tools::SoundStyle::Effect, "sword_swipe_1.ogg");
  const auto b = Tools::MakeStyledSound(Tools::SoundStyle::Effect, "sword_swipe_2.ogg");
  EXPECT_NE(a.samples, b.samples);
  EXPECT_EQ(a.samples, Tools::MakeStyledSound(Tools::SoundStyle::Effect, "sword_swipe_1.ogg").samples);
}

TEST(SoundStyles, MusicLoopsWithoutAClick) {
  const auto clip = Tools::MakeStyledSound(Tools::SoundStyle::Music, "level1_farm.ogg");
  ASSERT_EQ(clip.channels, 2);
  // The step from the last frame back to the first is no larger than a step inside the loop.
  const std::size_t n = clip.samples.size();
  // Samples are interleaved in stereo, so n - 2 is the left sample of the last frame and index 0
  // that of the first.
  const float wrap = std::fabs(clip.samples[0] - clip.samples[n - 2]);
  float largest = 0.0f;
  // Steps by 2 to stay on the left channel, and takes the largest jump between neighbouring frames
  // as the limit for the seam.
  for (std::size_t i = 2; i < n; i += 2) largest = std::max(largest, std::fabs(clip.samples[i] - clip.samples[i - 2]));
  EXPECT_LE(wrap, largest);
}

// An empty name is refused like an unknown one; it does not fall back to a default style.
TEST(SoundStyles, UnknownStyleIsRefused) {
  EXPECT_FALSE(Tools::ParseSoundStyle("shout").has_value());
  EXPECT_FALSE(Tools::ParseSoundStyle("").has_value());
}

}  // namespace
