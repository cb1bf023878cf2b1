/*
 * Plays generated tones through the game's sound layer and the platform mixer with no device open,
 * so playback moves on as the tests render output. The fixture writes the tones under their table
 * names, starts the file manager and then the sound system, and shuts them down in the opposite
 * order. Frame() renders 1/60 s and then runs Sound::Update(), where requested stops and pauses
 * take hold. GameSound::UpdateEffects() is a separate call that gives back the slots of effects
 * that are done, so after StopEffect() a slot is free once both have run, in that order.
 */
#include "runtime/gamesound/game_sound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/mixer.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref_list.h"
#include "runtime/sound/sound.h"
#include "runtime/sound/sound_handle.h"
#include "support/death.h"
#include "tools/writers/ogg_vorbis_writer.h"
#include "support/death_test_folder.h"

namespace {

using GameSound::GetSlot;
using GameSound::kEffectSlotCount;
using Platform::SampleStatus;

constexpr int kFramesPerSecond = 60;
constexpr int kOutputPerFrame = Platform::Mixer::kOutputRate / kFramesPerSecond;
constexpr std::int8_t kFull = 127;
// Not quite the middle on a new effect, where 64 / 127 is about 0.504; a restarted unique effect
// divides by 128 and gets exactly 0.5.
constexpr std::int8_t kCentre = 64;
// Loop counts are fixed-point, so one play is kFxOne and not the integer 1.
constexpr Fixed kOnce = kFxOne;

// Ids 0..19 are 2 s tones (effects that keep playing), these three 0.25 s ones.
constexpr SoundId kLongCount = 20;
constexpr SoundId kShortA = 2012;  // water_splash1.ogg
constexpr SoundId kShortB = 2016;  // whoosh1.ogg
constexpr SoundId kMusicA = 1327;  // level1_farm.ogg
constexpr SoundId kMusicB = 1709;  // title_rock.ogg

// Each tone is encoded on first use and kept for the whole run, since encoding for every test
// would be slow. The argument only picks between the two: below 1.0 gives the 0.25 s tone,
// anything else the 2 s one.
const std::vector<std::uint8_t>& Tone(float seconds) {
  static const auto s_long = Tools::EncodeOggVorbis(Tools::MakeTone(440.0f, 2.0f));
  static const auto s_short = Tools::EncodeOggVorbis(Tools::MakeTone(660.0f, 0.25f));
  return seconds < 1.0f ? s_short : s_long;
}

class GameSoundTest : public testing::Test {
 protected:
  void SetUp() override {
    // The threadsafe style starts the test program again for a death test's child, which runs
    // SetUp() from the top before it reaches the fatal statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const TestSupport::DeathTestFolder folder = TestSupport::MakeDeathTestFolder("velora-gamesound", kFolderVariable);
    m_folder = folder.path;
    // A death test's child is handed its parent's folder through kFolderVariable and finds the
    // files already there, so only the process that made the folder writes them.
    if (folder.made) {
      for (SoundId id = 0; id < kLongCount; ++id) Write(id, Tone(2.0f));
      Write(kShortA, Tone(0.25f));
      Write(kShortB, Tone(0.25f));
      Write(kMusicA, Tone(2.0f));
      Write(kMusicB, Tone(2.0f));
    }
    FileManager::SetDataFolder(m_folder.string());
    FileManager::Init();
    // Four more samples than effect slots, so in most tests the slots run out before the mixer's
    // voices do. Tests about a shortage of voices call StartSound(1) themselves.
    StartSound(kEffectSlotCount + 4);
  }
  void TearDown() override {
    GameSound::Shutdown();
    Sound::Shutdown();
    FileManager::Shutdown();
    // The child shares this folder with its parent, which still needs it, so the child leaves it
    // in place.
    if (!TestSupport::InDeathTestChild()) TestSupport::RemoveTempFolder(m_folder);
  }

  static constexpr const char* kFolderVariable = "VELORA_GAMESOUND_TEST_FOLDER";

