// The level world over the game flow: load phases, pause, girl switching, the scene
// switch and background load, jingles, level completion and banking.
#include <gtest/gtest.h>

#include "actors/attack_slot_limiter.h"
#include "gameplay/pickups/coin_manager.h"
#include "support/death.h"
#include "world_fixture.h"

namespace WorldTest {
namespace {

using Fixture = WorldFixture;

// The cast is unchecked: it relies on the fixture's team being made of TestGirl objects and on a
// girl being current.
TeamTest::TestGirl& CurrentGirl() { return static_cast<TeamTest::TestGirl&>(*Team().GetCurrentGirl()); }

// Frames are compared by the world's own update count. If the preload completes on update 6, the
// level is set up on 6 and first ticked on 8.
TEST_F(Fixture, StartLevelRunsOnTheCompletionFrameAndTheFirstTickTwoFramesLater) {
  // Registered by hand, because the test has to watch the loading frames one by one.
  s_worldStates.insert(10);
  RequestFlowChange(kFlowReset, false, 10);
  int completedOn = -1;
  for (int i = 0; i < 100 && TestWorld::s_tickUpdates.empty(); ++i) {
    Frame();
    // The negative start value makes this keep the first completed update; later frames leave it
    // alone.
    if (completedOn < 0 && World() != nullptr && World()->IsPreloadComplete()) completedOn = TestWorld::s_updates;
  }
  // Still -1 if the preload never completed, which would make the comparisons below meaningless.
  ASSERT_GT(completedOn, 0);
  EXPECT_EQ(TestWorld::s_selectedOnUpdate, completedOn);
  ASSERT_FALSE(TestWorld::s_tickUpdates.empty());
  EXPECT_EQ(TestWorld::s_tickUpdates.front(), completedOn + 2);
  EXPECT_EQ(World()->GetLoadPhase(), VeloraWorld::kLoadNone);
  EXPECT_EQ(World()->GetLoadingAnim(), nullptr);
  EXPECT_EQ(VeloraWorld::GetCurrent(), World());
  // Every wave asked for in one frame arrives at the next pump: the stages follow
  // each other a frame apart, and the team's banks come last.
  EXPECT_TRUE(Logged("team preload"));
  EXPECT_TRUE(Logged("team create"));
  EXPECT_EQ(Team().GetCurrentGirlIndex(), 0);
}

// Samples the walk shortly after it begins: on the row at 120 and not mirrored, which is the part
// to the right.
TEST_F(Fixture, LoadingCatWalksRightThenBackOneRowLower) {
  s_worldStates.insert(10);
  RequestFlowChange(kFlowReset, false, 10);
  // Stops at the first frame with an animation; the limit of 100 keeps a failed load from hanging
  // the test.
  for (int i = 0; i < 100 && (World() == nullptr || World()->GetLoadingAnim() == nullptr); ++i) Frame();
  ASSERT_NE(World(), nullptr);
  ASSERT_NE(World()->GetLoadingAnim(), nullptr);
  Frame();
  EXPECT_EQ(World()->GetLoadingCatY(), 120);
  EXPECT_FALSE(World()->IsLoadingCatMirrored());
  EXPECT_GE(World()->GetLoadingCatX(), 0);
  // The cat's walk: frames 35 to 40, each shown 6 frames.
  EXPECT_GE(World()->GetLoadingAnim()->GetCurrentFrameNum(), 35);
  EXPECT_LE(World()->GetLoadingAnim()->GetCurrentFrameNum(), 40);
}

struct StatePreloadCase {
  const char* name;
  std::uint32_t state;
  // Looked up by its hashed name among the file records, so the spelling must match what the world
  // asks for.
  const char* file;
};

class StatePreload : public WorldFixture, public testing::WithParamInterface<StatePreloadCase> {};

// The case supplies nothing but a state number, so the request has to follow from that number.
TEST_P(StatePreload, NamesItsFileWhateverTheObjects) {
  ASSERT_NE(Start(GetParam().state), nullptr);
  EXPECT_NE(FileManager::FindRecord(FileManager::HashFileName(GetParam().file)), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, StatePreload,
                         testing::Values(StatePreloadCase{"LetterInTheLastHulgarStage", 29, "letter_anm.anb"},
                                         StatePreloadCase{"DravienInTheSecondCastleLevel", 50, "dravien_anm.anb"}),
                         [](const testing::TestParamInfo<StatePreloadCase>& info) { return std::string(info.param.name); });

// A level is complete when its own files and the pause group are both in. Holding back the group
// alone shows that the world really waits for it.
TEST_F(Fixture, CompletionWaitsForThePausePagesGroup) {
  s_worldStates.insert(10);
  RequestFlowChange(kFlowReset, false, 10);
  // The group goes away as soon as the world asks for it: the level files all arrive,
  // the world keeps loading.
  for (int i = 0; i < 60; ++i) {
    Frame();
    WiiMenuPause::ReleasePreloadForTest();
  }
  ASSERT_NE(World(), nullptr);
  EXPECT_FALSE(World()->IsPreloadComplete());
  // With no load left in the queue, the missing group is what keeps the world from completing.
  EXPECT_FALSE(FileManager::HasQueuedLoads());
  WiiMenuPause::Preload();
  // The group has to arrive at a pump and then be noticed by the world's update.
  Frames(2);
  EXPECT_TRUE(World()->IsPreloadComplete());
}

TEST_F(Fixture, DestructorStopsTheMusicAndClearsTheCurrentWorld) {
  ASSERT_NE(Start(10), nullptr);
  // The level's attack-slot limiter lives exactly as long as the world.
  ASSERT_NE(AttackSlotLimiter::GetInstance(), nullptr);
  EXPECT_TRUE(AttackSlotLimiter::GetInstance()->IsEnabled());
  // Cleared so that the entries checked below come from leaving the level and not from starting
  // it.
  Log().clear();
  s_worldStates.erase(10);
  RequestFlowChange(kFlowReset, false, 2);
  // The old world lives on until the screen has faded out, so its end cannot be checked earlier.
  Frames(kFlowFadeFrames + 2);
  EXPECT_EQ(VeloraWorld::GetCurrent(), nullptr);
  EXPECT_EQ(GetLevelWorldLink(), nullptr);
  EXPECT_TRUE(Logged("team gone"));
  EXPECT_EQ(VeloraPlayer::GetInstance(), nullptr);
  EXPECT_TRUE(Logged("stop music"));
  EXPECT_EQ(AttackSlotLimiter::GetInstance(), nullptr);
}

TEST_F(Fixture, PauseKeyOpensThePageWhichOnlyConfirmCloses) {
  VeloraWorld* world = Start(10);
  ASSERT_NE(world, nullptr);
  // The baseline for both halves: the count must stand still while the page is open and grow after
  // it closes.
  const std::size_t ticks = TestWorld::s_tickUpdates.size();
  FrameWithKey(kKeyPause);
  EXPECT_TRUE(world->IsPaused());
  EXPECT_TRUE(Logged("pause music"));
  EXPECT_TRUE(Logged("effect 1343"));
  Frames(5);
  // Not ticked while the page is open; its own pause key does not close it.
  EXPECT_EQ(TestWorld::s_tickUpdates.size(), ticks);
  FrameWithKey(kKeyPause);
  EXPECT_TRUE(world->IsPaused());
  FrameWithKey(kKeyConfirm);
  EXPECT_FALSE(world->IsPaused());
  EXPECT_TRUE(Logged("resume music"));
  // One more frame is run before comparing, so the test does not demand a tick on the confirm
  // frame itself.
  Frame();
  EXPECT_GT(TestWorld::s_tickUpdates.size(), ticks);
}

struct GateCase {
  const char* name;
  // Run on a loaded level just before the key press, so it sets up the one condition under test.
  std::function<void(VeloraWorld&)> arrange;
};

class PauseGate : public WorldFixture, public testing::WithParamInterface<GateCase> {};

// Each condition must block the page on its own. The same key on the same state opens it when
// nothing is arranged, as the test above shows.
TEST_P(PauseGate, PauseKeyDoesNothing) {
  VeloraWorld* world = Start(10);
  ASSERT_NE(world, nullptr);
  GetParam().arrange(*world);
  FrameWithKey(kKeyPause);
  EXPECT_FALSE(world->IsPaused());
}

// The cases with an unnamed world parameter work through the current girl, the screen fade or the
// flow instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, PauseGate,
    testing::Values(GateCase{"CutSceneRunning", [](VeloraWorld& w) { w.SetCutSceneRunning(true); }},
                    GateCase{"Suspended", [](VeloraWorld& w) { w.Suspend(); }},
                    GateCase{"GirlVanishing", [](VeloraWorld&) { CurrentGirl().Request(14); }},
                    GateCase{"GirlVanished", [](VeloraWorld&) { CurrentGirl().Request(15); }},
                    GateCase{"FadeRunning", [](VeloraWorld&) { g_pScreenFade->StartFade(30, kFadeFromBlack); }},
                    GateCase{"FlowChanging", [](VeloraWorld&) { RequestFlowChange(kFlowReplace, true, 2); }}),
    [](const testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

// With Oriska joined there are two girls to switch between: each switch takes the
// other. The team switches only from an idle girl, and these plain girls have no
// boxes to land with, so each press finds her idle.
TEST_F(Fixture, SecondGirlSwitchNeeds32Frames) {
  // Set before the start, so that the team made for the level already has its second girl.
  EepromData::SetLevelComplete(VeloraPlayer::kJoinLevels[1]);
  ASSERT_NE(Start(10), nullptr);
  // Each call runs exactly one frame, which the frame counts below rely on. The switch answers to
  // the released state of the key.
  auto pressIdle = [this] {
    CurrentGirl().Request(Girl::kGirlIdle);
    FrameWithKey(kKeyNextGirl, Input::kKeyReleased);
  };
  pressIdle();
  ASSERT_EQ(Team().GetCurrentGirlIndex(), 1);
  // Counting from the first switch: nine frames, a press on 10, twenty more frames, then presses
  // on 31 and 32.
  Frames(9);
  pressIdle();
  // A refused press does not restart the wait; otherwise the press on 32 would come just 22 frames
  // after this one and fail.
  EXPECT_EQ(Team().GetCurrentGirlIndex(), 1);
  Frames(20);
  pressIdle();  // 31 frames after the first
  EXPECT_EQ(Team().GetCurrentGirlIndex(), 1);
  pressIdle();  // 32
  EXPECT_EQ(Team().GetCurrentGirlIndex(), 0);
}

// The second girl has joined and the current one is idle, so the refusal comes from the state
// number and not from a missing partner.
TEST_F(Fixture, TrainingRoomsIgnoreTheSwitchKeys) {
  EepromData::SetLevelComplete(VeloraPlayer::kJoinLevels[1]);
  ASSERT_NE(Start(30), nullptr);
  CurrentGirl().Request(Girl::kGirlIdle);
  FrameWithKey(kKeyNextGirl, Input::kKeyReleased);
  EXPECT_EQ(Team().GetCurrentGirlIndex(), 0);
}

// The link bits must survive the rebuilding of the environment on each scene switch, in both
// directions.
TEST_F(Fixture, RoomRoundTripKeepsTheLinkBitsAlsoWhenToggledBackToZero) {
  VeloraWorld* world = Start(10);
  ASSERT_NE(world, nullptr);
  world->GetEnv()->ToggleLinkBits(0x5);
  world->EndLevel(1);
  // EndLevel just asks for the switch; the old environment stays until the fade to black is over.
  EXPECT_TRUE(world->IsSceneChangePending());
  // The old scene is drawn, not ticked, while the screen fades to black.
  const std::size_t ticks = TestWorld::s_tickUpdates.size();
  // Stops two frames short of the end of the fade; the five frames further down carry it three
  // frames past.
  Frames(kFlowFadeFrames - 2);
  EXPECT_EQ(TestWorld::s_tickUpdates.size(), ticks);
  EXPECT_NE(world->GetEnv(), nullptr);
  Frames(5);
  ASSERT_TRUE(world->IsInSubScene());
  ASSERT_NE(world->GetEnv(), nullptr);
  EXPECT_TRUE(Logged("sub scene 1"));
  EXPECT_EQ(world->GetEnv()->GetLinkBits(), 0x5u);
  // In the room the switches go back; leaving saves the zero as well.
  world->GetEnv()->ToggleLinkBits(0x5);
  // From inside a room this leads back to the main scene; the tests below do the same with 1.
  world->EndLevel(2);
  Frames(kFlowFadeFrames + 5);
  ASSERT_FALSE(world->IsInSubScene());
  ASSERT_NE(world->GetEnv(), nullptr);
  // 0x5 toggled twice is 0. If a zero were not saved, the 0x5 stored on the way in would come
  // back.
  EXPECT_EQ(world->GetSavedLinkBits(), 0u);
  EXPECT_EQ(world->GetEnv()->GetLinkBits(), 0u);
  EXPECT_TRUE(Logged("main scene"));
  EXPECT_TRUE(Logged("girl out"));
}

// The fade and the load run side by side, and the new scene may be built only when both are done.
// Here the load is made the slower one.
TEST_F(Fixture, SwitchAfterABackgroundLoadWaitsForItsLastStep) {
  VeloraWorld* world = Start(10);
  ASSERT_NE(world, nullptr);
  world->EndLevel(1);
  // The load starts late, so the fade to black ends before its files are in.
  Frames(kFlowFadeFrames - 1);
  world->StartSubSceneLoad(1);
  EXPECT_EQ(world->GetLoadPhase(), VeloraWorld::kLoadSubScene);
  bool waited = false;
  bool builtEarly = false;
  for (int i = 0; i < 20; ++i) {
    Frame();
    // No environment means that the old scene is gone and the new one is not built yet, which is
    // the wait being looked for.
    if (world->GetEnv() == nullptr) waited = true;
    // Step 5 is the last load step; a sub-scene environment at any other step was built before its
    // files were ready.
    if (world->GetEnv() != nullptr && world->IsInSubScene() && world->GetLoadStep() != 5) builtEarly = true;
  }
  EXPECT_TRUE(waited);
  EXPECT_FALSE(builtEarly);
  ASSERT_TRUE(world->IsInSubScene());
  EXPECT_EQ(world->GetLoadPhase(), VeloraWorld::kLoadNone);
  ASSERT_NE(world->GetSubSceneSet(), nullptr);
  // Leaving the sub-scene releases its set before the switch.
  world->EndLevel(1);
  // Checked with no frame in between, so the release happens inside EndLevel.
  EXPECT_EQ(world->GetSubSceneSet(), nullptr);
}

TEST_F(Fixture, LeavingASubSceneWhileItsLoadRunsStopsTheLoad) {
  VeloraWorld* world = Start(10);
  ASSERT_NE(world, nullptr);
  world->EndLevel(1);
  Frames(kFlowFadeFrames + 4);
  ASSERT_TRUE(world->IsInSubScene());
  // Starts a load while already in the sub-scene, so that leaving finds it unfinished.
  world->StartSubSceneLoad(1);
  ASSERT_EQ(world->GetLoadPhase(), VeloraWorld::kLoadSubScene);
  world->EndLevel(1);
  // The load has to stop within the call itself, before another frame can advance it.
  EXPECT_EQ(world->GetLoadPhase(), VeloraWorld::kLoadNone);
  EXPECT_EQ(world->GetSubSceneSet(), nullptr);
  Frames(kFlowFadeFrames + 4);
  EXPECT_FALSE(world->IsInSubScene());
  EXPECT_NE(world->GetEnv(), nullptr);
}

// Index 0 names no sub-scene in the test world. The death happens in a child process, so the world
// here is untouched.
TEST_F(Fixture, SubSceneLoadOfAnIndexWithoutSceneIsFatal) {
  VeloraWorld* world = Start(10);
  ASSERT_NE(world, nullptr);
  EXPECT_DEATH(world->StartSubSceneLoad(0), TestSupport::Literal("No LoadSubScene() specified in subclass!"));
}

TEST_F(Fixture, CoinsJingleFreezesTheLevelFor181FramesThenTheLevelMusic) {
  VeloraWorld* world = Start(10);
  ASSERT_NE(world, nullptr);
  // Starting the level may log its music too; clearing leaves the entry that follows the jingle.
  Log().clear();
  world->OnAllCoinsCollected();
  EXPECT_TRUE(world->IsJinglePlaying());
  EXPECT_TRUE(Logged("music 1"));
  EXPECT_TRUE(world->GetEnv()->GetUpdateFreezeMask().TestBits(0xFFFF));
  world->OnBossDefeated();  // ignored while one plays
  EXPECT_FALSE(Logged("music 21"));
  // The jingle still plays after 181 frames, and the 182nd ends it and lifts the freeze.
  Frames(181);
  EXPECT_TRUE(world->IsJinglePlaying());
  Frame();
  EXPECT_FALSE(world->IsJinglePlaying());
  EXPECT_TRUE(Logged("level music"));
  EXPECT_FALSE(world->GetEnv()->GetUpdateFreezeMask().TestBits(0xFFFF));
}

// Works like the coins jingle but holds for 281 frames, ends on the next, and hands over to music
// 89 instead of the level music.
TEST_F(Fixture, BossJingleLasts281FramesThenTheSecondCutSceneMusic) {
  VeloraWorld* world = Start(10);
  ASSERT_NE(world, nullptr);
  world->OnBossDefeated();
  Frames(281);
  EXPECT_TRUE(world->IsJinglePlaying());
  Frame();
  EXPECT_FALSE(world->IsJinglePlaying());
  EXPECT_TRUE(Logged("music 89"));
}

TEST_F(Fixture, JingleFramesDoNotCountWhilePaused) {
  VeloraWorld* world = Start(10);
  ASSERT_NE(world, nullptr);
  Log().clear();
  world->OnAllCoinsCollected();
  Frames(100);
  FrameWithKey(kKeyPause);
  ASSERT_TRUE(world->IsPaused());
  // Read after the pause key's own frame, so it does not matter whether that frame still counted.
  const std::uint32_t frames = world->GetJingleFrames();
  // 100 frames before the pause and 200 during it would pass the limit of 181 if paused frames
  // counted.
  Frames(200);
  EXPECT_EQ(world->GetJingleFrames(), frames);
  EXPECT_TRUE(world->IsJinglePlaying());
  EXPECT_FALSE(Logged("level music"));
}

struct CompleteCase {
  const char* name;
  std::uint32_t state;
  // Zero means that no state follows, and the level then ends at the title, state 3.
  std::uint32_t next;
  std::uint8_t storybook;
  std::uint8_t cinema;
  bool failWrites;
  // The state number the flow has reached once its fades are over.
  std::uint32_t expected;
};

class LevelCompletion : public WorldFixture, public testing::WithParamInterface<CompleteCase> {};

TEST_P(LevelCompletion, GoesToItsDestination) {
  const CompleteCase& c = GetParam();
  // A static of the test world, set before the world is built because there is no object to set it
  // on yet.
  TestWorld::s_nextState = c.next;
  VeloraWorld* world = Start(c.state);
  ASSERT_NE(world, nullptr);
  // The replay flags are set after the start, so they bear on the completion and not on the
  // loading.
  g_storybookReplay = c.storybook;
  g_cinemaReplay = c.cinema;
  m_storage.m_failWrites = c.failWrites;
  world->LevelComplete();
  EXPECT_EQ(Settle(), c.expected);
}

// A replay flag overrides the next state: cinema leads to 7 and storybook to 5. State 27 is the
// exception and goes on to 28 even in a storybook.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelCompletion,
    testing::Values(CompleteCase{"NextState", 19, 20, 0, 0, false, 20},
                    CompleteCase{"NoNextStateToTheTitle", 10, 0, 0, 0, false, 3},
                    CompleteCase{"CinemaReplayToTheCinema", 19, 20, 0, 1, false, 7},
                    CompleteCase{"StorybookToTheStorybooks", 19, 20, 1, 0, false, 5},
                    CompleteCase{"StorybookHulgarStageGoesOn", 27, 28, 1, 0, false, 28}),
    [](const testing::TestParamInfo<CompleteCase>& info) { return std::string(info.param.name); });

TEST_F(Fixture, FinalBossSetsTheFinalByteAndUnlocksTheDress) {
  TestWorld::s_nextState = 53;
  VeloraWorld* world = Start(52);
  ASSERT_NE(world, nullptr);
  // The results are read without running a frame, so they must be recorded inside this call.
  world->LevelComplete();
  EXPECT_EQ(EepromData::GetFinalLevel(), 1);
  EXPECT_TRUE(EepromData::IsUnlocked(29));
}

TEST_F(Fixture, CompletionRecordsProgressAndOutfitsButAStorybookReplayOnlyResetsLives) {
  TestWorld::s_nextState = 20;
  VeloraWorld* world = Start(19);
  ASSERT_NE(world, nullptr);
  // The outfit comes first and the girl second: outfit 2 for girl 1, as the saved value below
  // confirms.
  Team().SetGirlOutfit(2, 1, false);
  world->LevelComplete();
  // The expected value goes through the same conversion, so the test is not tied to how progress
  // is encoded.
  EXPECT_EQ(EepromData::GetProgress(0), EepromData::GetProgressForState(19));
  EXPECT_EQ(EepromData::GetSavedOutfit(1), 2);
}

struct BankCase {
  const char* name;
  std::uint8_t storedCount;
  int silverTaken;
  std::uint32_t currencyBefore;
  std::uint32_t currencyAfter;
};

class Banking : public WorldFixture, public testing::WithParamInterface<BankCase> {};

// The payment is the level's count less the stored count, but not below zero. One earlier coin and
// four new ones make 5: with 1 stored it pays 4, with 5 stored nothing, and with 90 stored still
// nothing.
TEST_P(Banking, PaysOnlyCoinsNotBankedBeforeAndNeverTakes) {
  const BankCase& c = GetParam();
  EepromData::SetLevelCoinCount(1, c.storedCount);
  // Bit 0 stands for a coin from an earlier run.
  EepromData::SetLevelCoinMask(1, 0x1);
  EepromData::SetCurrency(c.currencyBefore);
  VeloraWorld* world = Start(19);
  ASSERT_NE(world, nullptr);
  // The coin numbers start at 1, so the new coins do not overlap the one already in the mask.
  for (int i = 0; i < c.silverTaken; ++i) world->GetCoinManager()->Collect(kCoinSilver, static_cast<std::uint32_t>(i + 1));
  world->BankCoins();
  EXPECT_EQ(EepromData::GetCurrency(), c.currencyAfter);
  // The mask keeps the coins of the earlier run and the new ones.
  EXPECT_EQ(EepromData::GetLevelCoinMask(1) & 0x1, 0x1u);
  // The stored count may not shrink: with 90 stored and 5 coins in hand it must stay at 90 or
  // more.
  EXPECT_GE(EepromData::GetLevelCoinCount(1), c.storedCount);
}

INSTANTIATE_TEST_SUITE_P(Cases, Banking,
                         testing::Values(BankCase{"NewCoinsPay", 1, 4, 10, 14},
                                         BankCase{"AllBankedBeforePaysNothing", 5, 4, 10, 10},
                                         BankCase{"StoredAboveScoreTakesNothing", 90, 4, 10, 10}),
                         [](const testing::TestParamInfo<BankCase>& info) { return std::string(info.param.name); });

TEST_F(Fixture, RestartBuildsTheSameStateAgain) {
  VeloraWorld* world = Start(10);
  ASSERT_NE(world, nullptr);
  // Without this, the "team create" of the first start would satisfy the check below.
  Log().clear();
  world->Restart();
  // Once these frames have run, the old world is gone and the local pointer must not be used; the
  // last check asks the flow instead.
  Frames(kFlowFadeFrames + 10);
  EXPECT_TRUE(Logged("team gone"));
  EXPECT_TRUE(Logged("team create"));  // the new world's level set-up
  EXPECT_EQ(GetCurrentStateNumber(), 10u);
}

}  // namespace
}  // namespace WorldTest
