/*
 * Plays small generated Ogg clips through OggVideoPlayback and checks pictures, timing, sound,
 * damaged input and colour conversion. Encoded bytes become memory sources, Open takes them with a
 * factory for the sound sink, and repeated Update calls move the playback until IsFinished. With a
 * FakeSink the test decides how much has been heard, and the clock follows that; without one the
 * clock follows the time passed to Update. The conversion tests come in two kinds: BufferTarget
 * receives pictures while they are decoded, and ConvertYCbCr is called directly on hand-made
 * planes and compared with a plain formula.
 */
#include "platform/video/ogg_video_playback.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <numbers>
#include <random>
#include <string_view>
#include <vector>

#include "tools/writers/ogg_theora_writer.h"
#include "tools/writers/ogg_vorbis_writer.h"

namespace {

using Platform::ChromaLayout;
using Platform::OggVideoPlayback;

// Both sides are multiples of 16, the block size Theora codes frames in, so this clip has no coded
// rows or columns outside the picture. The 90 by 70 cases further down cover that.
constexpr int kWidth = 96;
constexpr int kHeight = 128;
constexpr int kFps = 25;
constexpr double kFrame = 1.0 / kFps;

// A long label keeps the writer's label plate small and away from the progress bar.
Tools::VideoClip SmallClip(bool withAudio, float seconds = 1.0f) {
  Tools::VideoClip clip;
  clip.label = "test clip label";
  clip.width = kWidth;
  clip.height = kHeight;
  clip.fpsNumerator = kFps;
  clip.seconds = seconds;
  clip.quality = 48;
  clip.withAudio = withAudio;
  return clip;
}

// Encoded on first use and then kept until the program ends, so pointers to the result stay valid
// in whatever test uses them.
const std::vector<std::uint8_t>& SilentClip() {
  static const std::vector<std::uint8_t> bytes = Tools::EncodeOggTheora(SmallClip(false));
  return bytes;
}
const std::vector<std::uint8_t>& SoundClip() {
  static const std::vector<std::uint8_t> bytes = Tools::EncodeOggTheora(SmallClip(true));
  return bytes;
}
const std::vector<std::uint8_t>& ToneFile(float seconds, int rate = 48000) {
  // A deque, because adding at its end leaves references to earlier entries valid. One Sources
  // call may hold pointers to two tones, and making the second must not move the first.
  static std::deque<std::pair<std::pair<float, int>, std::vector<std::uint8_t>>> cache;  // entries never move
  for (auto& [key, bytes] : cache) {
    // Comparing floats exactly is enough here: callers pass literals, and a value that differed
    // slightly would only cost another encoding.
    if (key.first == seconds && key.second == rate) return bytes;
  }
  cache.emplace_back(std::make_pair(seconds, rate), Tools::EncodeOggVorbis(Tools::MakeTone(440.0f, seconds, rate, 2, 0.25f)));
  return cache.back().second;
}

// The order of the files matters: a file's position in this list is the index that Open reports
// for a failure and TakeSourcesEndedEarly for a track cut short.
std::vector<std::unique_ptr<Platform::ByteSource>> Sources(std::initializer_list<const std::vector<std::uint8_t>*> files) {
  std::vector<std::unique_ptr<Platform::ByteSource>> sources;
  for (const auto* bytes : files) sources.push_back(Platform::OpenMemorySource(bytes->data(), bytes->size()));
  return sources;
}

// A listener whose progress the test sets: the pictures must follow it.
class FakeSink final : public Platform::VideoAudioSink {
 public:
  explicit FakeSink(int rate) : m_rate(rate) {}
  int SampleRate() const override { return m_rate; }
  std::size_t FreeFrames() const override { return kCapacity - QueuedFrames(); }
  // Needs played <= written, or the unsigned difference wraps. PlayUpTo and PlayAll both keep to
  // that.
  std::size_t QueuedFrames() const override { return static_cast<std::size_t>(written - played); }
  // Takes no more than fits and answers how much that was, so the caller has to offer the rest
  // again later. One frame is two floats, left and right, hence n * 2 in the peak search.
  std::size_t Queue(const float* stereo, std::size_t frames) override {
    const std::size_t n = std::min(frames, FreeFrames());
    for (std::size_t i = 0; i < n * 2; ++i) peak = std::max(peak, std::fabs(stereo[i]));
    written += n;
    return n;
  }
  std::uint64_t FramesPlayed() const override { return played; }
  void SetPaused(bool p) override { paused = p; }
  // The time is counted from the start of the sound, not from the last call: 0.5 at 48000 Hz sets
  // played to 24000. It is limited to what was queued, since nobody can hear sound that has not
  // been written.
  void PlayUpTo(double seconds) { played = std::min<std::uint64_t>(written, static_cast<std::uint64_t>(seconds * m_rate)); }
  void PlayAll() { played = written; }

  // One second at 48000 Hz. Once full, the sink takes nothing more until the test moves played
  // forward, so loops that need longer sound must play between updates.
  static constexpr std::size_t kCapacity = 48000;
  std::uint64_t written = 0;
  std::uint64_t played = 0;
  float peak = 0.0f;
  bool paused = false;