  // Restarts both sound layers with the given number of samples; the file manager keeps running.
  // SetUp() comes through here too, so both Shutdown() calls must also work when nothing has been
  // started. GameSound goes down first and comes up last because it sits on top of Sound.
  void StartSound(int samples) {
    GameSound::Shutdown();
    Sound::Shutdown();
    Sound::InitParams params;
    params.makeMixer = &Platform::MakeMixer;
    params.openDevice = false;
    params.maxSamples = samples;
    // A path that does not exist keeps settings on the test machine from changing the results.
    params.settingsPath = "/nonexistent/vantorpc.ini";
    Sound::Init(params);
    GameSound::Init();
  }

  void Write(SoundId id, const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and complete before FileManager::Init() runs.
    std::ofstream(m_folder / GameSound::GetSoundName(id), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // One game frame: a frame's worth of output, then the pool's work.
  static void Frame(int count = 1) {
    // Two values per output frame, left and right; Render() is given the number of frames, not of
    // values.
    std::vector<std::int16_t> out(2 * kOutputPerFrame);
    for (int i = 0; i < count; ++i) {
      // Output comes before the update, so something requested before Frame() is not heard in that
      // frame: a stop made now takes hold in Update(), after this frame has been rendered.
      Sound::getMixer()->Render(out.data(), kOutputPerFrame);
      Sound::Update();
    }
  }
  // A handle can outlive its node, for example when music takes the node over or the sound ends,
  // so both are checked before the sample is read.
  static Platform::SampleHandle Sample(const Sound::Handle* handle) {
    return handle != nullptr && handle->GetNode() != nullptr ? handle->GetNode()->m_pSample : nullptr;
  }
  static float Volume(const Sound::Handle* handle) {
    // Starts outside the range of real volumes, so if the mixer writes nothing the result cannot
    // pass for silence.
    float volume = -1.0f;
    Sound::getMixer()->GetVolumePan(Sample(handle), &volume, nullptr);
    return volume;
  }
  static float Pan(const Sound::Handle* handle) {
    float pan = -1.0f;
    Sound::getMixer()->GetVolumePan(Sample(handle), nullptr, &pan);
    return pan;
  }
  // Counts slots that hold a handle, whether or not it is still playing. An effect that has ended
  // is counted until UpdateEffects() clears its slot.
  static int BusySlots() {
    int busy = 0;
    for (int i = 0; i < kEffectSlotCount; ++i) busy += GetSlot(i).handle != nullptr ? 1 : 0;
    return busy;
  }
  // Null means the file manager has no entry for the file, although the file itself is on disk.
  static FileManager::FileRecord* Record(SoundId id) {
    return FileManager::FindRecord(FileManager::HashFileName(GameSound::GetSoundName(id)));
  }

  std::filesystem::path m_folder;
};

TEST_F(GameSoundTest, InitLeavesSlotsFreeAndFullVolume) {
  // Lowered first so that the second Init() has something to undo; at full volume the check below
  // would prove nothing.
  Sound::SetMasterVolume(0.25f);
  GameSound::Init();
  EXPECT_FLOAT_EQ(Sound::getMixer()->MasterVolume(), 1.0f);
  EXPECT_EQ(BusySlots(), 0);
  EXPECT_FALSE(GameSound::AreEffectsPaused());
  ASSERT_NE(GameSound::GetPreloadList(), nullptr);
  EXPECT_GE(GameSound::GetPreloadList()->FirstChunkSlots(), GameSound::kPreloadCapacity);
  EXPECT_EQ(GameSound::GetMusic(), nullptr);
}

TEST_F(GameSoundTest, SixteenSlotsThenNoneAndFreedSlotsAreReused) {
  for (SoundId id = 0; id < kEffectSlotCount; ++id) {
    // Ordinary effects fill the slots from the front and serials start at 1, so id 0 gets slot 0
    // and serial 1, and id 15 gets slot 15 and serial 16.
    EXPECT_EQ(GameSound::PlayEffect(id, 1, kFull, kCentre, 0, kOnce), static_cast<std::uint32_t>(id + 1));
    EXPECT_EQ(GetSlot(id).sound, id);
    EXPECT_EQ(GetSlot(id).serial, static_cast<std::uint32_t>(id + 1));
    EXPECT_TRUE(GameSound::IsEffectPlaying(id + 1));
  }
  // The 17th plays nothing, though it used up a serial.
  EXPECT_EQ(GameSound::PlayEffect(16, 1, kFull, kCentre, 0, kOnce), 0u);
  EXPECT_EQ(GameSound::GetSerialCounter(), 17u);

  // The argument is a serial, not a slot index: serial 4 lives in slot 3.
  GameSound::StopEffect(4, 0);
  EXPECT_NE(GetSlot(3).handle, nullptr);  // freed only by the next update
  Frame();
  GameSound::UpdateEffects();
  EXPECT_EQ(GetSlot(3).handle, nullptr);
  EXPECT_EQ(GetSlot(3).serial, 0u);
  EXPECT_FALSE(GameSound::IsEffectPlaying(4));
  EXPECT_EQ(BusySlots(), kEffectSlotCount - 1);

  // Serial 17 went to the refused play, so this one gets 18, and slot 3 is the only free place for
  // it.
  EXPECT_EQ(GameSound::PlayEffect(17, 1, kFull, kCentre, 0, kOnce), 18u);
  EXPECT_EQ(GetSlot(3).sound, 17);
}

TEST_F(GameSoundTest, SerialZeroIsNeverHandedOut) {
  // One more than the highest 32-bit value wraps to 0, which marks a free slot and a refused play,
  // so the counter steps on to 1.
  GameSound::SetSerialCounter(0xFFFFFFFFu);
  EXPECT_EQ(GameSound::PlayEffect(0, 1, kFull, kCentre, 0, kOnce), 1u);
  GameSound::SetSerialCounter(0xFFFFFFFFu);
  EXPECT_EQ(GameSound::PlayEffectUnique(1, 1, kFull, kCentre, 0), 1u);
  // Serial 0 finds no slot, even with a sound in every one.
  GameSound::StopEffect(0, 0);
  // Gives a stop time to take hold; without it a wrongly stopped effect would still report that it
  // plays.
  Frame();
  EXPECT_TRUE(GameSound::IsEffectPlaying(1));
  EXPECT_FALSE(GameSound::IsEffectPlaying(0));
}

TEST_F(GameSoundTest, VolumeAndPanBytesBecomeFractions) {
  // 100 / 127 is about 0.787 and 32 / 127 about 0.252, while the slot keeps the raw bytes.
  const std::uint32_t serial = GameSound::PlayEffect(0, 1, 100, 32, 0, kOnce);
  EXPECT_FLOAT_EQ(Volume(GetSlot(0).handle), 100.0f / 127.0f);
  EXPECT_FLOAT_EQ(Pan(GetSlot(0).handle), 32.0f / 127.0f);
  EXPECT_EQ(GetSlot(0).volume, 100);
  EXPECT_EQ(GetSlot(0).priority, 1);
  // Lengths are fixed-point seconds, so the 2 s tone reports 2 * kFxOne.
  EXPECT_EQ(GameSound::GetEffectLength(serial), 2 * kFxOne);
}

struct LoopCase {
  const char* name;
  // From kFxOne up this is the number of plays; anything lower, zero and negative values included,
  // loops without end.
  Fixed loops;
  bool playingAfterOneSound;   // 20 frames: past one 0.25 s play
  bool playingAfterTwoSounds;  // 40 frames: past two plays
};

class EffectLoops : public GameSoundTest, public testing::WithParamInterface<LoopCase> {};

// The tone lasts 15 frames. The checks fall at frame 20 (0.33 s) and frame 40 (0.67 s), so one
// play is over by the first, two plays end at frame 30 between them, and an endless loop passes
// both.
TEST_P(EffectLoops, LoopCountFromTheTwentyTwelveNumber) {
  const std::uint32_t serial = GameSound::PlayEffect(kShortA, 1, kFull, kCentre, 0, GetParam().loops);
  Frame(20);
  EXPECT_EQ(GameSound::IsEffectPlaying(serial), GetParam().playingAfterOneSound);
  Frame(20);
  EXPECT_EQ(GameSound::IsEffectPlaying(serial), GetParam().playingAfterTwoSounds);
}

INSTANTIATE_TEST_SUITE_P(Counts, EffectLoops,
                         testing::Values(LoopCase{"Once", kFxOne, false, false},
                                         LoopCase{"Twice", 2 * kFxOne, true, false},
                                         LoopCase{"ZeroLoopsForever", 0, true, true},
                                         LoopCase{"BelowOneLoopsForever", kFxOne / 2, true, true},
                                         LoopCase{"NegativeLoopsForever", -kFxOne, true, true}),
                         [](const testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

TEST_F(GameSoundTest, LoopingEffectPlaysUntilStoppedThenItsSlotIsFreed) {
  const std::uint32_t serial = GameSound::PlayEffectLooping(kShortA, kFxOne, kFxOne, 1, kFull, kCentre, 0);
  ASSERT_NE(serial, 0u);
  // One second is four times the length of the tone. Updating the slots in every frame would also
  // catch a gap between loops, because an effect that reports not playing loses its slot.
  for (int i = 0; i < 60; ++i) {
    Frame();
    GameSound::UpdateEffects();
  }
  EXPECT_TRUE(GameSound::IsEffectPlaying(serial));
  EXPECT_EQ(BusySlots(), 1);

  // A fade: quieter each frame, then silent and gone.
  GameSound::StopEffect(serial, 10);
  // Half of the ten-frame fade. The bounds are wide, so the test does not depend on the exact step
  // at which the fade starts.
  Frame(5);
  const float halfway = Volume(GetSlot(0).handle);
  EXPECT_GT(halfway, 0.2f);
  EXPECT_LT(halfway, 0.8f);
  Frame(8);  // the rest of the fade, the frame it ends in and the stop
  GameSound::UpdateEffects();
  EXPECT_FALSE(GameSound::IsEffectPlaying(serial));
  EXPECT_EQ(BusySlots(), 0);
}

TEST_F(GameSoundTest, FinishedEffectLosesItsSlotAndLength) {
  const std::uint32_t serial = GameSound::PlayEffect(kShortA, 1, kFull, kCentre, 0, kOnce);
  EXPECT_EQ(GameSound::GetEffectLength(serial), kFxOne / 4);
  // Half a second, twice the tone's length.
  Frame(30);
  EXPECT_FALSE(GameSound::IsEffectPlaying(serial));
  EXPECT_EQ(GameSound::GetEffectLength(serial), 0);  // the node went back to the pool
  GameSound::UpdateEffects();
  EXPECT_EQ(BusySlots(), 0);
  EXPECT_EQ(GameSound::GetEffectLength(serial), 0);
  // A serial that no slot holds gives length 0 too, the same answer as for an ended effect.
  EXPECT_EQ(GameSound::GetEffectLength(12345), 0);
}

TEST_F(GameSoundTest, UniqueEffectRestartsInItsSlotUnderTheSameSerial) {
  const std::uint32_t serial = GameSound::PlayEffectUnique(kShortA, 1, kFull, kCentre, 0);
  ASSERT_NE(serial, 0u);
  // Unique effects search from the back, so with all slots empty the first one lands in slot 15.
  const int slot = kEffectSlotCount - 1;  // the last free slot
  ASSERT_EQ(GetSlot(slot).serial, serial);
  // The slot's serial names the effect to the game and survives a restart; the handle's own serial
  // changes with it, which shows that playback really began again.
  const std::uint32_t firstHandleSerial = GetSlot(slot).handle->GetSerial();
  Frame(10);  // part-way through

  // Ten frames are 0.17 s of the 0.25 s tone, so the effect is still running and this call
  // restarts it. The new bytes become 64 / 128 = 0.5 and 32 / 128 = 0.25.
  EXPECT_EQ(GameSound::PlayEffectUniqueEx(kShortA, 0, 2, 64, 32, 0), serial);
  EXPECT_EQ(BusySlots(), 1);
  EXPECT_EQ(GetSlot(slot).serial, serial);
  EXPECT_EQ(GetSlot(slot).priority, 2);
  EXPECT_NE(GetSlot(slot).handle->GetSerial(), firstHandleSerial);
  // On a restart the bytes are divided by 128.
  EXPECT_FLOAT_EQ(Volume(GetSlot(slot).handle), 0.5f);
  EXPECT_FLOAT_EQ(Pan(GetSlot(slot).handle), 0.25f);
  // Started again from the beginning: still playing after the first play would have ended.
  Frame(10);
  EXPECT_TRUE(GameSound::IsEffectPlaying(serial));
  // Now 20 frames (0.33 s) after the restart, past the tone's single play.
  Frame(10);
  EXPECT_FALSE(GameSound::IsEffectPlaying(serial));
}

TEST_F(GameSoundTest, UniqueEffectTwiceInOneFrameKeepsTheFirstPlaying) {
  const std::uint32_t serial = GameSound::PlayEffectUnique(kShortA, 1, kFull, kCentre, 0);
  const Sound::Handle* first = GetSlot(kEffectSlotCount - 1).handle;
  // No frame was rendered since the first call, so this one returns the same serial and leaves the
  // handle alone. Its volume of 64 is ignored too, which is why 1.0 is expected at the end.
  EXPECT_EQ(GameSound::PlayEffectUnique(kShortA, 1, 64, kCentre, 0), serial);
  EXPECT_EQ(GetSlot(kEffectSlotCount - 1).handle, first);
  Frame();
  GameSound::UpdateEffects();
  EXPECT_TRUE(GameSound::IsEffectPlaying(serial));
  EXPECT_FLOAT_EQ(Volume(GetSlot(kEffectSlotCount - 1).handle), 1.0f);
}

// A node's last sound looped forever; a unique effect on it still plays once.
TEST_F(GameSoundTest, UniqueEffectOnARecycledLoopingNodePlaysOnce) {
  // With a single sample the unique effect has to use the very node that looped before it.
  StartSound(1);
  const std::uint32_t looping = GameSound::PlayEffect(kShortA, 1, kFull, kCentre, 0, 0);
  Frame(30);
  ASSERT_TRUE(GameSound::IsEffectPlaying(looping));
  GameSound::StopEffect(looping, 0);
  Frame();
  GameSound::UpdateEffects();
  const std::uint32_t unique = GameSound::PlayEffectUnique(kShortB, 1, kFull, kCentre, 0);
  ASSERT_TRUE(GameSound::IsEffectPlaying(unique));
  // Twice the tone's length, so a loop count left over from the earlier effect would show as still
  // playing.
  Frame(30);
  EXPECT_FALSE(GameSound::IsEffectPlaying(unique));
}

TEST_F(GameSoundTest, UniqueEffectTakesTheLastFreeSlotOrNone) {
  GameSound::PlayEffect(0, 1, kFull, kCentre, 0, kOnce);  // slot 0
  const std::uint32_t a = GameSound::PlayEffectUnique(1, 1, kFull, kCentre, 0);
  const std::uint32_t b = GameSound::PlayEffectUnique(2, 1, kFull, kCentre, 0);
  EXPECT_EQ(GetSlot(15).serial, a);
  EXPECT_EQ(GetSlot(14).serial, b);
  // New-slot volume and pan are divided by 127, and it plays once.
  EXPECT_FLOAT_EQ(Volume(GetSlot(15).handle), 1.0f);

  // Ids 3 to 15 are 13 effects for slots 1 to 13, which with slots 0, 14 and 15 makes 16.
  for (SoundId id = 3; id < kEffectSlotCount; ++id) GameSound::PlayEffect(id, 1, kFull, kCentre, 0, kOnce);
  ASSERT_EQ(BusySlots(), kEffectSlotCount);
  EXPECT_EQ(GameSound::PlayEffectUnique(kShortB, 1, kFull, kCentre, 0), 0u);
  // A sound that has a slot still restarts when all are busy.
  EXPECT_EQ(GameSound::PlayEffectUnique(1, 1, kFull, kCentre, 0), a);
}

TEST_F(GameSoundTest, MusicFadesInAndNewMusicCutsTheOld) {
  GameSound::PlayMusic(kMusicA, 30);
  const Sound::Handle* first = GameSound::GetMusic();
  ASSERT_NE(first, nullptr);
  // Kept apart from the handle, because the next PlayMusic() replaces the music and the old sample
  // must still be watched.
  const Platform::SampleHandle firstSample = Sample(first);
  ASSERT_NE(firstSample, nullptr);
  EXPECT_EQ(first->GetPriority(), GameSound::kMusicPriority);
  EXPECT_FLOAT_EQ(Volume(first), 0.0f);
  // Half of the 30-frame fade, so about half volume; the next 15 frames complete it.
  Frame(15);
  EXPECT_NEAR(Volume(first), 0.5f, 0.05f);
  Frame(15);
  EXPECT_FLOAT_EQ(Volume(first), 1.0f);
  // Endless: still there after the file's 2 s.
  Frame(150);
  EXPECT_TRUE(first->IsPlaying());

  GameSound::PlayMusic(kMusicB, 0);
  EXPECT_FLOAT_EQ(Volume(GameSound::GetMusic()), 1.0f);
  // PlayMusic() only requests the stop of the old music, so until the next update both samples are
  // playing.
  EXPECT_EQ(Sound::getMixer()->Status(firstSample), SampleStatus::kPlaying);
  Frame();  // the old one stops in this update, not over a fade
  EXPECT_NE(Sound::getMixer()->Status(firstSample), SampleStatus::kPlaying);
  EXPECT_TRUE(GameSound::GetMusic()->IsPlaying());

  GameSound::StopMusic(0);
  EXPECT_EQ(GameSound::GetMusic(), nullptr);
}

TEST_F(GameSoundTest, MusicTakesTheNodeOfAnEffectWhenNoneIsFree) {
  StartSound(1);
  // A priority of 100 does not protect the effect: music still gets the only node.
  const std::uint32_t effect = GameSound::PlayEffect(0, 100, kFull, kCentre, 0, kOnce);
  Frame();
  ASSERT_TRUE(GameSound::IsEffectPlaying(effect));
  GameSound::PlayMusic(kMusicA, 0);
  EXPECT_TRUE(GameSound::GetMusic()->IsPlaying());
  // The effect's slot still has its handle, but its node is gone, so it no longer counts as
  // playing.
  EXPECT_FALSE(GameSound::IsEffectPlaying(effect));
  // Taken over counts as done: freed even while paused.
  GameSound::PauseAllEffects();
  GameSound::UpdateEffects();
  EXPECT_EQ(BusySlots(), 0);
}

TEST_F(GameSoundTest, StoppedMusicFadesOnWithoutItsHandle) {
  GameSound::PlayMusic(kMusicA, 0);
  // Read before the stop, since StopMusic() clears the music at once even though the sample fades
  // on for 20 frames.
  const Platform::SampleHandle sample = Sample(GameSound::GetMusic());
  GameSound::StopMusic(20);
  EXPECT_EQ(GameSound::GetMusic(), nullptr);
  Frame(10);
  float volume = -1;
  Sound::getMixer()->GetVolumePan(sample, &volume, nullptr);
  EXPECT_NEAR(volume, 0.5f, 0.06f);
  // 23 frames in all: the 20 of the fade and three spare for its end and the stop.
  Frame(13);
  EXPECT_NE(Sound::getMixer()->Status(sample), SampleStatus::kPlaying);
}

TEST_F(GameSoundTest, MusicPauseAndResume) {
  // Without music these do nothing.
  GameSound::PauseMusic();
  GameSound::ResumeMusic();
  GameSound::StopMusic(10);
  EXPECT_EQ(GameSound::GetMusic(), nullptr);

  GameSound::PlayMusic(kMusicA, 0);
  Frame();
  GameSound::PauseMusic();
  Frame();
  // While paused, the mixer reports volume 0 and a centred pan; resuming has to bring the music's
  // own volume back.
  EXPECT_FALSE(GameSound::GetMusic()->IsPlaying());
  EXPECT_FLOAT_EQ(Volume(GameSound::GetMusic()), 0.0f);
  EXPECT_FLOAT_EQ(Pan(GameSound::GetMusic()), 0.5f);
  GameSound::ResumeMusic();
  Frame();
  EXPECT_TRUE(GameSound::GetMusic()->IsPlaying());
  EXPECT_FLOAT_EQ(Volume(GameSound::GetMusic()), 1.0f);
}

TEST_F(GameSoundTest, PausedEffectsKeepTheirSlotsAndResumeWhereTheyWere) {
  const std::uint32_t serial = GameSound::PlayEffect(0, 1, kFull, kCentre, 0, kOnce);
  Frame(6);
  GameSound::PauseAllEffects();
  EXPECT_TRUE(GameSound::AreEffectsPaused());
  // The pause takes hold in this frame's update, so the position is read only afterwards, when it
  // no longer moves.
  Frame();
  const int position = Sound::getMixer()->PositionMs(Sample(GetSlot(0).handle));
  for (int i = 0; i < 200; ++i) {  // longer than the sound
    Frame();
    GameSound::UpdateEffects();
  }
  // A paused effect reports not playing, just like an ended one. Its slot survives because
  // UpdateEffects() frees no paused effect that still has its node.
  EXPECT_FALSE(GameSound::IsEffectPlaying(serial));
  EXPECT_EQ(BusySlots(), 1);
  EXPECT_EQ(Sound::getMixer()->PositionMs(Sample(GetSlot(0).handle)), position);

  GameSound::ResumeAllEffects();
  EXPECT_FALSE(GameSound::AreEffectsPaused());
  Frame(2);  // resumed in the first update, heard in the next frame
  GameSound::UpdateEffects();
  EXPECT_TRUE(GameSound::IsEffectPlaying(serial));
  EXPECT_GT(Sound::getMixer()->PositionMs(Sample(GetSlot(0).handle)), position);
}

// An effect that got no node never reports playing; only the grace after a pause
// keeps its slot.
TEST_F(GameSoundTest, GraceKeepsNotPlayingEffectsForTenUpdatesAfterAPause) {
  StartSound(1);
  // Music holds the only node and effects cannot take it, so each effect below gets a slot and a
  // serial but no voice.
  GameSound::PlayMusic(kMusicA, 0);

  GameSound::PlayEffect(0, 1, kFull, kCentre, 0, kOnce);
  ASSERT_EQ(BusySlots(), 1);
  GameSound::UpdateEffects();
  EXPECT_EQ(BusySlots(), 0) << "without a pause there is no grace";

  GameSound::PlayEffect(1, 1, kFull, kCentre, 0, kOnce);
  GameSound::PauseAllEffects();
  // Updates made during the pause do not use up the grace; the countdown stays full until the
  // resume.
  for (int i = 0; i < 50; ++i) GameSound::UpdateEffects();
  EXPECT_EQ(BusySlots(), 1);
  EXPECT_EQ(GameSound::GetGraceCountdown(), GameSound::kPauseGraceFrames);
  GameSound::ResumeAllEffects();
  // With a grace of ten, updates 1 to 9 keep the slot; the tenth, after the loop, brings the
  // countdown to 0 and frees it.
  for (int i = 1; i < GameSound::kPauseGraceFrames; ++i) {
    GameSound::UpdateEffects();
    EXPECT_EQ(BusySlots(), 1) << "update " << i << " after the resume";
  }
  GameSound::UpdateEffects();
  EXPECT_EQ(BusySlots(), 0);
  EXPECT_EQ(GameSound::GetGraceCountdown(), 0);
}

TEST_F(GameSoundTest, StopAllEffectsFreesEverySlotAndStopsAllSound) {
  // A loop count of 0 never ends by itself, so only the stop can empty these slots.
  for (SoundId id = 0; id < 5; ++id) GameSound::PlayEffect(id, 1, kFull, kCentre, 0, 0);
  GameSound::PlayMusic(kMusicA, 0);
  const Platform::SampleHandle music = Sample(GameSound::GetMusic());
  GameSound::StopAllEffects();
  // Unlike StopEffect(), this clears the slots at once, with no frame or UpdateEffects() in
  // between.
  EXPECT_EQ(BusySlots(), 0);
  Frame();
  EXPECT_NE(Sound::getMixer()->Status(music), SampleStatus::kPlaying);
  // A new effect after it starts as usual.
  EXPECT_NE(GameSound::PlayEffect(0, 1, kFull, kCentre, 0, kOnce), 0u);
}

TEST_F(GameSoundTest, PreloadSetHoldsTheCurrentStatesFiles) {
  // One state preloads two sounds...
  GameSound::PreloadSound(kShortA);
  // Preloading only queues a load, so the list counts two files that are still pending until the
  // file manager is pumped.
  GameSound::PreloadSound(kMusicA);
  EXPECT_EQ(GameSound::GetPreloadList()->UsedCount(), 2u);
  EXPECT_TRUE(GameSound::GetPreloadList()->AnyPending());
  while (FileManager::HasQueuedLoads()) FileManager::Pump();
  EXPECT_TRUE(GameSound::GetPreloadList()->AreAllLoaded());

  // ...the next one the music again and an effect of its own. The old set's
  // files go as soon as nothing holds them.
  GameSound::ResetPreloadList();
  EXPECT_EQ(GameSound::GetPreloadList()->UsedCount(), 0u);
  EXPECT_EQ(Record(kShortA), nullptr);
  EXPECT_EQ(Record(kMusicA), nullptr);
  GameSound::PreloadSound(kMusicA);
  GameSound::PreloadSound(kShortB);
  ASSERT_NE(Record(kMusicA), nullptr);
  ASSERT_NE(Record(kShortB), nullptr);
  // A flush drops files that nothing holds. The list's references are what keep these two, even
  // before they are loaded.
  FileManager::Flush();
  EXPECT_NE(Record(kMusicA), nullptr) << "held through a flush";
  EXPECT_EQ(GameSound::GetPreloadList()->UsedCount(), 2u);

  // A preloaded sound plays from the loaded file.
  while (FileManager::HasQueuedLoads()) FileManager::Pump();
  EXPECT_TRUE(GameSound::GetPreloadList()->AreAllLoaded());
  // A sound that is not in memory is loaded on the spot with a warning on stderr, so empty output
  // shows that the preloaded file was used.
  testing::internal::CaptureStderr();
  const std::uint32_t serial = GameSound::PlayEffect(kShortB, 1, kFull, kCentre, 0, kOnce);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "no load, no warning";
  EXPECT_TRUE(GameSound::IsEffectPlaying(serial));
}

TEST_F(GameSoundTest, SoundThatWasNotPreloadedIsReadAtOnce) {
  // SetUp() only writes the file to disk; the file manager has no entry for it until it is played.
  EXPECT_EQ(Record(kShortB), nullptr);
  testing::internal::CaptureStderr();
  const std::uint32_t serial = GameSound::PlayEffect(kShortB, 1, kFull, kCentre, 0, kOnce);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Forcing synchronous load of whoosh1.ogg"), std::string::npos);
  EXPECT_TRUE(GameSound::IsEffectPlaying(serial));
  EXPECT_EQ(GameSound::GetEffectLength(serial), kFxOne / 4);
}

TEST_F(GameSoundTest, PlayingAnIdOutsideTheTableIsFatal) {
  // NUM_SOUND_EFFECTS is the first id past the end, since valid ids run from 0 to 2022.
  EXPECT_DEATH(GameSound::PlayEffect(NUM_SOUND_EFFECTS, 1, kFull, kCentre, 0, kOnce),
               TestSupport::Literal("sound id 2023 is outside the sound table of 2023"));
  EXPECT_DEATH(GameSound::PreloadSound(-3), TestSupport::Literal("sound id -3 is outside the sound table of 2023"));
}

}  // namespace
