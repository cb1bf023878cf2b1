/*
 * Tests how the pool hands out its nodes and how Sound::Update() moves them through fades, pauses,
 * stops and recycling, then how the whole layer starts, stops and reads its settings. A request
 * takes a finished node if there is one, otherwise the first node of the lowest priority, and only
 * if its own priority is higher. Stop and pause wait until a running fade has ended, so the tests
 * count frames exactly. The layer tests at the end need no fixture and call Init and Shutdown
 * themselves.
 */
#include "runtime/sound/sound_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"
#include "runtime/sound/sound.h"
#include "sound_fixture.h"
#include "support/temp_folder.h"

namespace {

using Platform::SampleStatus;
using Sound::Handle;
using SoundTest::SoundLayer;

// Nothing is started in SetUp(), because the size of the pool is part of what is tested; a test
// calls StartLayer() or FillPool() first.
class SoundPoolTest : public SoundLayer {
 protected:
  // Fills the pool with endless sounds of the given priorities, one per node.
  void FillPool(const std::vector<std::uint32_t>& priorities) {
    StartLayer(static_cast<int>(priorities.size()));
    ASSERT_EQ(Sound::getPool()->NodesCount(), priorities.size());
    // Finished nodes are taken from the top, so the fill runs from the last node down.
    m_handles.resize(priorities.size());
    // The index is unsigned, so it is tested before it is lowered: for four nodes the loop runs 3,
    // 2, 1, 0 and ends without wrapping.
    for (std::size_t i = priorities.size(); i-- > 0;) {
      // The names must differ, since the same name would be refused as already started in this
      // frame.
      m_handles[i] = std::make_unique<Handle>(File("fill" + std::to_string(i) + ".ogg"));
      ASSERT_EQ(m_handles[i]->Play(priorities[i], 0), Sound::kPlay_Started);
      ASSERT_EQ(m_handles[i]->GetNode(), &Node(static_cast<std::uint32_t>(i)));
      // A loop count of 0 repeats without end, so no node finishes by itself and frees a place in
      // the middle of a test.
      m_handles[i]->SetLoopCount(0);
    }
    Frame();
  }
  // The handle at index i owns node i after FillPool(), which lets a test name a node's former
  // owner by the node's index.
  std::vector<std::unique_ptr<Handle>> m_handles;
};

TEST_F(SoundPoolTest, TakesUpTo128SamplesAndStopsAtTheMixersLimit) {
  // The request for 200 voices is cut to the pool's limit of 128. The second start asks for 5, and
  // the pool then has just 5 nodes.
  StartLayer(200);
  EXPECT_EQ(Sound::getPool()->NodesCount(), Sound::SoundPool::kMaxNodes);
  EXPECT_EQ(Sound::getMixer()->AllocatedSamples(), 128);
  Sound::Shutdown();
  StartLayer(5);
  EXPECT_EQ(Sound::getPool()->NodesCount(), 5u);
}

TEST(SoundPoolDeath, NoSampleAtAllIsFatal) {
  // A mixer without voices cannot give even node 0 a sample, and a pool needs at least one.
  Platform::Mixer mixer(0);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(Sound::SoundPool pool(mixer), "Assert\\( m_nodes\\[0\\]\\.m_pSample \\)");
}

// One request against a full pool. The list gives the priority playing on each node, from node 0
// up, and its length sets the size of the pool.
struct StealCase {
  const char* name;
  std::vector<std::uint32_t> playing;
  std::uint32_t request;
  int expectedNode;  // -1: none
};

class SoundPoolSteal : public SoundPoolTest, public testing::WithParamInterface<StealCase> {};

TEST_P(SoundPoolSteal, HigherPriorityTakesTheFirstLowestNode) {
  const StealCase& c = GetParam();
  FillPool(c.playing);
  Handle request(File("request.ogg"));
  const int answer = request.Play(c.request, 0);
  if (c.expectedNode < 0) {
    EXPECT_EQ(answer, Sound::kPlay_NoFreeNode);
    EXPECT_EQ(request.GetNode(), nullptr);
    EXPECT_EQ(request.SetVolume(0.5f), Sound::kCheck_NeverStarted);
    // A refused request must leave all the running sounds as they were.
    for (auto& h : m_handles) EXPECT_TRUE(h->IsPlaying());
    return;
  }
  ASSERT_EQ(answer, Sound::kPlay_Started);
  EXPECT_EQ(request.GetNode(), &Node(static_cast<std::uint32_t>(c.expectedNode)));
  EXPECT_EQ(request.GetNode()->m_priority, c.request);
  Handle& robbed = *m_handles[static_cast<std::size_t>(c.expectedNode)];
  // Taking the node gave it a new serial, so the former owner's calls are turned away, and it sees
  // its sound as done.
  EXPECT_EQ(robbed.SetVolume(0.1f), Sound::kCheck_TakenOver);
  EXPECT_EQ(robbed.Stop(0), Sound::kCheck_TakenOver);
  EXPECT_TRUE(robbed.IsDone());
  EXPECT_FALSE(robbed.IsPlaying());
  EXPECT_EQ(robbed.GetLengthMs(), 0);
  Frame();
  EXPECT_TRUE(request.IsPlaying());  // the robbed handle's Stop did not reach the node
}

// With 10, 5, 7, 5 playing, the lowest priority is 5, on nodes 1 and 3. A request of 6 beats it
// and takes node 1, the first; a request of 4 gets nothing. An equal priority is not enough
// either: 10 against four tens is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoundPoolSteal,
    testing::Values(StealCase{"EqualPriorityGetsNothing", {10, 10, 10, 10}, 10, -1},
                    StealCase{"OneHigherTakesFirstNode", {10, 10, 10, 10}, 11, 0},
                    StealCase{"FirstOfTheLowest", {10, 5, 7, 5}, 6, 1},
                    StealCase{"LowerThanAllGetsNothing", {10, 5, 7, 5}, 4, -1},
                    StealCase{"ComparedUnsigned", {0xFFFFFFFFu, 0x80000000u}, 0xFFFFFFFFu, 1}),
    [](const testing::TestParamInfo<StealCase>& info) { return std::string(info.param.name); });

