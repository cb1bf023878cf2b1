/*
 * Plays short clips through VideoTexture on a recording device and checks what reaches the screen,
 * the sound mixer and stderr. The fixture supplies the clip folder and the fake device; a test
 * builds a video from file names, calls Draw to move it on and show it, then reads back the
 * recorded draws, the texture bytes or the playback clock. A video that failed to load counts as
 * finished and draws nothing, which the failure tests rely on. The suite at the end damages the
 * files before the video opens them and compares the complete printed text.
 */
#include "runtime/video/video_texture.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/audio/mixer.h"
#include "platform/video/ogg_video_playback.h"
#include "runtime/sound/sound.h"
#include "support/death.h"
#include "video_fixture.h"

namespace VideoTest {
namespace {

// The video first, then the separate sound track beside it; both names are looked up in the
// fixture's folder, where the damage cases below replace them.
const char* const kFiles[] = {"cs1.ogv", "e_cs1.ogg"};

class VideoTextureTest : public VideoFixture {};

TEST_F(VideoTextureTest, DrawsThePictureOnAStripQuad) {
  VideoTexture video(kFiles, 2);
  EXPECT_FALSE(video.GetRenderer().IsFailed());
  EXPECT_EQ(video.GetVideoWidth(), 0u) << "no size before the first picture";

  // The size is known only once a picture has been decoded, and the first Draw does that.
  video.Draw(0, 60, 640, 360);
  EXPECT_EQ(video.GetVideoWidth(), static_cast<std::uint32_t>(kClipWidth));
  EXPECT_EQ(video.GetVideoHeight(), static_cast<std::uint32_t>(kClipHeight));
  ASSERT_EQ(m_device->draws.size(), 1u);
  const TestSupport::DrawCall& draw = m_device->draws.back();
  EXPECT_EQ(draw.type, Platform::PrimitiveType::kTriangleStrip);
  EXPECT_EQ(draw.format, Platform::VertexFormat::kPosTex);
  // Four strip vertices make two triangles.
  EXPECT_EQ(draw.primitives, 2u);
  EXPECT_EQ(draw.texture, video.GetRenderer().GetTexture());
  EXPECT_EQ(draw.states.sampler[0].addressU, Platform::TextureAddress::kClamp);
  EXPECT_EQ(draw.states.sampler[0].addressV, Platform::TextureAddress::kClamp);
  EXPECT_EQ(draw.states.sampler[0].minFilter, Platform::TextureFilter::kLinear);
  EXPECT_EQ(draw.states.sampler[0].magFilter, Platform::TextureFilter::kLinear);
  EXPECT_TRUE(draw.states.cullNone);
  EXPECT_FALSE(draw.states.lighting);
  EXPECT_TRUE(draw.states.depthEnable);
  EXPECT_EQ(draw.states.alpha[0].op, Platform::TextureOp::kDisable);
  // Moved to the draw position by the world transform (row vectors: translation last).
  EXPECT_FLOAT_EQ(draw.states.world[12], 0.0f);
  EXPECT_FLOAT_EQ(draw.states.world[13], 60.0f);

  // The vertices are relative to the draw position: y runs from 0 to 360 although the quad is
  // drawn at 60, because the world translation checked above adds the 60. Both u and v grow with x
  // and y, so texture row 0 lies at y = 0.
  const auto* v = static_cast<const Platform::VertexPT*>(video.GetQuad().GetVertexArray());
  const float expected[4][4] = {{0, 360, 0, 1}, {640, 360, 1, 1}, {0, 0, 0, 0}, {640, 0, 1, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(v[i].x, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(v[i].y, expected[i][1]) << i;
    EXPECT_FLOAT_EQ(v[i].u, expected[i][2]) << i;
    EXPECT_FLOAT_EQ(v[i].v, expected[i][3]) << i;
  }
}

TEST_F(VideoTextureTest, TextureHoldsThePictureBottomRowFirst) {
  VideoTexture video(kFiles, 2);
  video.Draw(0, 0, 64, 36);
  const TestSupport::FakeTexture* texture = m_device->lastTexture;
  ASSERT_NE(texture, nullptr);
  ASSERT_EQ(texture->Width(), kClipWidth);
  // A reference copy with no padding between rows, converted from the same picture the texture was
  // filled from.
  std::vector<std::uint32_t> picture(kClipWidth * kClipHeight);
  video.GetRenderer().GetPlayback()->ConvertPicture(picture.data(), kClipWidth * 4, false);
  const std::uint8_t* bytes = texture->Bytes().data();
  for (int row = 0; row < kClipHeight; ++row) {
    // Texture row 0 must equal the last picture row, row 1 the one before it, and so on. Only the
    // pixel bytes are compared, since each texture row continues with padding.
    ASSERT_EQ(0, std::memcmp(bytes + row * texture->Pitch(), &picture[(kClipHeight - 1 - row) * kClipWidth],
                             kClipWidth * 4))
        << row;
    // The first byte past the pixels must keep its fill value, so a copy that ignores the pitch or
    // writes rows too wide is caught.
    EXPECT_EQ(bytes[row * texture->Pitch() + kClipWidth * 4], TestSupport::FakeTexture::kPadFill);
  }
}

TEST_F(VideoTextureTest, MissingFileFailsAndFinishesAtOnce) {
  // The first file exists; one missing file is enough to fail the whole video.
  const char* const files[] = {"cs1.ogv", "x_missing.ogg"};
  VideoTexture video(files, 2);
  EXPECT_TRUE(video.GetRenderer().IsFailed());
  EXPECT_TRUE(video.IsFinished());
  video.Draw(0, 0, 640, 480);
  EXPECT_TRUE(m_device->draws.empty());
  EXPECT_EQ(video.GetVideoWidth(), 0u);
}

TEST_F(VideoTextureTest, UnplayableFileFailsAndFinishesAtOnce) {
  // This file can be found and opened, so the failure has to come from its contents, unlike the
  // missing file above.
  WriteFile(m_folder / "cs3.ogv", std::vector<std::uint8_t>(3000, 0x4F));
  const char* const files[] = {"cs3.ogv"};
  VideoTexture video(files, 1);
  EXPECT_TRUE(video.IsFinished());
  video.Draw(0, 0, 640, 480);
  EXPECT_TRUE(m_device->draws.empty());
}

TEST_F(VideoTextureTest, WithoutAPlayerEveryVideoFailsNamingItsFile) {
  // The maker is set for the class, not for one video, so it has to be cleared before the
  // constructor runs.
  VideoTextureRenderer::SetPlaybackMaker(nullptr);
  ::testing::internal::CaptureStderr();
  {
    // The inner scope destroys the video before stderr is read, so anything printed during
    // destruction is compared too.
    const char* const files[] = {"cs1.ogv", "e_cs1.ogg"};
    VideoTexture video(files, 2);
    EXPECT_TRUE(video.GetRenderer().IsFailed());
    EXPECT_TRUE(video.IsFinished());
    video.Draw(0, 0, 640, 480);
    EXPECT_TRUE(m_device->draws.empty());
  }
  // Two files were given, yet one line is expected, and it names the first.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Could not load video: cs1.ogv: no video player.\n");
}

TEST_F(VideoTextureTest, EndsAtTheEndOfTheStream) {
  VideoTexture video(kFiles, 2);
  int frames = 0;
  // The limit is twenty times the expected 30 draws; a video that never ends then fails the checks
  // below instead of hanging the run.
  while (!video.IsFinished() && frames < 600) {
    video.Draw(0, 0, 640, 360);
    ++frames;
  }
  EXPECT_TRUE(video.IsFinished());
  // 0.5 s of pictures and sound at 60 draws a second.
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 34);
}

TEST_F(VideoTextureTest, DisplayModeChangeDropsTheTextureAndPausesUntilTheNextDraw) {
  VideoTexture video(kFiles, 2);
  video.Draw(0, 0, 640, 360);
  ASSERT_NE(video.GetRenderer().GetTexture(), nullptr);
  // Taken after the first draw, so that the later checks can tell a halted clock from a running
  // one.
  const double clock = video.GetRenderer().GetPlayback()->Clock();

  // The call is static and takes no video, so it has to reach the live one by itself.
  VideoTextureRenderer::OnDisplayModeChange();
  EXPECT_EQ(video.GetRenderer().GetTexture(), nullptr);
  // While the device is not ready nothing plays on and nothing is drawn.
  g_deviceReady = 0;
  const std::size_t draws = m_device->draws.size();
  video.Draw(0, 0, 640, 360);
  EXPECT_EQ(video.GetRenderer().GetPlayback()->Clock(), clock);
  EXPECT_EQ(m_device->draws.size(), draws);

  g_deviceReady = 1;
  video.Draw(0, 0, 640, 360);
  ASSERT_NE(video.GetRenderer().GetTexture(), nullptr) << "a new texture was made";
  // The counter belongs to the new texture and started at 0, so 1 means a single fill since it was
  // made.
  EXPECT_EQ(m_device->lastTexture->locks, 1) << "and filled with the current picture";
  EXPECT_EQ(m_device->draws.back().texture, video.GetRenderer().GetTexture());
  EXPECT_GT(video.GetRenderer().GetPlayback()->Clock(), clock);
}

// There is nothing to compare: the test passes if the call returns with no video alive.
TEST_F(VideoTextureTest, DisplayModeChangeWithoutAVideoDoesNothing) { VideoTextureRenderer::OnDisplayModeChange(); }

// The video's sound has a voice of its own: pausing or stopping the pooled sounds
// leaves it playing, and the pictures follow what the mixer has played.
TEST_F(VideoTextureTest, SoundPlaysOnItsOwnVoiceThroughPoolPauseAndStop) {
  // The mixer has to exist before the video is built, or there would be no audio sink for it to
  // play into. With no output device opened, the test pulls the samples itself through Render,
  // which decides how far the sound has played.
  Sound::InitParams params;
  params.makeMixer = &Platform::MakeMixer;
  params.openDevice = false;
  params.settingsPath = (m_folder / "vantorpc.ini").string();
  Sound::Init(params);
  {
    // This scope ends the video, and with it its voice, before Sound::Shutdown below.
    VideoTexture video(kFiles, 2);
    ASSERT_TRUE(video.GetRenderer().GetPlayback()->HasAudioSink());
    EXPECT_EQ(video.GetRenderer().GetPlayback()->AudioStreamCount(), 2) << "the clip's own track and the separate one";
    Sound::PauseAll(0);
    Sound::StopAll(0);
    constexpr int kTenth = Platform::Mixer::kOutputRate / 10;
    // Two samples for each output frame, left and right.
    std::vector<std::int16_t> out(2 * kTenth);
    Sound::getMixer()->Render(out.data(), kTenth);
    int peak = 0;
    // Widened to int first, because -32768 has no positive counterpart in 16 bits.
    for (std::int16_t sample : out) peak = std::max(peak, std::abs(static_cast<int>(sample)));
    EXPECT_GT(peak, 1000);
    video.Draw(0, 0, 640, 360);
    // A tenth of a second was rendered, so the clock reads about 0.1 whatever real time has
    // passed; at 10 pictures a second that is 0.1 x 10 = frame 1.
    EXPECT_NEAR(video.GetRenderer().GetPlayback()->Clock(), 0.1, 0.01);
    EXPECT_EQ(video.GetRenderer().GetPlayback()->PictureFrame(), 1);  // 10 frames a second
  }
  Sound::Shutdown();
}

TEST_F(VideoTextureTest, OnlyOneAtATime) {
  VideoTexture video(kFiles, 2);
  // The first video must still be alive here. The assertion ends only the death test's child
  // process, so this process goes on with its own video.
  EXPECT_DEATH(VideoTexture second(kFiles, 2), TestSupport::Literal("s_singleton == 0"));
}

// What the player's log says about a damaged video: the file that is wrong, by
// its own name (the track, when the video beside it is whole), in one line.
struct MessageCase {
  const char* name;
  void (*damage)(const std::filesystem::path& folder);
  // True when the video must refuse to load; false when it must still play what the files hold,
  // even if a line is printed.
  bool fails;
  const char* line;  // the whole of what is printed
};

// gtest finds this overload by argument type and shows the case's name instead of the raw bytes of
// the struct.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

// Cut inside the pictures' page; the track beside it still plays.
std::vector<std::uint8_t> Half(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2)};
}
// Without its last page, which ends the stream.
std::vector<std::uint8_t> LastPageCut(const std::vector<std::uint8_t>& bytes) {
  // The input must hold at least 100 bytes, or the end iterator would land before the beginning.
  return {bytes.begin(), bytes.end() - 100};
}

// Faults found while loading give a "Could not load video" line and no playback. A file that is
// merely cut short loads, plays and reports its early end.
const MessageCase kMessages[] = {
    {"Whole", [](const std::filesystem::path&) {}, false, ""},
    {"TrackDamaged", [](const std::filesystem::path& f) { WriteFile(f / "e_cs1.ogg", std::vector<std::uint8_t>(3000, 7)); },
     true, "Could not load video: e_cs1.ogg: no complete Theora or Vorbis stream.\n"},
    {"VideoDamaged", [](const std::filesystem::path& f) { WriteFile(f / "cs1.ogv", std::vector<std::uint8_t>(3000, 7)); },
     true, "Could not load video: cs1.ogv: no complete Theora or Vorbis stream.\n"},
    {"TrackMissing", [](const std::filesystem::path& f) { std::filesystem::remove(f / "e_cs1.ogg"); }, true,
     "Could not load video: e_cs1.ogg: not found.\n"},
    {"TrackIsAFolder",
     [](const std::filesystem::path& f) {
       // The file has to go first, as create_directory does not replace an existing file.
       std::filesystem::remove(f / "e_cs1.ogg");
       std::filesystem::create_directory(f / "e_cs1.ogg");
     },
     true, "Could not load video: e_cs1.ogg: a folder, not a regular file.\n"},
    {"TrackCutShort", [](const std::filesystem::path& f) { WriteFile(f / "e_cs1.ogg", LastPageCut(TrackBytes())); }, false,
     "Video: e_cs1.ogg ends early: the file is cut short.\n"},
    {"VideoCutShort", [](const std::filesystem::path& f) { WriteFile(f / "cs1.ogv", Half(ClipBytes())); }, false,
     "Video: cs1.ogv ends early: the file is cut short.\n"},
};

class VideoMessages : public VideoFixture, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(VideoMessages, NameTheFileThatIsWrong) {
  const MessageCase& c = GetParam();
  // The damage must be done before the constructor below opens the files.
  c.damage(m_folder);
  ::testing::internal::CaptureStderr();
  int draws = 0;
  {
    VideoTexture video(kFiles, 2);
    EXPECT_EQ(video.GetRenderer().IsFailed(), c.fails);
    // What there is plays, and the video ends.
    while (!video.IsFinished() && draws < 600) {
      video.Draw(0, 0, 640, 360);
      ++draws;
    }
    EXPECT_TRUE(video.IsFinished());
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.line);
  if (c.fails) {
    // A failed video is finished from the start, so the loop body never ran.
    EXPECT_EQ(draws, 0);
  } else {
    EXPECT_GE(draws, 10) << "what the files hold is played";
  }
}

// The case name becomes part of the test name, so it must be unique and use only characters gtest
// accepts there.
INSTANTIATE_TEST_SUITE_P(Files, VideoMessages, ::testing::ValuesIn(kMessages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace VideoTest
