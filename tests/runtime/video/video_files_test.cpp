/*
 * Checks which video and sound file belong to a game state and a language, and that a state
 * without a video is refused. Nine videos have a sound track per language, told apart by the first
 * letter of the name, and four have one track for all.
 */
#include "runtime/video/video_files.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/death.h"

namespace {

struct TrackCase {
  const char* name;
  std::uint32_t state;
  // Numbers 0 to 5 give the letters e, f, i, g, s and d in this order, while 6 and -1 fall back to
  // e.
  int language;
  const char* video;
  const char* audio;
};

class VideoTrack : public ::testing::TestWithParam<TrackCase> {};

TEST_P(VideoTrack, PicksVideoAndSoundByStateAndLanguage) {
  const TrackCase& c = GetParam();
  EXPECT_STREQ(VideoFiles::VideoFileForState(c.state), c.video);
  // The language touches only the sound: state 18 keeps cs1.ogv in all six rows, and state 31
  // gives cs5.ogg even for language 3.
  EXPECT_STREQ(VideoFiles::AudioFileForState(c.state, c.language), c.audio);
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, VideoTrack,
    ::testing::Values(TrackCase{"Video1English", 18, 0, "cs1.ogv", "e_cs1.ogg"},
                      TrackCase{"Video1French", 18, 1, "cs1.ogv", "f_cs1.ogg"},
                      TrackCase{"Video1Italian", 18, 2, "cs1.ogv", "i_cs1.ogg"},
                      TrackCase{"Video1German", 18, 3, "cs1.ogv", "g_cs1.ogg"},
                      TrackCase{"Video1Spanish", 18, 4, "cs1.ogv", "s_cs1.ogg"},
                      TrackCase{"Video1Dutch", 18, 5, "cs1.ogv", "d_cs1.ogg"},
                      TrackCase{"UnknownLanguageIsEnglish", 22, 6, "cs2.ogv", "e_cs2.ogg"},
                      TrackCase{"NegativeLanguageIsEnglish", 26, -1, "cs3.ogv", "e_cs3.ogg"},
                      TrackCase{"SharedTrack", 31, 3, "cs5.ogv", "cs5.ogg"},
                      TrackCase{"SharedTrackVideo12", 49, 1, "cs12.ogv", "cs12.ogg"},
                      TrackCase{"Video10", 46, 0, "cs10.ogv", "cs10.ogg"},
                      TrackCase{"LastVideo", 54, 5, "cs14.ogv", "d_cs14.ogg"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VideoFiles, ThirteenStatesAndTheirNames) {
  int count = 0;
  // Scans beyond 54, the last video state, so an extra state up to 60 would change the total.
  for (std::uint32_t state = 0; state <= 60; ++state) count += VideoFiles::IsVideoState(state) ? 1 : 0;
  EXPECT_EQ(count, VideoFiles::kVideoStateCount);
  const std::vector<const char*> names = VideoFiles::DataFileNames();
  const std::set<std::string> unique(names.begin(), names.end());
  // 13 videos, 4 shared tracks, 9 videos with six languages each.
  EXPECT_EQ(unique.size(), 13u + 4u + 9u * 6u);
  // The set has dropped repeated names, so equal sizes mean that the list has none.
  EXPECT_EQ(unique.size(), names.size());
}

using VideoFilesDeathTest = ::testing::TestWithParam<std::uint32_t>;

// GoogleTest runs suites whose name ends in DeathTest before the others, when fewer threads are
// likely to exist.
TEST_P(VideoFilesDeathTest, OtherStatesAreInvalidVideos) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(VideoFiles::VideoFileForState(GetParam()), TestSupport::Literal("Invalid video."));
  EXPECT_DEATH(VideoFiles::AudioFileForState(GetParam(), 0), TestSupport::Literal("Invalid video."));
}

// Below the first video state, between two of them, just after the last and far outside.
INSTANTIATE_TEST_SUITE_P(States, VideoFilesDeathTest, ::testing::Values(0u, 19u, 55u, 255u),
                         [](const auto& info) { return "State" + std::to_string(info.param); });

}  // namespace