TEST_F(SoundPoolTest, FinishedNodeIsPreferredAndTheHighestIndexWins) {
  FillPool({1, 1, 1, 1});
  // Nodes 0 and 2 finish (their sample is stopped and handed back) while 1 and 3 play on.
  Sound::getMixer()->ReleaseSample(Node(0).m_pSample);
  // The node must hold a sample again. A newly allocated one is not playing, which makes the node
  // look finished.
  Node(0).m_pSample = Sound::getMixer()->AllocateSample();
  Sound::getMixer()->ReleaseSample(Node(2).m_pSample);
  Node(2).m_pSample = Sound::getMixer()->AllocateSample();
  // Priority 100 would beat every node here, yet no playing sound is taken while a finished node
  // is left. Of nodes 0 and 2 the search returns 2, the higher index.
  EXPECT_EQ(Sound::getPool()->FindFreeNode(100), &Node(2));
  EXPECT_EQ(Status(1), SampleStatus::kPlaying);
  EXPECT_EQ(Status(3), SampleStatus::kPlaying);
}

TEST_F(SoundPoolTest, FinishedSoundRecyclesWithoutAnyFlag) {
  StartLayer(2);
  Handle shortSound(File("short.ogg", 0.25f));
  ASSERT_EQ(shortSound.Play(1, 0), Sound::kPlay_Started);
  Sound::SoundPoolNode* node = shortSound.GetNode();
  EXPECT_EQ(node->m_flags, 0);
  int frames = 0;
  // The limit of 60 frames keeps the test from hanging if the node is never recycled.
  while (node->m_file && frames < 60) {
    Frame();
    ++frames;
  }
  // 0.25 s is 15 frames; the end shows when the mixer next asks for a block.
  EXPECT_EQ(frames, 16);
  EXPECT_EQ(node->m_playing, 0);
  EXPECT_TRUE(shortSound.IsDone());
}

TEST_F(SoundPoolTest, NodeNeverStartedIsNotRecycled) {
  StartLayer(1);
  // An idle sample alone must not be read as a sound that has ended, or the file would be dropped
  // before it was ever played.
  Node(0).m_file = File("held.ogg");  // holds a file but was never started
  Frame();
  EXPECT_TRUE(Node(0).m_file);
}