 private:
  int m_rate;
};

struct SinkCapture {
  // Borrowed: the playback owns the sink, so this pointer is good only while the playback keeps
  // it. It stays null if the factory is never called.
  FakeSink* sink = nullptr;
  int rate = 0;
  Platform::AudioSinkFactory Factory() {
    // The lambda keeps a pointer to this capture, so the capture must still be alive when Open
    // calls the factory.
    return [this](int r) {
      rate = r;
      auto made = std::make_unique<FakeSink>(r);
      sink = made.get();
      return made;
    };
  }
};

// Steps playback until it reports finished; answers the steps taken (bounded).
int PlayToEnd(OggVideoPlayback& playback, double step, int limit = 10000) {
  // The limit turns a playback that never ends into a failed check instead of a hang. Reaching the
  // limit looks like any other return, so callers must test IsFinished themselves.
  int steps = 0;
  while (!playback.IsFinished() && steps < limit) {
    playback.Update(step);
    ++steps;
  }
  return steps;
}

std::uint32_t PixelAt(const OggVideoPlayback& playback, int x, int y) {
  // Converts the whole picture, top row first and without padding, so y counts from the top. A
  // picture must have been decoded already.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(playback.Width()) * playback.Height());
  playback.ConvertPicture(pixels.data(), playback.Width() * 4, false);
  return pixels[static_cast<std::size_t>(y) * playback.Width() + x];
}

// What the writer draws there, through the same video-range conversion.
void ExpectedBarColour(int frame, int frameCount, int x, int y, int rgb[3]) {
  // One full turn of the colours over the clip. The casts to int cut the chroma to whole bytes
  // before 128 is taken off. Frame 24 of 25 at x 84, y 108 gives Cb 161 and Cr 140, so cb is 33
  // and cr is 12, and the colour comes to 255, 232, 255 after clamping.
  const double phase = 2.0 * std::numbers::pi * frame / frameCount;
  const double cb = static_cast<int>(128.0 + 60.0 * std::sin(phase + (x / 2) * 0.02)) - 128.0;
  const double cr = static_cast<int>(128.0 + 60.0 * std::cos(phase + (y / 2) * 0.03)) - 128.0;
  const double luma = 1.164 * (235 - 16);
  rgb[0] = std::clamp(static_cast<int>(luma + 1.596 * cr), 0, 255);
  rgb[1] = std::clamp(static_cast<int>(luma - 0.391 * cb - 0.813 * cr), 0, 255);
  rgb[2] = std::clamp(static_cast<int>(luma + 2.018 * cb), 0, 255);
}

TEST(OggVideoPlayback, OpensAGeneratedClip) {
  OggVideoPlayback playback;
  std::string error;
  ASSERT_TRUE(playback.Open(Sources({&SilentClip()}), {}, &error)) << error;
  EXPECT_TRUE(playback.HasVideo());
  EXPECT_EQ(playback.AudioStreamCount(), 0);
  EXPECT_EQ(playback.Width(), kWidth);
  EXPECT_EQ(playback.Height(), kHeight);
  EXPECT_EQ(playback.Layout(), ChromaLayout::k420);
  EXPECT_DOUBLE_EQ(playback.FramesPerSecond(), kFps);
  EXPECT_FALSE(playback.HasPicture());
  // Opening decodes no picture: until the first Update there is none, and -1 keeps that state
  // apart from frame 0.
  EXPECT_EQ(playback.PictureFrame(), -1);
  EXPECT_FALSE(playback.IsFinished());
}

TEST(OggVideoPlayback, DecodesEveryFrameThenFinishesAtTheEndOfTheStream) {
  OggVideoPlayback playback;
  ASSERT_TRUE(playback.Open(Sources({&SilentClip()}), {}, nullptr));
  const int frames = Tools::VideoFrameCount(SmallClip(false));
  std::vector<std::int64_t> shown;
  // Half-frame steps: every frame comes due on its own step.
  for (int i = 0; i < 4 * frames && !playback.IsFinished(); ++i) {
    // Update answers true only when a new picture came up, so in half-frame steps about every
    // second call adds an entry.
    if (playback.Update(kFrame / 2)) shown.push_back(playback.PictureFrame());
  }
  ASSERT_TRUE(playback.IsFinished());
  ASSERT_EQ(static_cast<int>(shown.size()), frames);
  for (int i = 0; i < frames; ++i) EXPECT_EQ(shown[i], i);
  // The last frame keeps its full time on screen before the end is reported.
  EXPECT_GE(playback.Clock(), frames * kFrame - 1e-9);
  // For 25 frames of 0.04 s the clock has to stop between 1.0 and 1.04. The small allowance in the
  // line before is for the rounding of many added steps.
  EXPECT_LT(playback.Clock(), frames * kFrame + kFrame);
}

TEST(OggVideoPlayback, KnownPixelAtAKnownFrame) {
  OggVideoPlayback playback;
  ASSERT_TRUE(playback.Open(Sources({&SilentClip()}), {}, nullptr));
  const int frames = Tools::VideoFrameCount(SmallClip(false));
  // The writer's progress bar: 24 pixels wide, rows height-32..height-9, at the
  // right edge in the last frame and at the left edge in the first.
  const int x = kWidth - 12;
  // With a 96 by 128 picture the point is x 84, y 108: the middle of columns 72 to 95, where the
  // bar stands in the last frame, and inside its rows 96 to 119.
  const int y = kHeight - 20;
  // A step of zero brings up frame 0 without moving the clock.
  playback.Update(0.0);
  ASSERT_EQ(playback.PictureFrame(), 0);
  const std::uint32_t first = PixelAt(playback, x, y);
  while (playback.PictureFrame() < frames - 1 && !playback.IsFinished()) playback.Update(kFrame);
  ASSERT_EQ(playback.PictureFrame(), frames - 1);
  const std::uint32_t last = PixelAt(playback, x, y);
  int expected[3];
  ExpectedBarColour(frames - 1, frames, x, y, expected);
  // Theora is lossy, so the decoded colour only comes near the computed one.
  constexpr int kTolerance = 24;
  EXPECT_EQ(last >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>((last >> 16) & 0xFF), expected[0], kTolerance);
  EXPECT_NEAR(static_cast<int>((last >> 8) & 0xFF), expected[1], kTolerance);
  EXPECT_NEAR(static_cast<int>(last & 0xFF), expected[2], kTolerance);
  // In the first frame the stripes are there, far darker than the bar.
  const auto brightness = [](std::uint32_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF); };
  // Brightness is the sum of three channels, 0 to 765, so a difference of 150 is well beyond the
  // coding loss allowed above.
  EXPECT_GT(brightness(last), brightness(first) + 150);
}

