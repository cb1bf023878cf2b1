/*
 * Tests sound handles from the game's side: starting a sound, then stopping, pausing, fading and
 * setting it through the pool node it was given. A handle owns its node only while the node's
 * serial equals its own, so calls on a node that has moved on answer that it was taken over. Most
 * calls only mark the node, and the next Sound::Update() carries the mark out, which is why the
 * tests step with Frame(). The last part runs the same work against a mixer that a device thread
 * is reading.
 */
#include "runtime/sound/sound_handle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_device.h"
#include "platform/audio/mixer.h"
#include "runtime/sound/sound.h"
#include "sound_fixture.h"

namespace {

using Platform::SampleStatus;
using Sound::Handle;
using SoundTest::SoundLayer;

class SoundHandleTest : public SoundLayer {
 protected:
  void SetUp() override { StartLayer(4); }
};

TEST_F(SoundHandleTest, PlayTakesTwoSerialsAndStampsTheNode) {
  Handle h(File("a.ogg"));
  const std::uint32_t before = Sound::NextSerial();
  ASSERT_EQ(h.Play(7, Sound::kPlayFlag_Reverb), Sound::kPlay_Started);
  // If NextSerial() gives 100, the handle ends at 102, and the node must carry the same number for
  // the handle to go on owning it.
  EXPECT_EQ(h.GetSerial(), before + 2);
  ASSERT_NE(h.GetNode(), nullptr);
  EXPECT_EQ(h.GetNode()->m_serial, h.GetSerial());
  EXPECT_EQ(h.GetNode()->m_priority, 7u);
  EXPECT_EQ(h.GetNode()->m_file, h.GetFile());
  EXPECT_EQ(h.GetNode()->m_volume, 1.0f);
  EXPECT_EQ(h.GetNode()->m_pan, 0.5f);
  EXPECT_TRUE(h.IsPlaying());
  EXPECT_FALSE(h.IsDone());
  EXPECT_EQ(h.GetLengthMs(), 2000);  // known at once
  EXPECT_STREQ(h.GetFileName(), "a.ogg");
}

TEST_F(SoundHandleTest, SameFileTwiceInOneFrameStartsOnce) {
  Handle first(File("same.ogg"));
  Handle second(File("SAME.ogg"));  // names compare as the data files do, lower-cased
  EXPECT_EQ(first.Play(1, 0), Sound::kPlay_Started);
  EXPECT_EQ(second.Play(1, 0), Sound::kPlay_AlreadyStartedThisFrame);
  EXPECT_EQ(second.GetNode(), nullptr);
  EXPECT_EQ(second.SetVolume(0.5f), Sound::kCheck_NeverStarted);
  EXPECT_EQ(Sound::StartedThisFrameCount(), 1);
  // Frame() ends in Sound::Update(), which empties the list of files started in this frame, so the
  // same name may start again.
  Frame();
  EXPECT_EQ(Sound::StartedThisFrameCount(), 0);
  EXPECT_EQ(second.Play(1, 0), Sound::kPlay_Started);
}

TEST_F(SoundHandleTest, RefusedReplayLosesTheOldNode) {
  Handle h(File("again.ogg"));
  ASSERT_EQ(h.Play(1, 0), Sound::kPlay_Started);
  EXPECT_EQ(h.Play(1, 0), Sound::kPlay_AlreadyStartedThisFrame);
  EXPECT_NE(h.GetNode(), nullptr);  // kept, but the serial moved on
  // The refused Play still gave the handle a new serial. The node keeps the old one, so the two no
  // longer match and the handle cannot stop its own earlier sound.
  EXPECT_EQ(h.Stop(0), Sound::kCheck_TakenOver);
  EXPECT_TRUE(h.IsDone());
}

TEST_F(SoundHandleTest, EmptyHandleAndHandleWithoutNodeAnswerNeverStarted) {
  Handle empty(nullptr);
  EXPECT_EQ(empty.Play(1, 0), Sound::kPlay_NoFreeNode);
  Handle idle(File("idle.ogg"));
  // One handle has no file and the other has a file but was never played. Both must give the same
  // answers, and neither counts as done, since done needs an earlier start.
  for (Handle* h : {&empty, &idle}) {
    EXPECT_EQ(h->Stop(0), Sound::kCheck_NeverStarted);
    EXPECT_EQ(h->Pause(0), Sound::kCheck_NeverStarted);
    EXPECT_EQ(h->Resume(0), Sound::kCheck_NeverStarted);
    EXPECT_EQ(h->FadeIn(5), Sound::kCheck_NeverStarted);
    EXPECT_EQ(h->SetLoopCount(0), Sound::kCheck_NeverStarted);
    EXPECT_EQ(h->SetPan(0.1f), Sound::kCheck_NeverStarted);
    EXPECT_EQ(h->SetVolumePan(0.1f, 0.2f), Sound::kCheck_NeverStarted);
    EXPECT_FALSE(h->IsPlaying());
    EXPECT_FALSE(h->IsDone());
    EXPECT_EQ(h->GetLengthMs(), 0);
  }
  EXPECT_STREQ(empty.GetFileName(), "");
}

TEST_F(SoundHandleTest, StopAtOnceMarksNowAndStopsInTheNextUpdate) {
  Handle h(File("stop.ogg"));
  ASSERT_EQ(h.Play(1, 0), Sound::kPlay_Started);
  Sound::SoundPoolNode* node = h.GetNode();
  EXPECT_EQ(h.Stop(0), Sound::kCheck_Done);
  // Stop(0) only sets the flag. The sample plays on until Update() sees it, so the handle still
  // reports playing here.
  EXPECT_EQ(node->m_flags, Sound::kNodeFlag_Stop);
  EXPECT_TRUE(h.IsPlaying());
  Frame();
  EXPECT_FALSE(node->m_file);
  EXPECT_TRUE(h.IsDone());  // the node is no longer this handle's
}

TEST_F(SoundHandleTest, FadeInZeroChangesNothingOtherwiseRisesToTheNodeVolume) {
  Handle h(File("fade.ogg"));
  ASSERT_EQ(h.Play(1, 0), Sound::kPlay_Started);
  ASSERT_EQ(h.SetVolumePan(0.6f, 0.3f), Sound::kCheck_Done);
  EXPECT_EQ(h.FadeIn(0), Sound::kCheck_Done);
  EXPECT_EQ(h.GetNode()->m_flags, 0);
  EXPECT_FLOAT_EQ(NodeSampleVolume(h.GetNode()), 0.6f);

  // The fade starts from silence at once and rises by 0.6 / 3 = 0.2 per frame, to 0.2, 0.4 and
  // 0.6. The pan set earlier must survive the volume changes.
  ASSERT_EQ(h.FadeIn(3), Sound::kCheck_Done);
  EXPECT_EQ(NodeSampleVolume(h.GetNode()), 0.0f);
  for (int i = 1; i <= 3; ++i) {
    Frame();
    EXPECT_NEAR(NodeSampleVolume(h.GetNode()), 0.2f * i, 1e-6f);
  }
  float pan = 0;
  Sound::getMixer()->GetVolumePan(h.GetNode()->m_pSample, nullptr, &pan);
  EXPECT_FLOAT_EQ(pan, 0.3f);
  // The third step reaches the target but leaves the fade flag set; it takes one more update to
  // clear it.
  Frame();
  EXPECT_EQ(h.GetNode()->m_flags, 0);
}

TEST_F(SoundHandleTest, DeletingTheHandleLetsItsFadeRunOn) {
  auto h = std::make_unique<Handle>(File("gone.ogg"));
  ASSERT_EQ(h->Play(1, 0), Sound::kPlay_Started);
  Sound::SoundPoolNode* node = h->GetNode();
  // The fade and the stop mark are kept on the node, so they go on without the handle.
  h->Stop(2);
  h.reset();
  for (int i = 0; i < 4; ++i) Frame();  // 2 steps, one to see 0, one to stop
  EXPECT_FALSE(node->m_file);
}

TEST_F(SoundHandleTest, NewSoundOnANodeInheritsNoFadeOrPause) {
  StartLayer(1);
  // SetUp() has already started a layer with four nodes, and starting a running layer again keeps
  // its pool. Only after a shutdown can a pool with a single node be made.
  Sound::Shutdown();
  StartLayer(1);
  Handle old(File("old.ogg"));
  ASSERT_EQ(old.Play(1, 0), Sound::kPlay_Started);
  old.Pause(10);
  Frame();
  ASSERT_NE(Node(0).m_flags, 0);
  Handle fresh(File("fresh.ogg"));
  ASSERT_EQ(fresh.Play(2, 0), Sound::kPlay_Started);  // takes the one node
  EXPECT_EQ(Node(0).m_flags, 0);
  EXPECT_EQ(Node(0).m_fadeStep, 0.0f);
  // The old pause would need 10 fade steps, one update to see zero and one to pause, 12 in all.
  // Fifteen frames are enough for a leftover of it to show.
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_TRUE(fresh.IsPlaying());
  EXPECT_EQ(SampleVolume(0), 1.0f);
}

TEST_F(SoundHandleTest, LoopCountIsPassedOn) {
  Handle h(File("loop.ogg", 0.25f));
  ASSERT_EQ(h.Play(1, 0), Sound::kPlay_Started);
  // Two passes of 0.25 s last 30 frames. The checks fall at frame 20, inside the second pass, and
  // at frame 35, after its end.
  ASSERT_EQ(h.SetLoopCount(2), Sound::kCheck_Done);
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_TRUE(h.IsPlaying());  // 0.33 s into 0.5 s
  for (int i = 0; i < 15; ++i) Frame();
  EXPECT_TRUE(h.IsDone());
}

TEST_F(SoundHandleTest, VolumeAndPanReachTheOutput) {
  Handle h(File("level.ogg"));
  ASSERT_EQ(h.Play(1, 0), Sound::kPlay_Started);
  ASSERT_EQ(h.SetVolumePan(0.5f, 1.0f), Sound::kCheck_Done);
  std::vector<std::int16_t> out(2 * 24000);
  Sound::getMixer()->Render(out.data(), 24000);
  double left = 0, right = 0;
  // The first 4800 frames are left out, so 19200 remain for the mean. Pan 1.0 is fully right,
  // hence exact silence on the left, and the right side should average about 5215, give or take
  // 328.
  for (int i = 4800; i < 24000; ++i) {
    left += std::abs(out[2 * i]);
    right += std::abs(out[2 * i + 1]);
  }
  EXPECT_EQ(left, 0.0);
  // Mean of |sin| is 2/pi of the peak: 0.5 (tone) * 0.5 (volume) of full scale.
  EXPECT_NEAR(right / 19200, 0.25 * 32767 * 2 / M_PI, 0.04 * 0.25 * 32767);
}

// A plain TEST without the fixture, so no layer has been started and there is no pool.
TEST(SoundHandleDeath, PlayWithoutThePoolIsFatal) {
  Handle h(Sound::MemorySoundFile::Make("x.ogg", SoundTest::ToneBytes(0.25f)));
  // In this style the child process runs the test program again from the start instead of only
  // forking, which matters once other threads may exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(h.Play(1, 0), "Assert\\( Sound::getPool\\(\\) \\)");
}

TEST_F(SoundHandleTest, FileThatIsNoVorbisIsFatalAndNamed) {
  auto junk = std::make_shared<const std::vector<std::uint8_t>>(64, 0x11);
  // Making the file and the handle from bad bytes is accepted; the error comes at Play, and its
  // message has to name the file.
  Handle h(Sound::MemorySoundFile::Make("broken_effect.ogg", junk));
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(h.Play(1, 0), "broken_effect\\.ogg: not an Ogg Vorbis sound");
}

}  // namespace