TEST_F(SoundPoolTest, StopAllWithFadeTakesTenFramesThenOneToNoticeThenStops) {
  FillPool({1, 1});
  Sound::StopAll(10);
  for (int frame = 1; frame <= 10; ++frame) {
    Frame();
    EXPECT_NEAR(SampleVolume(0), 1.0f - 0.1f * frame, 1e-6f) << frame;
  }
  EXPECT_EQ(SampleVolume(0), 0.0f);
  // The volume is already 0, but both flags are still set: the stop waits for the fade flag, which
  // goes only when the next update sees the silence.
  EXPECT_EQ(Node(0).m_flags, Sound::kNodeFlag_FadeOut | Sound::kNodeFlag_Stop);
  Frame();  // sees 0
  EXPECT_EQ(Node(0).m_flags, Sound::kNodeFlag_Stop);
  EXPECT_TRUE(Node(0).m_file);
  Frame();  // stops and recycles
  EXPECT_FALSE(Node(0).m_file);
  EXPECT_FALSE(Node(1).m_file);
  EXPECT_EQ(Status(0), SampleStatus::kDone);
  EXPECT_EQ(Node(0).m_flags, 0);
}

TEST_F(SoundPoolTest, PauseAndResumeAtOnceLeaveTheVolume) {
  FillPool({1});
  m_handles[0]->SetVolume(0.7f);
  Sound::PauseAll(0);
  Frame();
  EXPECT_EQ(Status(0), SampleStatus::kStopped);
  // The position is read after the update that paused the sample, so a second frame must leave it
  // unchanged.
  const std::int64_t at = Sound::getMixer()->PlayedFrames(Node(0).m_pSample);
  Frame();
  EXPECT_EQ(Sound::getMixer()->PlayedFrames(Node(0).m_pSample), at);
  EXPECT_FALSE(m_handles[0]->IsDone());  // paused is neither done nor playing
  EXPECT_FALSE(m_handles[0]->IsPlaying());
  Sound::ResumeAll(0);
  Frame();
  EXPECT_EQ(Status(0), SampleStatus::kPlaying);
  EXPECT_FLOAT_EQ(SampleVolume(0), 0.7f);
}

TEST_F(SoundPoolTest, PauseWithFadeThenPlainResumeStaysSilent) {
  FillPool({1});
  Sound::PauseAll(4);
  for (int i = 0; i < 6; ++i) Frame();  // 4 steps, one to see 0, one to pause
  EXPECT_EQ(Status(0), SampleStatus::kStopped);
  // The fade left the sample at volume 0. A resume without a fade only starts it again and does
  // not bring the volume back.
  Sound::ResumeAll(0);
  Frame();
  EXPECT_EQ(Status(0), SampleStatus::kPlaying);
  EXPECT_EQ(SampleVolume(0), 0.0f);
}

TEST_F(SoundPoolTest, ResumeWithFadeResumesAtOnceThenRises) {
  FillPool({1});
  Sound::PauseAll(0);
  Frame();
  m_handles[0]->SetVolume(1.0f);
  // This goes past the node straight to the mixer: the node's volume stays 1.0 as the target,
  // while the sample is at 0, as after a fade out.
  Sound::getMixer()->SetVolumePan(Node(0).m_pSample, 0.0f, 0.5f);
  Sound::ResumeAll(4);
  // The first update only restarts the sample. The rise begins with the next one, in four steps of
  // 0.25.
  Frame();
  EXPECT_EQ(Status(0), SampleStatus::kPlaying);
  EXPECT_EQ(SampleVolume(0), 0.0f);
  for (int i = 1; i <= 4; ++i) {
    Frame();
    EXPECT_FLOAT_EQ(SampleVolume(0), 0.25f * i);
  }
  Frame();
  EXPECT_EQ(Node(0).m_flags, 0);
}

TEST_F(SoundPoolTest, StopDuringAFadeInDoesNotRiseAgain) {
  FillPool({1});
  ASSERT_EQ(m_handles[0]->FadeIn(30), Sound::kCheck_Done);
  Frame();
  Frame();
  // After two of 30 steps the sound is still quiet. The stop has to replace the rise, because a
  // fade-in left running would lift the volume against it.
  ASSERT_EQ(m_handles[0]->Stop(2), Sound::kCheck_Done);
  float last = SampleVolume(0);
  // Two fade steps, one update to see zero and one to stop make four frames, so five are enough.
  for (int i = 0; i < 5 && Node(0).m_file; ++i) {
    Frame();
    if (Node(0).m_file) {
      EXPECT_LE(SampleVolume(0), last);
      last = SampleVolume(0);
    }
  }
  EXPECT_FALSE(Node(0).m_file);
}