TEST(OggVideoPlayback, BottomUpConversionReversesTheRows) {
  OggVideoPlayback playback;
  ASSERT_TRUE(playback.Open(Sources({&SilentClip()}), {}, nullptr));
  playback.Update(0.0);
  ASSERT_TRUE(playback.HasPicture());
  // 384 bytes of pixels and 16 of padding make a pitch of 400. Both buffers start as 0xAB, so a
  // write into the padding can be seen.
  const int pitch = kWidth * 4 + 16;  // a padded texture row
  std::vector<std::uint8_t> down(static_cast<std::size_t>(pitch) * kHeight, 0xAB);
  std::vector<std::uint8_t> up(down.size(), 0xAB);
  playback.ConvertPicture(down.data(), pitch, false);
  playback.ConvertPicture(up.data(), pitch, true);
  for (int row = 0; row < kHeight; ++row) {
    // Row 0 of one buffer must equal row 127 of the other. Only the 384 pixel bytes are compared.
    ASSERT_EQ(0, std::memcmp(&down[row * pitch], &up[(kHeight - 1 - row) * pitch], kWidth * 4)) << row;
    EXPECT_EQ(down[row * pitch + kWidth * 4], 0xAB) << "row padding is left alone";
  }
}

TEST(OggVideoPlayback, PicturesFollowTheSoundClock) {
  OggVideoPlayback playback;
  SinkCapture capture;
  ASSERT_TRUE(playback.Open(Sources({&SoundClip()}), capture.Factory(), nullptr));
  ASSERT_NE(capture.sink, nullptr);
  EXPECT_EQ(capture.rate, 48000);
  EXPECT_EQ(playback.AudioStreamCount(), 1);
  EXPECT_GT(capture.sink->written, 0u) << "sound is queued ahead on opening";

  // Nobody has heard anything yet: however much game time passes, frame 0 stays.
  for (int i = 0; i < 30; ++i) playback.Update(kFrame);
  EXPECT_EQ(playback.PictureFrame(), 0);

  capture.sink->PlayUpTo(0.5);
  playback.Update(kFrame);
  // 0.5 * 25 is 12.5, and the frame on screen is the one already begun: frame 12 covers 0.48 to
  // 0.52 s.
  EXPECT_EQ(playback.PictureFrame(), 12);  // 0.5 s at 25 frames a second
  EXPECT_NEAR(playback.Clock(), 0.5, 1e-3);

  int steps = 0;
  while (!playback.IsFinished() && steps++ < 1000) {
    // Playing comes before Update: it empties the sink, so Update finds room for more sound and a
    // clock that has moved. Without it the clock would stand still and the loop would run to its
    // limit.
    capture.sink->PlayAll();
    playback.Update(kFrame);
  }
  EXPECT_TRUE(playback.IsFinished());
  EXPECT_EQ(playback.PictureFrame(), Tools::VideoFrameCount(SmallClip(true)) - 1);
  EXPECT_GT(capture.sink->peak, 0.05f) << "the tone was heard";
}

TEST(OggVideoPlayback, NotFinishedWhileSoundIsStillQueued) {
  OggVideoPlayback playback;
  SinkCapture capture;
  // The separate track is twice as long as the picture.
  ASSERT_TRUE(playback.Open(Sources({&SilentClip(), &ToneFile(2.0f)}), capture.Factory(), nullptr));
  ASSERT_NE(capture.sink, nullptr);
  capture.sink->PlayUpTo(1.2);
  playback.Update(kFrame);
  playback.Update(kFrame);
  EXPECT_FALSE(playback.IsFinished()) << "pictures are done, the sound is not";
  int steps = 0;
  while (!playback.IsFinished() && steps++ < 1000) {
    capture.sink->PlayAll();
    playback.Update(kFrame);
  }
  EXPECT_TRUE(playback.IsFinished());
  // The pictures alone last 1 s, so a clock near 2 s shows that the longer track set the end.
  EXPECT_GE(playback.Clock(), 1.9);
}

TEST(OggVideoPlayback, PlaysEverySoundStreamOfEveryFile) {
  OggVideoPlayback playback;
  SinkCapture capture;
  ASSERT_TRUE(playback.Open(Sources({&SoundClip(), &ToneFile(1.0f)}), capture.Factory(), nullptr));
  EXPECT_TRUE(playback.HasVideo());
  EXPECT_EQ(playback.AudioStreamCount(), 2);
}

TEST(OggVideoPlayback, PicturesRunOnAfterAShorterSoundTrack) {
  OggVideoPlayback playback;
  SinkCapture capture;
  ASSERT_TRUE(playback.Open(Sources({&SilentClip(), &ToneFile(0.3f)}), capture.Factory(), nullptr));
  int steps = 0;
  while (!playback.IsFinished() && steps++ < 1000) {
    // After 0.3 s there is no more sound to hear, so the sink alone can no longer carry the clock.
    // It still has to reach 1.0 s for the last picture to have its time.
    capture.sink->PlayAll();
    playback.Update(kFrame);
  }
  EXPECT_TRUE(playback.IsFinished());
  EXPECT_EQ(playback.PictureFrame(), Tools::VideoFrameCount(SmallClip(false)) - 1);
  EXPECT_GE(playback.Clock(), 1.0 - 1e-9);
}

