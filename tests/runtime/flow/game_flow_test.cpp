/*
 * Checks how a requested flow change turns into a state being deleted and built. A request edits
 * the stack at once and starts a fade; the old state goes and the new one is built at the top of a
 * later frame, after a full fade to black if the change is deferred, or in the next active frame
 * if it is immediate. Tests ask for a change, step frames, and compare the reported events, the
 * fade and the stack. The flush tests add a real file folder to see what a change between two
 * states frees.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/files/file_manager.h"
#include "runtime/files/file_record.h"
#include "runtime/flow/game_flow.h"
#include "runtime/flow/flow_fixture.h"
#include "support/death.h"
#include "support/temp_folder.h"

namespace FlowTest {
namespace {

constexpr const char* kEmptyStack = "!LIST_EMPTY(&s_gameflowstack, GameFlowStack)";

using GameFlowTest = FlowFixture;

TEST_F(GameFlowTest, ImmediateResetBuildsAtTopOfNextFrameAndFadesFromBlackAtOnce) {
  RequestFlowChange(kFlowReset, false, 2);
  EXPECT_TRUE(IsFlowChangeInProgress());
  EXPECT_EQ(Game::GetCurrentState(), nullptr);
  EXPECT_TRUE(m_fade.IsActive());
  EXPECT_EQ(m_fade.GetMode(), kFadeFromBlack);
  EXPECT_EQ(m_fade.GetAlpha(), 255);
  EXPECT_EQ(Stack(), (std::vector<int>{-1, 0, 2}));

  // The building frame also steps the fade once: 1/30 of 255 is 8.5, cut to 8, so 247 is left.
  EXPECT_EQ(Frame(), (Events{"new 2", "update 2"}));
  EXPECT_EQ(GetCurrentStateNumber(), 2u);
  EXPECT_EQ(GetPreviousStateNumber(), 0u);
  EXPECT_EQ(m_fade.GetAlpha(), 255 - 8);
  // The building frame was number one, so the loop covers frames 2 to kFlowFadeFrames - 1 and the
  // single frame after it ends the change.
  for (int frame = 2; frame < kFlowFadeFrames; ++frame) {
    EXPECT_EQ(Frame(), (Events{"update 2"}));
    EXPECT_TRUE(IsFlowChangeInProgress()) << "frame " << frame;
  }
  EXPECT_EQ(Frame(), (Events{"update 2"}));
  EXPECT_EQ(m_fade.GetAlpha(), 0);
  EXPECT_FALSE(IsFlowChangeInProgress());
  EXPECT_EQ(g_stateFrameCount, static_cast<std::uint32_t>(kFlowFadeFrames));
}

TEST_F(GameFlowTest, DeferredReplaceFadesOutThenBuildsAfterDeletingTheOldState) {
  StartWith(3);
  bool asked = false;
  // The flag limits the callback to one request, although state 3 goes on updating through the
  // whole fade.
  OnUpdate()[3] = [&] {
    if (!asked) RequestFlowChange(kFlowReplace, true, 10);
    asked = true;
  };
  // The request frame still shows the state, the fade to black starts transparent.
  EXPECT_EQ(Frame(), (Events{"update 3"}));
  EXPECT_EQ(m_fade.GetMode(), kFadeToBlack);
  EXPECT_EQ(m_fade.GetAlpha(), 0);
  // The request frame does not step the fade, so frame 1 here is its first step. At frame 15 the
  // share is 0.5 and 127.5 is cut to 127.
  for (int frame = 1; frame < kFlowFadeFrames; ++frame) {
    EXPECT_EQ(Frame(), (Events{"update 3"})) << "frame " << frame;
    EXPECT_EQ(m_fade.GetAlpha(), static_cast<int>(frame / 30.0f * 255.0f)) << "frame " << frame;
  }
  // Fully black in the last frame of the old state; the fade back starts at its end.
  EXPECT_EQ(Frame(), (Events{"update 3"}));
  EXPECT_EQ(m_fade.GetMode(), kFadeFromBlack);
  EXPECT_EQ(m_fade.GetElapsed(), 0.0f);
  EXPECT_EQ(GetCurrentStateNumber(), 3u);

  EXPECT_EQ(Frame(), (Events{"delete 3", "new 10", "update 10"}));
  EXPECT_EQ(GetCurrentStateNumber(), 10u);
  EXPECT_EQ(GetPreviousStateNumber(), 3u);
  EXPECT_EQ(Stack(), (std::vector<int>{-1, 0, 10}));
  EXPECT_TRUE(IsFlowChangeInProgress());
  // The frame that built state 10 was the first of the fade back, so kFlowFadeFrames - 2 more
  // leave exactly one to go.
  Frames(kFlowFadeFrames - 2);
  EXPECT_TRUE(IsFlowChangeInProgress());
  Frame();
  EXPECT_FALSE(IsFlowChangeInProgress());
  EXPECT_EQ(m_fade.GetAlpha(), 0);
}

TEST_F(GameFlowTest, RequestsWhileADeferredChangeWaitsAreIgnored) {
  StartWith(3);
  RequestFlowChange(kFlowReplace, true, 10);
  RequestFlowChange(kFlowReplace, true, 19);  // same frame
  Frames(5);
  RequestFlowChange(kFlowReset, false, 23);  // even an immediate one
  RequestFlowChange(kFlowPush, true, 24);
  // The first request put 10 on the stack right away, long before state 10 exists; an accepted
  // later request would have changed the stack here.
  EXPECT_EQ(Stack(), (std::vector<int>{-1, 0, 10}));
  // Five frames have already passed, so this completes the fade out counted from the first
  // request. A restarted fade would delay the build checked next.
  Frames(kFlowFadeFrames - 5);
  EXPECT_EQ(Frame(), (Events{"delete 3", "new 10", "update 10"}));
}

TEST_F(GameFlowTest, RequestDuringTheFadeBackInStartsANewChangeAtOnce) {
  StartWith(3);
  RequestFlowChange(kFlowReplace, true, 10);
  Frames(kFlowFadeFrames);
  EXPECT_EQ(Frame(), (Events{"delete 3", "new 10", "update 10"}));
  Frames(3);
  // The change still counts as in progress, but its build is done, and only a change still waiting
  // for its build blocks new requests.
  ASSERT_TRUE(IsFlowChangeInProgress());
  RequestFlowChange(kFlowReplace, false, 19);
  EXPECT_EQ(m_fade.GetAlpha(), 255);
  EXPECT_EQ(Frame(), (Events{"delete 10", "new 19", "update 19"}));
}

TEST_F(GameFlowTest, ImmediateReplaceFromTheTitleBuildsTheLevelNextFrame) {
  StartWith(3);
  OnUpdate()[3] = [] { RequestFlowChange(kFlowReplace, false, 19); };
  // The request inside the update ends the frame fully black.
  EXPECT_EQ(Frame(), (Events{"update 3"}));
  // An alpha of 255 at the end of the frame shows that the new fade was not stepped in the frame
  // that requested it; one step would have left 247.
  EXPECT_EQ(m_fade.GetMode(), kFadeFromBlack);
  EXPECT_EQ(m_fade.GetAlpha(), 255);
  OnUpdate().clear();
  EXPECT_EQ(Frame(), (Events{"delete 3", "new 19", "update 19"}));
  EXPECT_EQ(m_fade.GetAlpha(), 255 - 8);
}

// A restart takes its number from the caller, not from the stack, so the current number is passed
// in.
TEST_F(GameFlowTest, DeferredRestartBuildsTheSameNumberAnewWithTheStackUntouched) {
  StartWith(19);
  RequestFlowChange(kFlowRestart, true, GetCurrentStateNumber());
  Frames(kFlowFadeFrames);
  EXPECT_EQ(Frame(), (Events{"delete 19", "new 19", "update 19"}));
  EXPECT_EQ(Stack(), (std::vector<int>{-1, 0, 19}));
}

// A restart with another number builds that state but leaves the stack alone: 20 runs while 19
// stays on top. A later pop or push therefore works from 19's entry.
TEST_F(GameFlowTest, ImmediateJumpBuildsTheGivenNumber) {
  StartWith(19);
  RequestFlowChange(kFlowRestart, false, 20);
  EXPECT_EQ(Frame(), (Events{"delete 19", "new 20", "update 20"}));
  EXPECT_EQ(GetCurrentStateNumber(), 20u);
  EXPECT_EQ(Stack(), (std::vector<int>{-1, 0, 19}));
  Frames(kFlowFadeFrames);
  EXPECT_FALSE(IsFlowChangeInProgress());
}

TEST_F(GameFlowTest, PushThenPopReturnsToTheStateBelow) {
  StartWith(3);
  RequestFlowChange(kFlowPush, false, 5);
  EXPECT_EQ(Stack(), (std::vector<int>{-1, 0, 3, 5}));
  EXPECT_EQ(Frame(), (Events{"delete 3", "new 5", "update 5"}));
  Frames(kFlowFadeFrames);
  // The number given with a pop is not used: 0 is passed, yet state 3 comes back because it is the
  // entry below 5.
  RequestFlowChange(kFlowPop, true, 0);
  Frames(kFlowFadeFrames);
  EXPECT_EQ(Frame(), (Events{"delete 5", "new 3", "update 3"}));
  EXPECT_EQ(Stack(), (std::vector<int>{-1, 0, 3}));
}

// A reset leaves -1 and 0 under the requested state. The first pop uncovers 0 and the second
// uncovers -1, which the factory sees as 255, the low byte of -1. The passed 7 plays no part, and
// the error comes from the frame that builds, not from the request.
TEST_F(GameFlowTest, PopsAfterAResetRequestTheDebugScreenThenAnInvalidState) {
  StartWith(3);
  RequestFlowChange(kFlowPop, false, 7);
  EXPECT_EQ(Frame(), (Events{"delete 3", "new 0", "update 0"}));
  Frames(kFlowFadeFrames);
  RequestFlowChange(kFlowPop, false, 7);
  EXPECT_EQ(Stack(), (std::vector<int>{-1}));
  EXPECT_DEATH(Frame(), TestSupport::Literal(" ERROR:  The game has tried to go to an invalid game-state 255."));
}

// A push needs an entry too, so the first change has to be a reset. Each death statement runs in a
// child process, so the stack in this process is still empty for the next one.
TEST_F(GameFlowTest, EmptyStackIsFatalWhereAnEntryIsNeeded) {
  // Nothing was reset: the stack is empty.
  EXPECT_DEATH(RequestFlowChange(kFlowPop, false, 0), TestSupport::Literal(kEmptyStack));
  EXPECT_DEATH(RequestFlowChange(kFlowPush, false, 3), TestSupport::Literal(kEmptyStack));
  EXPECT_DEATH(Game::ActivateTopState(), TestSupport::Literal(kEmptyStack));
}

// ResetFlowStack(3) leaves -1, 0 and 3, so two pops keep just -1. The third pop empties the stack
// and answers kFlowNone; only the fourth is fatal. A replace needs an entry below the top one, so
// it already fails with -1 alone.
TEST_F(GameFlowTest, PoppingTheLastEntryAnswersNoneAndAReplaceOnOneEntryIsFatal) {
  Game::ResetFlowStack(3);
  Game::PopState();
  Game::PopState();
  EXPECT_EQ(Game::PopState(), kFlowNone);
  EXPECT_DEATH(Game::PopState(), TestSupport::Literal(kEmptyStack));
  Game::ResetFlowStack(3);
  Game::PopState();
  Game::PopState();
  EXPECT_DEATH(Game::ReplaceTopState(4), TestSupport::Literal(kEmptyStack));
}

TEST_F(GameFlowTest, InvalidChangeTypeIsFatal) {
  StartWith(3);
  EXPECT_DEATH(RequestFlowChange(kFlowInvalid, false, 3), TestSupport::Literal("!\"invalid change type!\""));
}

TEST_F(GameFlowTest, NothingRunsWhileInactiveAndTheFadeResumesWhereItWas) {
  RequestFlowChange(kFlowReset, false, 3);
  Frames(10);
  // Elapsed counts whole frames, so the exact float comparisons below hold.
  const float elapsed = m_fade.GetElapsed();
  g_appActive = 0;
  EXPECT_EQ(Frame(), Events{});
  EXPECT_EQ(Frame(), Events{});
  EXPECT_EQ(m_fade.GetElapsed(), elapsed);
  g_appActive = 1;
  EXPECT_EQ(Frame(), (Events{"update 3"}));
  EXPECT_EQ(m_fade.GetElapsed(), elapsed + 1.0f);
}

// An inactive frame neither performs nor drops a pending build; it happens in the first active
// frame after it.
TEST_F(GameFlowTest, APendingBuildWaitsForTheFocus) {
  StartWith(3);
  RequestFlowChange(kFlowReplace, false, 4);
  g_appActive = 0;
  EXPECT_EQ(Frame(), Events{});
  g_appActive = 1;
  EXPECT_EQ(Frame(), (Events{"delete 3", "new 4", "update 4"}));
}

// The request arrives in the middle of the build of state 4. That frame still finishes with update
// 4, and the build must not clear the new request on its way out, or state 5 would never appear.
TEST_F(GameFlowTest, AChangeAskedForWhileTheNewStateIsBuiltIsKept) {
  StartWith(3);
  OnConstruct()[4] = [] { RequestFlowChange(kFlowReplace, false, 5); };
  RequestFlowChange(kFlowReplace, false, 4);
  EXPECT_EQ(Frame(), (Events{"delete 3", "new 4", "update 4"}));
  EXPECT_EQ(Frame(), (Events{"delete 4", "new 5", "update 5"}));
}

// With no fade to wait for, a deferred change still lets one frame pass before it builds. The
// building frame then also ends the change, as there is no fade back in.
TEST_F(GameFlowTest, WithoutAFadeAChangeEndsInTheFrameAfterItsBuild) {
  g_pScreenFade = nullptr;
  RequestFlowChange(kFlowReset, true, 3);
  EXPECT_EQ(Frame(), Events{});
  EXPECT_TRUE(IsFlowChangeInProgress());
  EXPECT_EQ(Frame(), (Events{"new 3", "update 3"}));
  EXPECT_FALSE(IsFlowChangeInProgress());
}

struct SceneByteCase {
  std::uint32_t number;
  std::uint8_t expected;
};

class SharedSceneByteTest : public FlowFixture, public ::testing::WithParamInterface<SceneByteCase> {};

TEST_P(SharedSceneByteTest, SetByTheFactoryForTheMenuStates) {
  // 77 is none of the values the factory writes for the menu states, so finding it afterwards
  // proves the byte was left alone, as for 2, 4 and 55.
  g_sharedSceneByte = 77;
  RequestFlowChange(kFlowReset, false, GetParam().number);
  Frame();
  EXPECT_EQ(g_sharedSceneByte, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Numbers, SharedSceneByteTest,
                         ::testing::Values(SceneByteCase{3, 3}, SceneByteCase{5, 13}, SceneByteCase{7, 16},
                                           SceneByteCase{8, 37}, SceneByteCase{2, 77}, SceneByteCase{4, 77},
                                           SceneByteCase{55, 77}),
                         [](const auto& info) { return "State" + std::to_string(info.param.number); });

class InvalidStateTest : public FlowFixture, public ::testing::WithParamInterface<std::uint32_t> {};

// The request accepts the number without complaint; the fatal error comes when the next frame
// tries to build it.
TEST_P(InvalidStateTest, TheFactoryRefusesTheNumber) {
  RequestFlowChange(kFlowReset, false, GetParam());
  EXPECT_DEATH(Frame(), TestSupport::Literal(" ERROR:  The game has tried to go to an invalid game-state " +
                                             std::to_string(GetParam()) + "."));
}

// 1, 6 and 9 are gaps inside the valid range, while 61 is the first number past its end.
INSTANTIATE_TEST_SUITE_P(Numbers, InvalidStateTest, ::testing::Values(1u, 6u, 9u, 61u, 127u),
                         [](const auto& info) { return "State" + std::to_string(info.param); });

TEST_F(GameFlowTest, EveryValidNumberReachesTheFactory) {
  for (std::uint32_t number = 0; number < static_cast<std::uint32_t>(kMarkerCount); ++number) {
    if (number == 1 || number == 6 || number == 9) continue;
    RequestFlowChange(kFlowReset, false, number);
    Frame();
    EXPECT_EQ(CurrentTestNumber(), number);
    // Lets the fade back in run out, so each reset starts with no change in progress.
    Frames(kFlowFadeFrames);
  }
}

// Files nobody holds are freed between two states, not before the first one.
class FlowFlushTest : public FlowFixture {
 protected:
  // The file has to be on disk and the folder set before FileManager::Init and before a test asks
  // for a reference.
  void SetUp() override {
    FlowFixture::SetUp();
    m_folder = TestSupport::MakeTempFolder("velora-flow");
    std::ofstream(m_folder / kName, std::ios::binary) << "bytes";
    FileManager::SetDataFolder(m_folder.string());
    FileManager::Init();
  }
  // The file manager goes down before its folder is deleted, and the flow fixture, set up first,
  // is torn down last.
  void TearDown() override {
    FileManager::Shutdown();
    TestSupport::RemoveTempFolder(m_folder);
    FlowFixture::TearDown();
  }
  // A record that can still be found means the file has not been freed; the lookup itself takes no
  // reference.
  static bool Held() { return FileManager::FindRecord(FileManager::HashFileName(kName)) != nullptr; }

  static constexpr const char* kName = "logo.anb";
  std::filesystem::path m_folder;
};

TEST_F(FlowFlushTest, FirstBuildFlushesNothingLaterBuildsFlushUnreferencedFiles) {
  {
    // Kept until the next flush once nothing holds it, as a preloaded file is.
    FileRef ref = FileManager::MakeRef(kName);
    // The flag has to be set while ref is alive, because dropping the last reference would
    // otherwise let the record go before the flow change is tested.
    FileManager::FindRecord(ref.GetHash())->flags |= FileManager::FileRecord::kKeepUntilFlush;
  }
  ASSERT_TRUE(Held());
  RequestFlowChange(kFlowReset, false, 2);
  Frame();
  EXPECT_TRUE(Held());
  Frames(kFlowFadeFrames);
  // This change replaces a living state, unlike the reset above, and so it flushes the file that
  // nothing references.
  RequestFlowChange(kFlowReplace, false, 3);
  Frame();
  EXPECT_FALSE(Held());
}

TEST_F(FlowFlushTest, TheSoundPreloadListIsRenewedOnlyAfterAnOldState) {
  ASSERT_EQ(GameSound::GetPreloadList(), nullptr);  // the game sound has not started
  StartWith(2);
  EXPECT_EQ(GameSound::GetPreloadList(), nullptr);
  RequestFlowChange(kFlowReplace, false, 3);
  Frame();
  EXPECT_NE(GameSound::GetPreloadList(), nullptr);
}

TEST_F(FlowFlushTest, FilesStillReferencedSurviveTheChange) {
  StartWith(2);
  // No keep flag is set here: the reference alone, alive until the end of the test, must carry the
  // file through the flush.
  FileRef ref = FileManager::MakeRef(kName);
  RequestFlowChange(kFlowReplace, false, 3);
  Frame();
  EXPECT_TRUE(Held());
}

}  // namespace
}  // namespace FlowTest
