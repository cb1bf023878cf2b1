#include "runtime/video/video_player.h"

#include <gtest/gtest.h>

#include "runtime/render/screen_size.h"
#include "runtime/video/velora_video_player.h"
#include "runtime/video/video_files.h"
#include "video_fixture.h"

namespace VideoTest {
namespace {

// ---- letterbox ----

struct LetterboxCase {
  const char* name;
  int screenWidth, screenHeight;
  std::uint32_t videoWidth, videoHeight;
  std::int32_t drawY, height;
};

class Letterbox : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(Letterbox, FullWidthAndCentred) {
  const LetterboxCase& c = GetParam();
  const VideoLetterbox box = ComputeVideoLetterbox(c.screenWidth, c.screenHeight, c.videoWidth, c.videoHeight);
  EXPECT_EQ(box.drawY, c.drawY);
  EXPECT_EQ(box.height, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, Letterbox,
    ::testing::Values(
        // 360 x (854 / 640 as a float) is about 480.38, truncated.
        LetterboxCase{"Wide640x360", 854, 480, 640, 360, 0, 480},
        LetterboxCase{"Narrow640x360", 640, 480, 640, 360, 60, 360},
        LetterboxCase{"UnknownSize", 854, 480, 0, 0, 0, 480},
        LetterboxCase{"UnknownHeight", 640, 480, 640, 0, 0, 480},
        // Taller than the screen: the margin never goes below 0.
        LetterboxCase{"Tall640x480OnWide", 854, 480, 640, 480, 0, 640},
        LetterboxCase{"Wide854x480OnNarrow", 640, 480, 854, 480, 60, 359},
        LetterboxCase{"Small64x36OnWide", 854, 480, 64, 36, 0, 480}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the video states in the game flow ----

// The confirm press is scripted per frame.
bool s_confirm = false;

class ScriptedVideoPlayer final : public VeloraVideoPlayer {
 public:
  bool IsSkipRequested() override { return s_confirm; }
  int finishedCalls = 0;
  void OnFinished() override {
    ++finishedCalls;
    VeloraVideoPlayer::OnFinished();
  }
};

// Placeholder for the states around the videos.
class OtherState final : public Game::State {
 public:
  void Update() override {}
};

Game::State* MakeState(std::uint32_t number) {
  if (VideoFiles::IsVideoState(number)) return new ScriptedVideoPlayer;
  return new OtherState;
}

class VideoStateTest : public VideoFixture {
 protected:
  void SetUp() override {
    VideoFixture::SetUp();
    s_confirm = false;
    Game::SetStateFactory(&MakeState);
    Game::SetFlowActive(true);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) UpdateGameFlow();
  }

  // Starts at `from` the way the game would, then enters the video at once.
  void EnterVideo(std::uint32_t from, std::uint32_t video) {
    RequestFlowChange(kFlowReset, false, from);
    Frames(kFlowFadeFrames + 1);
    ASSERT_FALSE(IsFlowChangeInProgress());
    RequestFlowChange(kFlowReplace, false, video);
    UpdateGameFlow();
    ASSERT_EQ(GetCurrentStateNumber(), video);
    ASSERT_NE(Player(), nullptr);
  }

  ScriptedVideoPlayer* Player() const { return dynamic_cast<ScriptedVideoPlayer*>(Game::GetCurrentState()); }

  // Runs until the flow has built another state; answers the frames it took.
  int RunUntilLeft(std::uint32_t video, int limit = 600) {
    int frames = 0;
    while (GetCurrentStateNumber() == video && frames < limit) {
      UpdateGameFlow();
      ++frames;
    }
    return frames;
  }
};

struct NextCase {
  const char* name;
  std::uint32_t from;
  bool cinema;
  std::uint32_t video;
  std::int32_t mode;
  std::uint32_t next;
  std::uint8_t sceneByte;
};

class VideoNext : public VideoStateTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(VideoNext, EndOfStreamRequestsTheNextState) {
  const NextCase& c = GetParam();
  g_cinemaReplay = c.cinema ? 1 : 0;
  EnterVideo(c.from, c.video);
  g_sharedSceneByte = 0;
  EXPECT_EQ(Player()->GetMode(), c.mode);
  EXPECT_FALSE(Player()->GetVideo().GetRenderer().IsFailed());
  const int frames = RunUntilLeft(c.video);
  EXPECT_EQ(GetCurrentStateNumber(), c.next);
  EXPECT_EQ(g_sharedSceneByte, c.sceneByte);
  // The clip's half second, then the 30-frame fade to black.
  EXPECT_GE(frames, 30 + kFlowFadeFrames);
  EXPECT_LE(frames, 36 + kFlowFadeFrames);
}

INSTANTIATE_TEST_SUITE_P(Modes, VideoNext,
                         ::testing::Values(NextCase{"StoryGoesOn", 21, false, 22, VeloraVideoPlayer::kModeNext, 23, 0},
                                           NextCase{"LastVideoGoesToCredits", 52, false, 54,
                                                    VeloraVideoPlayer::kModeNext, 55, 39},
                                           // The cinema menu's own number sets its scene byte.
                                           NextCase{"CinemaReturnsToCinemaMenu", 7, true, 31,
                                                    VeloraVideoPlayer::kModeCinema, 7, 16},
                                           NextCase{"DebugScreenComesBack", 0, true, 18, VeloraVideoPlayer::kModeBack,
                                                    0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoStateTest, ConfirmInTheFirstFrameSkipsOnce) {
  EnterVideo(5, 22);
  s_confirm = true;
  UpdateGameFlow();
  ScriptedVideoPlayer* player = Player();
  EXPECT_TRUE(player->IsSkipped());
  // The fade in of the video state still runs: the request waits for it, then goes out once.
  const int frames = RunUntilLeft(22);
  EXPECT_EQ(GetCurrentStateNumber(), 23u);
  EXPECT_LE(frames, 2 * kFlowFadeFrames + 1);
  EXPECT_EQ(Game::GetFlowStackDepth(), 3);
  EXPECT_EQ(Game::GetFlowStackEntry(2), 23);
}

TEST_F(VideoStateTest, SkippedVideoIsNoLongerDrawn) {
  EnterVideo(5, 22);
  UpdateGameFlow();
  const std::size_t draws = m_device->draws.size();
  s_confirm = true;
  UpdateGameFlow();
  s_confirm = false;
  const std::size_t afterSkip = m_device->draws.size();
  EXPECT_GT(afterSkip, draws);
  UpdateGameFlow();
  UpdateGameFlow();
  // Only the fade draws from now on: one quad a frame at most.
  EXPECT_LE(m_device->draws.size(), afterSkip + 2);
  for (std::size_t i = afterSkip; i < m_device->draws.size(); ++i) {
    EXPECT_NE(m_device->draws[i].format, Platform::VertexFormat::kPosTex);
  }
}

TEST_F(VideoStateTest, MissingVideoMovesOnAtOnce) {
  std::filesystem::remove(m_folder / "cs2.ogv");
  EnterVideo(5, 22);
  EXPECT_TRUE(Player()->GetVideo().IsFinished());
  const int frames = RunUntilLeft(22);
  EXPECT_EQ(GetCurrentStateNumber(), 23u);
  // Only the fades: in of the video state, then out.
  EXPECT_LE(frames, 2 * kFlowFadeFrames + 1);
}

TEST_F(VideoStateTest, LanguagePicksTheSoundTrack) {
  SetVideoLanguageQuery([] { return 3; });
  EnterVideo(5, 18);
  EXPECT_STREQ(Player()->GetVideoFile(), "cs1.ogv");
  EXPECT_STREQ(Player()->GetAudioFile(), "g_cs1.ogg");
  EXPECT_FALSE(Player()->GetVideo().GetRenderer().IsFailed());
}

TEST_F(VideoStateTest, LetterboxOfTheDrawnPicture) {
  SetScreenSize(kNarrowScreenWidth, kScreenHeight);
  EnterVideo(5, 22);
  UpdateGameFlow();
  EXPECT_EQ(GetLogicalScreenWidth(), kNarrowScreenWidth);
  EXPECT_EQ(Player()->GetDrawY(), 60);
  const auto* v = static_cast<const Platform::VertexPT*>(Player()->GetVideo().GetQuad().GetVertexArray());
  EXPECT_FLOAT_EQ(v[1].x, 640.0f);
  EXPECT_FLOAT_EQ(v[1].y, 360.0f);
}

TEST_F(VideoStateTest, KeepsTheWideScreen) {
  SetScreenSize(kWideScreenWidth, kScreenHeight);
  EnterVideo(5, 22);
  UpdateGameFlow();
  EXPECT_EQ(GetLogicalScreenWidth(), kWideScreenWidth);
  EXPECT_EQ(Player()->GetDrawY(), 0);
}

// The sample data set's first video with its English track, played through.
TEST_F(VideoStateTest, SampleVideoPlaysToItsEnd) {
  FileManager::SetDataFolder(VELORA_TEST_DATA_DIR);
  EnterVideo(5, 18);
  ASSERT_FALSE(Player()->GetVideo().GetRenderer().IsFailed());
  const int frames = RunUntilLeft(18, 1200);
  EXPECT_EQ(GetCurrentStateNumber(), 19u);
  // Three seconds, then the fade.
  EXPECT_GE(frames, 180 + kFlowFadeFrames);
  EXPECT_LE(frames, 190 + kFlowFadeFrames);
}

}  // namespace
}  // namespace VideoTest