// A track at another rate is converted to the first one's: its second of sound
// stays a second long.
TEST(OggVideoPlayback, SoundAtAnotherRateKeepsItsLength) {
  OggVideoPlayback playback;
  SinkCapture capture;
  // The first file sets the sink's rate, the second its length. One second at 22050 Hz has to
  // become about 48000 frames; queued unconverted it would be only 22050, far outside the 1%
  // allowed.
  ASSERT_TRUE(playback.Open(Sources({&ToneFile(0.25f), &ToneFile(1.0f, 22050)}), capture.Factory(), nullptr));
  ASSERT_EQ(capture.rate, 48000);
  int steps = 0;
  while (!playback.IsFinished() && steps++ < 1000) {
    capture.sink->PlayAll();
    playback.Update(kFrame);
  }
  EXPECT_TRUE(playback.IsFinished());
  EXPECT_NEAR(static_cast<double>(capture.sink->written), 48000.0, 48000.0 * 0.01);
}

TEST(OggVideoPlayback, SoundOnlyFilesPlayWithoutPictures) {
  OggVideoPlayback playback;
  ASSERT_TRUE(playback.Open(Sources({&ToneFile(0.5f)}), {}, nullptr));
  EXPECT_FALSE(playback.HasVideo());
  EXPECT_EQ(playback.Width(), 0);
  // Without a listener the sound still takes its time.
  const int steps = PlayToEnd(playback, 1.0 / 60.0);
  EXPECT_TRUE(playback.IsFinished());
  // Half a second in steps of 1/60 s is about 30 updates. The range leaves room for the encoder's
  // block sizes and for the step that notices the end.
  EXPECT_GE(steps, 25);
  EXPECT_LE(steps, 40);
  EXPECT_FALSE(playback.HasPicture());
}

TEST(OggVideoPlayback, PausedPlaybackDoesNotAdvance) {
  OggVideoPlayback playback;
  ASSERT_TRUE(playback.Open(Sources({&SilentClip()}), {}, nullptr));
  playback.Update(kFrame);
  const double clock = playback.Clock();
  playback.SetPaused(true);
  // False means that no new picture came up, even though these ten steps would otherwise cover ten
  // frames.
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(playback.Update(kFrame));
  EXPECT_DOUBLE_EQ(playback.Clock(), clock);
  playback.SetPaused(false);
  playback.Update(kFrame);
  EXPECT_GT(playback.Clock(), clock);
}

// ---- damaged files ----

struct DamageCase {
  const char* name;
  // A function rather than ready bytes, so the clips are encoded when a case runs and not while
  // the list of tests is being built.
  std::vector<std::uint8_t> (*make)();
  bool opens;
  bool endsEarly;  // its streams stop before their last packet
};

std::vector<std::uint8_t> SoundClipCopy() { return SoundClip(); }
std::vector<std::uint8_t> Empty() { return {}; }
std::vector<std::uint8_t> Garbage() {
  std::vector<std::uint8_t> bytes(5000);
  // The same bytes on each run: 13, 252, 235 and so on. Neighbouring bytes always differ, so the
  // double g of Ogg's page mark "OggS" cannot turn up by chance.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7919 + 13);
  return bytes;
}
std::vector<std::uint8_t> FirstPageOnly() {
  std::vector<std::uint8_t> bytes = SoundClip();
  // Theora and Vorbis each need three header packets before anything can be decoded, and 120 bytes
  // do not hold them.
  bytes.resize(120);
  return bytes;
}
std::vector<std::uint8_t> CutInTheMiddle() {
  std::vector<std::uint8_t> bytes = SoundClip();
  // The headers at the front survive, so the file opens, but the page that marks the end of each
  // stream is lost.
  bytes.resize(bytes.size() / 2);
  return bytes;
}
std::vector<std::uint8_t> FlippedData() {
  std::vector<std::uint8_t> bytes = SoundClip();
  // Starting a third of the way in spares the headers. XOR with a value other than zero changes
  // each byte it touches, and Ogg's page checksums then expose the damaged pages.
  for (std::size_t i = bytes.size() / 3; i < bytes.size(); i += 97) bytes[i] ^= 0x5A;
  return bytes;
}
std::vector<std::uint8_t> GarbageBetweenPages() {
  std::vector<std::uint8_t> bytes = SilentClip();
  std::vector<std::uint8_t> junk = Garbage();
  // The cut ignores page borders, so a page may be torn apart. The reader has to find the next
  // page mark after the junk, and because the real end of the stream is still there, this case
  // does not count as ended early.
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2), junk.begin(), junk.begin() + 700);
  return bytes;
}
std::vector<std::uint8_t> OnlyUnknownStream() {
  // An Ogg page whose stream is neither Theora nor Vorbis.
  std::vector<std::uint8_t> bytes = SilentClip();
  std::size_t at = 0;
  while ((at = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()).find("theora", at)) !=
         std::string_view::npos) {
    // Changing one letter keeps the length, so page sizes still add up. Each pass searches the
    // changed bytes again from the next position until no match is left.
    bytes[at] = 'x';
    ++at;
  }
  return bytes;
}