TEST_F(SoundPoolTest, FadeWithoutAStepEndsAtOnceSoALaterStopLands) {
  FillPool({1});
  // A resume with fade on a node that never faded has no step to rise by.
  Sound::getMixer()->SetVolumePan(Node(0).m_pSample, 0.3f, 0.5f);
  ASSERT_EQ(m_handles[0]->Resume(1), Sound::kCheck_Done);
  ASSERT_EQ(Node(0).m_fadeStep, 0.0f);
  Frame();  // the resume
  Frame();  // the fade: straight to the node volume
  EXPECT_EQ(SampleVolume(0), 1.0f);
  // The fade flag must be gone before Stop(0), since a fade that never ended would hold the stop
  // back for good. The volume jumped from 0.3 to 1.0 instead of rising by a step of zero.
  Frame();
  EXPECT_EQ(Node(0).m_flags, 0);
  m_handles[0]->Stop(0);
  Frame();
  EXPECT_FALSE(Node(0).m_file);
}

TEST_F(SoundPoolTest, AllSoundsOperationsSkipNodesWithoutFile) {
  StartLayer(3);
  // None of the three nodes has a file, so there is nothing to mark, and their flags must stay at
  // 0.
  Sound::StopAll(5);
  Sound::PauseAll(5);
  Sound::ResumeAll(5);
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(Node(i).m_flags, 0);
}

TEST(SoundLayerLifecycle, ShutdownTwiceAndCallsWithoutPoolDoNothing) {
  Sound::InitParams params;
  params.makeMixer = &Platform::MakeMixer;
  params.openDevice = false;
  params.settingsPath = "/nonexistent/vantorpc.ini";
  Sound::Init(params);
  EXPECT_NE(Sound::getPool(), nullptr);
  Sound::Init(params);  // a second start keeps the pool
  Sound::Shutdown();
  EXPECT_EQ(Sound::getPool(), nullptr);
  EXPECT_EQ(Sound::getMixer(), nullptr);
  // From here on there is neither a pool nor a mixer, and each of these calls has to return
  // without touching them.
  Sound::Shutdown();
  Sound::Update();
  Sound::StopAll(0);
  Sound::PauseAll(3);
  Sound::ResumeAll(3);
  Sound::SetMasterVolume(0.5f);
}

// Focus changes and the sound key reach the layer from the window's thread while
// the game thread starts and stops it.
TEST(SoundLayerLifecycle, CallsFromAnotherThreadMeetAStartAndStopSafely) {
  Sound::InitParams params;
  params.makeMixer = &Platform::MakeMixer;
  params.openDevice = false;
  params.maxSamples = 4;
  params.settingsPath = "/nonexistent/vantorpc.ini";
  std::atomic<bool> stop{false};
  std::thread window([&stop] {
    while (!stop.load()) {
      Sound::SetMasterVolume(0.5f);
      Sound::ReleaseDevice();
      Sound::ReacquireDevice();
      const std::string path = Sound::SettingsPath();
      // The path is either still empty or complete. Anything else would mean it was read while
      // Init was writing it.
      EXPECT_TRUE(path.empty() || path == "/nonexistent/vantorpc.ini");
    }
  });
  for (int i = 0; i < 300; ++i) {
    Sound::Init(params);
    Sound::Shutdown();
  }
  // The thread uses the flag by reference, so it must be told to end and be joined before the flag
  // goes out of scope.
  stop = true;
  window.join();
  EXPECT_EQ(Sound::getMixer(), nullptr);
}

TEST(SoundLayerLifecycle, StartsWithARealOrSilentDevice) {
  ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  Sound::InitParams params;
  params.makeMixer = &Platform::MakeSdlMixer;
  params.settingsPath = "/nonexistent/vantorpc.ini";
  // The capture has to begin before Init, which is where the message about the missing device is
  // written.
  testing::internal::CaptureStderr();
  Sound::Init(params);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("no audio device"), std::string::npos);
  // The layer starts even though SDL knows no such driver, and the output still counts as running,
  // so game code needs no special case.
  EXPECT_TRUE(Sound::getMixer()->IsOutputRunning());
  EXPECT_EQ(Sound::getPool()->NodesCount(), 128u);
  Sound::ReleaseDevice();
  Sound::ReacquireDevice();
  Sound::Shutdown();
  ::unsetenv("SDL_AUDIODRIVER");
}