namespace {

// The game thread plays, fades, pauses and recycles while the device thread mixes.
// Nothing here waits on the clock: it passes when nothing breaks and the pool's
// bookkeeping holds, however the two threads interleave.
TEST(SoundWithDevice, GameThreadWorkWhileTheDeviceMixes) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  Sound::InitParams params;
  params.makeMixer = &Platform::MakeSdlMixer;
  params.settingsPath = "/nonexistent/vantorpc.ini";
  params.maxSamples = 8;
  Sound::Init(params);
  // Without a running output no second thread would mix, and the loop below would test nothing.
  ASSERT_TRUE(Sound::getMixer()->IsOutputRunning());
  std::vector<std::unique_ptr<Handle>> handles;
  for (int frame = 0; frame < 400; ++frame) {
    auto h = std::make_unique<Handle>(
        Sound::MemorySoundFile::Make("fx" + std::to_string(frame % 5) + ".ogg", SoundTest::ToneBytes(0.25f)));
    // The result is not checked, because a low priority may find no node. The calls that follow
    // then just answer that the handle was never started.
    h->Play(static_cast<std::uint32_t>(frame % 7), 0);
    h->SetVolumePan(0.5f, (frame % 3) * 0.5f);
    if (frame % 4 == 0) h->SetLoopCount(0);
    if (frame % 11 == 0) h->FadeIn(5);
    handles.push_back(std::move(h));
    if (handles.size() > 6) {
      // Deleting a handle does not stop its sound, and every fourth one loops without end, so the
      // oldest is stopped before it goes.
      handles.front()->Stop(frame % 3);
      handles.erase(handles.begin());
    }
    if (frame % 50 == 10) Sound::PauseAll(frame % 4);
    if (frame % 50 == 30) Sound::ResumeAll(0);
    Sound::Update();
    for (std::uint32_t i = 0; i < Sound::getPool()->NodesCount(); ++i) {
      const Sound::SoundPoolNode& node = Sound::getPool()->Node(i);
      EXPECT_NE(node.m_pSample, nullptr);
      // A node keeps its sample for as long as the pool lives, and a node without a file must not
      // be marked as playing.
      if (!node.m_file) {
        EXPECT_EQ(node.m_playing, 0);
      }
    }
  }
  Sound::StopAll(0);
  Sound::Update();
  for (std::uint32_t i = 0; i < Sound::getPool()->NodesCount(); ++i) EXPECT_FALSE(Sound::getPool()->Node(i).m_file);
  handles.clear();
  Sound::Shutdown();
  ::unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