class DamagedFile : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedFile, FailsOrPlaysToAnEndWithoutACrash) {
  // Declared before the playback and so destroyed after it, which keeps the pointer given to
  // OpenMemorySource good for the whole run.
  const std::vector<std::uint8_t> bytes = GetParam().make();
  OggVideoPlayback playback;
  SinkCapture capture;
  std::string error;
  std::vector<std::unique_ptr<Platform::ByteSource>> sources;
  sources.push_back(Platform::OpenMemorySource(bytes.data(), bytes.size()));
  const bool opened = playback.Open(std::move(sources), capture.Factory(), &error);
  ASSERT_EQ(opened, GetParam().opens) << error;
  if (!opened) {
    EXPECT_FALSE(error.empty());
    return;
  }
  int steps = 0;
  std::vector<std::size_t> endedEarly;
  while (!playback.IsFinished() && steps++ < 2000) {
    // The sink stays null for a clip without sound, as in the case built from SilentClip; the
    // clock then runs on the steps alone.
    if (capture.sink != nullptr) capture.sink->PlayAll();
    playback.Update(kFrame);
    // Collected after each step because taking the list also empties it. A source told twice would
    // appear twice here and fail the comparison below.
    for (std::size_t source : playback.TakeSourcesEndedEarly()) endedEarly.push_back(source);
  }
  EXPECT_TRUE(playback.IsFinished());
  // Told once, however many of its streams ran out.
  EXPECT_EQ(endedEarly, GetParam().endsEarly ? std::vector<std::size_t>{0} : std::vector<std::size_t>{});
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFile,
                         ::testing::Values(DamageCase{"Intact", &SoundClipCopy, true, false},
                                           DamageCase{"Empty", &Empty, false, false},
                                           DamageCase{"Garbage", &Garbage, false, false},
                                           DamageCase{"FirstPageOnly", &FirstPageOnly, false, false},
                                           DamageCase{"OnlyUnknownStream", &OnlyUnknownStream, false, false},
                                           DamageCase{"CutInTheMiddle", &CutInTheMiddle, true, true},
                                           DamageCase{"FlippedData", &FlippedData, true, true},
                                           DamageCase{"GarbageBetweenPages", &GarbageBetweenPages, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The failure names the file that is wrong: here the track, not the video.
TEST(OggVideoPlayback, OneUnplayableFileFailsTheWholeAndIsNamed) {
  const std::vector<std::uint8_t> junk = Garbage();
  OggVideoPlayback playback;
  std::string error;
  // No source has this index, so the 1 checked below must have been written by Open.
  std::size_t failed = 99;
  EXPECT_FALSE(playback.Open(Sources({&SilentClip(), &junk}), {}, &error, &failed));
  EXPECT_EQ(error, "no complete Theora or Vorbis stream");
  EXPECT_EQ(failed, 1u);
}

// A track cut short is named as well; the video file beside it is not.
TEST(OggVideoPlayback, ATrackCutShortIsTheSourceThatEndedEarly) {
  // Its last page, which ends the stream, is gone.
  std::vector<std::uint8_t> track = ToneFile(4.0f);
  // This is a copy, so the cached tone stays whole for other tests. At four seconds the track also
  // outlasts the one-second video.
  track.resize(track.size() - 100);
  OggVideoPlayback playback;
  SinkCapture capture;
  ASSERT_TRUE(playback.Open(Sources({&SilentClip(), &track}), capture.Factory(), nullptr));
  std::vector<std::size_t> endedEarly;
  for (int steps = 0; !playback.IsFinished() && steps < 2000; ++steps) {
    capture.sink->PlayAll();
    playback.Update(kFrame);
    for (std::size_t source : playback.TakeSourcesEndedEarly()) endedEarly.push_back(source);
  }
  EXPECT_TRUE(playback.IsFinished());
  EXPECT_EQ(endedEarly, std::vector<std::size_t>{1});
}

TEST(OggVideoPlayback, MissingFileSourceIsNull) {
  std::string error;
  EXPECT_EQ(Platform::OpenFileSource("/nonexistent/velora/cs1.ogv", &error), nullptr);
  EXPECT_EQ(error, "not found");
  EXPECT_EQ(Platform::OpenFileSource("/", &error), nullptr) << "a folder is no file";
  EXPECT_EQ(error, "a folder, not a regular file");
  // A FIFO answers at once instead of waiting for a writer.
  const std::string fifo = ::testing::TempDir() + "/velora-video-fifo.ogv";
  ::unlink(fifo.c_str());
  // Opening a FIFO for reading normally blocks until something opens it for writing. The unlink
  // before this clears a leftover of an aborted run, which would make mkfifo fail.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(Platform::OpenFileSource(fifo.c_str(), &error), nullptr);
  EXPECT_EQ(error, "a FIFO, not a regular file");
  ::unlink(fifo.c_str());
  OggVideoPlayback playback;
  std::vector<std::unique_ptr<Platform::ByteSource>> sources;
  // OpenFileSource answers null on failure, and Open has to turn that down rather than use it.
  sources.push_back(nullptr);
  EXPECT_FALSE(playback.Open(std::move(sources), {}, &error));
}

// ---- conversion while decoding ----

// A picture buffer with a wider pitch than its rows; counts its locks.
class BufferTarget final : public Platform::PictureTarget {
 public:
  // The converter writes 0xFF as alpha and this value has 0x12 there, so no converted pixel can be
  // mistaken for an untouched one.
  static constexpr std::uint32_t kUntouched = 0x12345678u;
  BufferTarget(int width, int height, bool refuse = false)
      : pitchWords(width + 5), pixels(std::size_t(pitchWords) * height, kUntouched), m_refuse(refuse) {}
  // A refused lock is counted but does not set m_locked, so an Unlock after a null answer is
  // reported as an error.
  void* Lock(int& pitch) override {
    EXPECT_FALSE(m_locked) << "locked twice";
    ++locks;
    if (m_refuse) return nullptr;
    m_locked = true;
    pitch = pitchWords * 4;
    return pixels.data();
  }
  void Unlock() override {
    EXPECT_TRUE(m_locked) << "unlocked without a lock";
    m_locked = false;
  }
  bool Locked() const { return m_locked; }

  // Must stay declared before pixels: members are initialised in this order, and the size of
  // pixels is computed from it.
  int pitchWords;
  std::vector<std::uint32_t> pixels;
  int locks = 0;

 private:
  bool m_refuse;
  bool m_locked = false;
};

struct TargetCase {
  const char* name;
  // 90 by 70 is coded as 96 by 80, which leaves 6 columns and 10 rows that must not reach the
  // target.
  int width, height;  // not multiples of 16: the frame has rows outside the picture
  int framesPerStep;  // more than one: pictures in between are skipped
  bool bottomUp;
};

class ConvertWhileDecoding : public ::testing::TestWithParam<TargetCase> {};

// Each new picture lands in the target exactly as a conversion after decoding
// would write it, with one lock, and nothing outside its rows is written.
TEST_P(ConvertWhileDecoding, MatchesTheWholePicture) {
  const TargetCase& c = GetParam();
  Tools::VideoClip clip = SmallClip(false, 0.6f);
  clip.width = c.width;
  clip.height = c.height;
  const std::vector<std::uint8_t> bytes = Tools::EncodeOggTheora(clip);
  OggVideoPlayback playback;
  ASSERT_TRUE(playback.Open(Sources({&bytes}), {}, nullptr));
  BufferTarget target(c.width, c.height);
  // Starts with the same fill as the target, so comparing the complete buffers also covers the
  // five padding words of each row.
  std::vector<std::uint32_t> whole(target.pixels.size(), BufferTarget::kUntouched);
  int pictures = 0;
  while (!playback.IsFinished()) {
    const int locksBefore = target.locks;
    const bool fresh = playback.Update(c.framesPerStep * kFrame, &target, c.bottomUp);
    ASSERT_FALSE(target.Locked());
    // A new picture costs exactly one lock and a step without one costs none, so the target is
    // never opened for nothing.
    ASSERT_EQ(target.locks - locksBefore, fresh ? 1 : 0) << "frame " << playback.PictureFrame();
    if (!fresh) continue;
    ++pictures;
    playback.ConvertPicture(whole.data(), target.pitchWords * 4, c.bottomUp);
    ASSERT_EQ(target.pixels, whole) << "frame " << playback.PictureFrame();
  }
  // Makes sure the comparison really ran: even in steps of three frames, a clip of 0.6 s shows
  // more than two pictures.
  EXPECT_GT(pictures, 2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ConvertWhileDecoding,
                         ::testing::Values(TargetCase{"EveryFrame", kWidth, kHeight, 1, true},
                                           TargetCase{"OddSizeTopDown", 90, 70, 1, false},
                                           TargetCase{"OddSizeBottomUp", 90, 70, 1, true},
                                           TargetCase{"SkippedFrames", 90, 70, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ConvertWhileDecoding, RefusedLockStillDecodes) {
  OggVideoPlayback playback;
  ASSERT_TRUE(playback.Open(Sources({&SilentClip()}), {}, nullptr));
  BufferTarget target(kWidth, kHeight, true);
  // The lock is refused, yet the answer is still true: decoding and timing must not depend on the
  // target.
  EXPECT_TRUE(playback.Update(kFrame, &target, true));
  EXPECT_TRUE(playback.HasPicture());
  EXPECT_GE(target.locks, 1);
  EXPECT_TRUE(std::all_of(target.pixels.begin(), target.pixels.end(),
                          [](std::uint32_t p) { return p == BufferTarget::kUntouched; }));
}

// ---- colour conversion ----

struct ConversionCase {
  const char* name;
  ChromaLayout layout;
  int x;  // picture offset in the planes
};

class Conversion : public ::testing::TestWithParam<ConversionCase> {};

// Planes of 6x4 luma pixels; each chroma sample has its own value, so a wrong
// subsampling index shows up as a wrong colour.
TEST_P(Conversion, PicksTheChromaSampleOfEachPixel) {
  const ConversionCase& c = GetParam();
  constexpr int kPlaneW = 6, kPlaneH = 4;
  // For the 6 by 4 luma plane this gives chroma planes of 3 by 2 in 4:2:0, 3 by 4 in 4:2:2 and 6
  // by 4 in 4:4:4.
  const int cw = c.layout == ChromaLayout::k444 ? kPlaneW : kPlaneW / 2;
  const int ch = c.layout == ChromaLayout::k420 ? kPlaneH / 2 : kPlaneH;
  std::vector<std::uint8_t> luma(kPlaneW * kPlaneH, 126);
  std::vector<std::uint8_t> cb(cw * ch), cr(cw * ch, 128);
  // The largest value is 100 + 5 * 23 = 215, so nothing wraps. One sample to the side moves blue
  // by about 10, far more than the tolerance of 1, as long as it is not clamped.
  for (int i = 0; i < cw * ch; ++i) cb[i] = static_cast<std::uint8_t>(100 + 5 * i);
  const int width = kPlaneW - c.x;  // odd for an offset of 1
  const Platform::YCbCrPlanes planes{luma.data(), cb.data(), cr.data(), kPlaneW, cw, cw, width, kPlaneH, c.x, 0, c.layout};
  std::vector<std::uint32_t> out(width * kPlaneH);
  Platform::ConvertYCbCr(planes, out.data(), width * 4, false);
  const int xShift = c.layout == ChromaLayout::k444 ? 0 : 1;
  const int yShift = c.layout == ChromaLayout::k420 ? 1 : 0;
  for (int y = 0; y < kPlaneH; ++y) {
    for (int x = 0; x < width; ++x) {
      // The offset is added before halving. With 4:2:0 and offset 1, the pixel at x 1, y 2 uses
      // sample 1 * 3 + 1 = 4, which is 120 and gives a blue of 112. Halving x first would pick
      // sample 3.
      const int sample = cb[(y >> yShift) * cw + ((x + c.x) >> xShift)];
      // Blue follows Cb alone here: 1.164 * 110 + 2.018 * (Cb - 128).
      const int blue = std::clamp(static_cast<int>(std::lround(1.164 * 110 + 2.018 * (sample - 128))), 0, 255);
      EXPECT_NEAR(static_cast<int>(out[y * width + x] & 0xFF), blue, 1) << x << "," << y;
      EXPECT_EQ(out[y * width + x] >> 24, 0xFFu);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, Conversion,
                         ::testing::Values(ConversionCase{"Yuv420", ChromaLayout::k420, 0},
                                           ConversionCase{"Yuv422", ChromaLayout::k422, 0},
                                           ConversionCase{"Yuv444", ChromaLayout::k444, 0},
                                           ConversionCase{"Yuv420OddOffset", ChromaLayout::k420, 1},
                                           ConversionCase{"Yuv422OddOffset", ChromaLayout::k422, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The row loops work in groups of pixels with the rest one by one: every width,
// layout, offset and row order must give exactly the plain integer formula, over
// the whole byte range (both clamps). Negative strides are how decoded planes come.
struct ExactCase {
  const char* name;
  ChromaLayout layout;
  int width;
  int x, y0;  // picture offset in the planes
  bool negativeStride;
  bool bottomUp;
};

std::uint32_t ReferencePixel(int y, int cb, int cr) {
  // The factors are the decimal ones used above times 256, and 128 rounds the later shift by 8. Y
  // 235 gives 65390 >> 8 = 255; Y 0 gives -4640 >> 8 = -19, which the clamp lifts to 0.
  const int luma = 298 * (y - 16) + 128;
  const int r = std::clamp((luma + 409 * (cr - 128)) >> 8, 0, 255);
  const int g = std::clamp((luma - 100 * (cb - 128) - 208 * (cr - 128)) >> 8, 0, 255);
  const int b = std::clamp((luma + 516 * (cb - 128)) >> 8, 0, 255);
  return 0xFF000000u | static_cast<std::uint32_t>(r << 16 | g << 8 | b);
}

// One plane of random bytes; data and stride as the converter is handed them.
struct Plane {
  std::vector<std::uint8_t> bytes;
  const std::uint8_t* data;
  int stride;
  Plane(int width, int height, bool negativeStride, std::mt19937& random) : bytes(std::size_t(width) * height) {
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    // With a negative stride the top row is stored last. For width 4 and height 3, data points at
    // byte 8 and the stride is -4, so row 2 starts at byte 0.
    data = negativeStride ? bytes.data() + std::size_t(width) * (height - 1) : bytes.data();
    stride = negativeStride ? -width : width;
  }
  // The signed cast matters: y * stride is negative for planes stored bottom row first.
  int At(int x, int y) const { return data[static_cast<std::ptrdiff_t>(y) * stride + x]; }
};

class ExactConversion : public ::testing::TestWithParam<ExactCase> {};

TEST_P(ExactConversion, MatchesTheIntegerFormula) {
  const ExactCase& c = GetParam();
  const int xShift = c.layout == ChromaLayout::k444 ? 0 : 1;
  const int yShift = c.layout == ChromaLayout::k420 ? 1 : 0;
  const int height = 5;
  // One spare column and row beyond the picture hold random bytes too, so reading too far gives a
  // wrong colour. Width 37 at offset 1 makes luma 39 by 6 and, in 4:2:0, chroma 20 by 3, halves
  // rounded up.
  const int planeW = c.x + c.width + 1, planeH = c.y0 + height + 1;
  const int cw = (planeW + xShift) >> xShift, ch = (planeH + yShift) >> yShift;
  // A fixed seed for each width and offset, so a failing case fails the same way again. The three
  // planes draw from one generator, so their order is part of the data.
  std::mt19937 random(static_cast<unsigned>(c.width * 31 + c.x));
  const Plane luma(planeW, planeH, c.negativeStride, random);
  const Plane cb(cw, ch, c.negativeStride, random);
  const Plane cr(cw, ch, c.negativeStride, random);
  const Platform::YCbCrPlanes planes{luma.data, cb.data,  cr.data, luma.stride, cb.stride, cr.stride,
                                     c.width,   height,   c.x,     c.y0,        c.layout};
  // A wider pitch than the row: nothing may be written past a row's pixels.
  const int pitchWords = c.width + 3;
  constexpr std::uint32_t kUntouched = 0x12345678u;
  std::vector<std::uint32_t> out(std::size_t(pitchWords) * height, kUntouched);
  Platform::ConvertYCbCr(planes, out.data(), pitchWords * 4, c.bottomUp);
  for (int row = 0; row < height; ++row) {
    const int ly = c.y0 + row;
    const int outRow = c.bottomUp ? height - 1 - row : row;
    for (int i = 0; i < c.width; ++i) {
      const int lx = c.x + i;
      // Chroma is looked up by position in the plane, not in the picture. At offset 1 the first
      // pixel has lx 1 and shares sample 0 with a column outside the picture.
      const std::uint32_t expected =
          ReferencePixel(luma.At(lx, ly), cb.At(lx >> xShift, ly >> yShift), cr.At(lx >> xShift, ly >> yShift));
      ASSERT_EQ(out[std::size_t(outRow) * pitchWords + i], expected) << "pixel " << i << ", row " << row;
    }
    for (int i = c.width; i < pitchWords; ++i) ASSERT_EQ(out[std::size_t(outRow) * pitchWords + i], kUntouched);
  }
}

// Widths 15, 16 and 17 lie on both sides of a group of sixteen: only single pixels, exactly one
// group, and one group with one pixel over. Width 854 is 53 groups and 6 pixels.
INSTANTIATE_TEST_SUITE_P(
    WidthsAndLayouts, ExactConversion,
    ::testing::Values(ExactCase{"Yuv420Width1", ChromaLayout::k420, 1, 0, 0, false, false},
                      ExactCase{"Yuv420Width15", ChromaLayout::k420, 15, 0, 0, false, false},
                      ExactCase{"Yuv420Width16", ChromaLayout::k420, 16, 0, 0, false, false},
                      ExactCase{"Yuv420Width17", ChromaLayout::k420, 17, 0, 0, false, true},
                      ExactCase{"Yuv420Width854", ChromaLayout::k420, 854, 0, 0, true, true},
                      ExactCase{"Yuv420EvenOffsetOddRow", ChromaLayout::k420, 37, 2, 1, true, false},
                      ExactCase{"Yuv420OddOffset", ChromaLayout::k420, 37, 1, 0, false, false},
                      ExactCase{"Yuv422Width33", ChromaLayout::k422, 33, 0, 0, true, true},
                      ExactCase{"Yuv422OddOffset", ChromaLayout::k422, 40, 3, 1, false, true},
                      ExactCase{"Yuv444Width31", ChromaLayout::k444, 31, 0, 0, false, false},
                      ExactCase{"Yuv444OddOffset", ChromaLayout::k444, 48, 1, 1, true, true},
                      ExactCase{"Yuv444Width256", ChromaLayout::k444, 256, 0, 0, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Every Cb and Cr pair, each with many luma values, through the sixteen-pixel rows:
// saturation at the extremes is where a faster path would part from the formula.
struct ChromaSweepCase {
  const char* name;
  ChromaLayout layout;
};

class ChromaSweep : public ::testing::TestWithParam<ChromaSweepCase> {};

TEST_P(ChromaSweep, EveryChromaPairMatchesTheIntegerFormula) {
  constexpr int kValues = 256;
  const ChromaLayout layout = GetParam().layout;
  const int xShift = layout == ChromaLayout::k444 ? 0 : 1;
  const int yShift = layout == ChromaLayout::k420 ? 1 : 0;
  // Sized so that each chroma plane is exactly 256 by 256: luma is 512 by 512 in 4:2:0, 512 by 256
  // in 4:2:2 and 256 by 256 in 4:4:4.
  const int width = kValues << xShift, height = kValues << yShift;
  std::vector<std::uint8_t> luma(std::size_t(width) * height), cb(std::size_t(kValues) * kValues),
      cr(std::size_t(kValues) * kValues);
  for (int y = 0; y < height; ++y) {
    // The factors make neighbouring luma values differ: the four pixels sharing one 4:2:0 sample
    // are 0, 37, 101 and 138 above the first, modulo 256.
    for (int x = 0; x < width; ++x) luma[std::size_t(y) * width + x] = static_cast<std::uint8_t>(x * 37 + y * 101);
  }
  for (int y = 0; y < kValues; ++y) {
    for (int x = 0; x < kValues; ++x) {
      // A sample's column is its Cb and its row is its Cr, so each pair occurs once, and the check
      // below can pass the shifted coordinates straight in as the chroma values.
      cb[std::size_t(y) * kValues + x] = static_cast<std::uint8_t>(x);
      cr[std::size_t(y) * kValues + x] = static_cast<std::uint8_t>(y);
    }
  }
  const Platform::YCbCrPlanes planes{luma.data(), cb.data(), cr.data(), width, kValues, kValues,
                                     width,       height,    0,         0,     layout};
  std::vector<std::uint32_t> out(std::size_t(width) * height);
  Platform::ConvertYCbCr(planes, out.data(), width * 4, false);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t expected =
          ReferencePixel(luma[std::size_t(y) * width + x], x >> xShift, y >> yShift);
      ASSERT_EQ(out[std::size_t(y) * width + x], expected) << "pixel " << x << ", row " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ChromaSweep,
                         ::testing::Values(ChromaSweepCase{"Yuv420", ChromaLayout::k420},
                                           ChromaSweepCase{"Yuv422", ChromaLayout::k422},
                                           ChromaSweepCase{"Yuv444", ChromaLayout::k444}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Conversion, VideoRangeEndsAndPrimaries) {
  struct Sample {
    std::uint8_t y, cb, cr;
    std::uint32_t argb;
  };
  const Sample samples[] = {
      {16, 128, 128, 0xFF000000u},   // black
      {235, 128, 128, 0xFFFFFFFFu},  // white
      {0, 128, 128, 0xFF000000u},    // below black clamps
      {255, 128, 128, 0xFFFFFFFFu},  // above white clamps
  };
  for (const Sample& s : samples) {
    // A picture of one pixel, so each plane is a single byte with a stride of 1 and the output
    // pitch is 4 bytes.
    const Platform::YCbCrPlanes planes{&s.y, &s.cb, &s.cr, 1, 1, 1, 1, 1, 0, 0, ChromaLayout::k444};
    std::uint32_t out = 0;
    Platform::ConvertYCbCr(planes, &out, 4, false);
    EXPECT_EQ(out, s.argb) << int(s.y);
  }
  // Red of BT.601 video range: Y 81, Cb 90, Cr 240.
  const std::uint8_t y = 81, cb = 90, cr = 240;
  const Platform::YCbCrPlanes red{&y, &cb, &cr, 1, 1, 1, 1, 1, 0, 0, ChromaLayout::k444};
  std::uint32_t out = 0;
  Platform::ConvertYCbCr(red, &out, 4, false);
  EXPECT_NEAR(static_cast<int>((out >> 16) & 0xFF), 255, 2);
  EXPECT_NEAR(static_cast<int>((out >> 8) & 0xFF), 0, 2);
  EXPECT_NEAR(static_cast<int>(out & 0xFF), 0, 2);
}

}  // namespace