struct VolumeCase {
  const char* name;
  const char* file;  // null: no settings file
  float master;
};

class SoundSettings : public testing::TestWithParam<VolumeCase> {};

TEST_P(SoundSettings, MasterVolumeComesFromTheSettingsFile) {
  // The folder carries the case's name, so cases do not share a settings file.
  const auto dir = std::filesystem::temp_directory_path() / ("velora_sound_" + std::string(GetParam().name));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "vantorpc.ini").string();
  // A file left by an earlier run would spoil the case that expects none.
  std::filesystem::remove(path);
  // The stream is a temporary and closes at the end of the statement, so the text is on disk
  // before Init reads it.
  if (GetParam().file != nullptr) std::ofstream(path) << GetParam().file;
  Sound::InitParams params;
  params.makeMixer = &Platform::MakeMixer;
  params.openDevice = false;
  params.settingsPath = path;
  Sound::Init(params);
  EXPECT_EQ(Sound::getMixer()->MasterVolume(), GetParam().master);
  EXPECT_EQ(Sound::SettingsPath(), path);
  Sound::Shutdown();
  std::filesystem::remove_all(dir);
}

// The value is read as a leading number and held between 0 and 1: "1 please" gives 1, "loud" gives
// 0, -3 gives 0 and a huge number gives 1. Without the key or the file the volume is full.
INSTANTIATE_TEST_SUITE_P(Cases, SoundSettings,
                         testing::Values(VolumeCase{"Missing", nullptr, 1.0f},
                                         VolumeCase{"Off", "[Sound]\r\nVolume=0\r\n", 0.0f},
                                         VolumeCase{"On", "[Sound]\r\nVolume=1\r\n", 1.0f},
                                         VolumeCase{"NoKey", "[Sound]\r\n", 1.0f},
                                         VolumeCase{"NotANumber", "[Sound]\r\nVolume=loud\r\n", 0.0f},
                                         VolumeCase{"TrailingText", "[Sound]\r\nVolume=1 please\r\n", 1.0f},
                                         VolumeCase{"HugeIsHeldAtFull", "[Sound]\r\nVolume=99999999999999\r\n", 1.0f},
                                         VolumeCase{"NegativeIsSilent", "[Sound]\r\nVolume=-3\r\n", 0.0f}),
                         [](const testing::TestParamInfo<VolumeCase>& info) { return std::string(info.param.name); });

// What an interrupted write of the settings left beside them goes at start-up; a
// fresh one (a write in progress) and other files stay.
TEST(SoundSettingsFile, StaleTemporariesGoAtStartUp) {
  TestSupport::TempFolder folder("velora-settings");
  const std::filesystem::path path = folder.Path() / "vantorpc.ini";
  std::ofstream(path) << "[Sound]\r\nVolume=0\r\n";
  // Only the first two are to go. The others are just as old, but one has a short ending and one
  // belongs to another settings file.
  for (const char* name : {"vantorpc.ini.Ab12Cd", "vantorpc.ini.Xy34Zw", "vantorpc.ini.bak", "other.ini.Ab12Cd"}) {
    std::ofstream(folder.Path() / name) << "x";
    std::filesystem::last_write_time(folder.Path() / name,
                                     std::filesystem::last_write_time(path) - std::chrono::hours(2));
  }
  // This name has the form of a temporary too; only its recent time keeps it.
  std::ofstream(folder.Path() / "vantorpc.ini.Fresh1") << "x";
  Sound::InitParams params;
  params.makeMixer = &Platform::MakeMixer;
  params.openDevice = false;
  params.settingsPath = path.string();
  Sound::Init(params);
  EXPECT_EQ(Sound::getMixer()->MasterVolume(), 0.0f);
  Sound::Shutdown();
  std::set<std::string> left;
  // A directory is listed in no fixed order, so the names are gathered in a set before they are
  // compared.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) left.insert(entry.path().filename());
  EXPECT_EQ(left, (std::set<std::string>{"vantorpc.ini", "vantorpc.ini.bak", "other.ini.Ab12Cd", "vantorpc.ini.Fresh1"}));
}

}  // namespace
