// The test rooms on the sample data set with the game's own team, factory and sounds:
// each loads, places the heroine, lets her run, pauses and resumes; one is walked to
// its exit, which completes it to the title.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/sprite/sp_anim_frame.h"
#include "engine/sprite/sp_draw_manager.h"
#include "gameplay/characters/girl.h"
#include "gameplay/characters/velora_player.h"
#include "gameplay/factory/entity_factory.h"
#include "gameplay/hud/lives_counter.h"
#include "gameplay/level/entity_factory_slot.h"
#include "gameplay/level/velora_env_main.h"
#include "gameplay/world/gym_world.h"
#include "gameplay/world/velora_player_team.h"
#include "gameplay/world/wii_menu_pause.h"
#include "gameplay/world/world_family_table.h"
#include "runtime/base/app_flags.h"
#include "runtime/files/file_manager.h"
#include "runtime/flow/game_flow.h"
#include "runtime/flow/transition_fade.h"
#include "runtime/gamesound/game_sound.h"
#include "runtime/input/fake_backend.h"
#include "runtime/input/input.h"
#include "runtime/input/keyboard.h"
#include "runtime/render/renderer.h"
#include "runtime/sound/sound.h"
#include "support/fake_graphics_device.h"

namespace {

class OtherState final : public Game::State {
 public:
  void Update() override {}
};

// Both ends of the range are test rooms. Any other number, such as the title's 3, gets a state
// that does nothing, so a finished room has somewhere to go without loading the real screen.
Game::State* MakeState(std::uint32_t number) {
  if (number >= GymWorld::kFirstState && number <= GymWorld::kLastState) return new GymWorld;
  return new OtherState;
}

class GymRooms : public testing::TestWithParam<std::uint32_t> {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FileManager::SetDataFolder(VELORA_TEST_DATA_DIR);
    FileManager::Init();
    // Reads complete at the next pump, so loading advances with the frames run here and not with
    // the speed of the disk.
    FileManager::SetCompletionPolicy(FileManager::CompletionPolicy::kAllAtNextPump);
    g_appActive = 1;
    // The fake device and desktop must be in place before Init, which lets the renderer start
    // without a window.
    Renderer::SetPlatform(&TestSupport::MakeFakeDevice, &TestSupport::SmallDesktop);
    Renderer::Init();
    Renderer::CheckDevice();
    m_queue = std::make_unique<SpDrawManager>();
    Sound::InitParams params;
    // No sound device is opened, and the settings path names no real file, so the result does not
    // depend on the machine.
    params.openDevice = false;
    params.settingsPath = "/nonexistent/vantorpc.ini";
    Sound::Init(params);
    GameSound::Init();
    Input::Init(m_input);
    Lives::Reset();
    WiiMenuPause::ReleasePreloadForTest();
    SetEntityFactory(&CreateEntityForType);
    SetWorldTeamMaker(&VeloraPlayerTeam::Make);
    Game::ResetGameFlowForTest();
    g_pScreenFade = &m_fade;
    Game::SetStateFactory(&MakeState);
    Game::SetFlowActive(true);
  }
  // The flow is reset first, while the files, renderer and sound that a running world uses are
  // still up. The draw queue and the drawn frames go before the renderer for the same reason.
  void TearDown() override {
    Game::ResetGameFlowForTest();
    g_pScreenFade = nullptr;
    WiiMenuPause::ReleasePreloadForTest();
    SetWorldTeamMaker(nullptr);
    SetEntityFactory(nullptr);
    Input::Shutdown();
    GameSound::Shutdown();
    Sound::Shutdown();
    m_queue.reset();
    SpAnim::ReleaseDrawnFrames();
    Renderer::Shutdown();
    FileManager::SetCompletionPolicy(FileManager::CompletionPolicy::kAsReadsFinish);
    FileManager::Shutdown();
  }

  // The pump comes first, so that reads which finish are seen by the flow in the same frame. The
  // flow runs between BeginFrame and EndFrame because it fills the draw queue, and drawn frames
  // are released only once the queue is done with them.
  void Frame() {
    FileManager::Pump();
    m_queue->BeginFrame();
    UpdateGameFlow();
    m_queue->EndFrame();
    SpAnim::ReleaseDrawnFrames();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Writes the key table directly. A test has to take a key through pressed, held, released and up
  // by itself.
  void Key(int code, std::uint32_t state) { Input::GetKeyboard()->m_keys[code] = state; }
  // The key counts as pressed for exactly one frame; the next frame sees it up.
  void Tap(int code) {
    Key(code, Input::kKeyPressed);
    Frame();
    Key(code, Input::kKeyUp);
  }
  // Waits at most 300 frames for the world to exist and reach load phase 0, then runs out the fade
  // with two frames to spare. If the world never comes up the result is null, so callers check it
  // before use.
  VeloraWorld* Start(std::uint32_t state) {
    RequestFlowChange(kFlowReset, false, state);
    for (int i = 0; i < 300 && (World() == nullptr || World()->GetLoadPhase() != 0); ++i) Frame();
    Frames(kFlowFadeFrames + 2);
    return World();
  }
  // Null while there is no state or the current one is not a world, as after a room has completed.
  static VeloraWorld* World() { return dynamic_cast<VeloraWorld*>(Game::GetCurrentState()); }
  static Girl* Heroine() { return VeloraPlayer::GetInstance() ? VeloraPlayer::GetInstance()->GetCurrentGirl() : nullptr; }

  static constexpr int kKeyPause = 0x1C;  // Return

  InputTest::FakeBackend m_input;
  WiiTransitionFade m_fade;
  std::unique_ptr<SpDrawManager> m_queue;
};

TEST_P(GymRooms, LoadsPlaysAndPauses) {
  VeloraWorld* world = Start(GetParam());
  ASSERT_NE(world, nullptr);
  ASSERT_EQ(world->GetLoadPhase(), VeloraWorld::kLoadNone);
  ASSERT_NE(world->GetEnv(), nullptr);
  Girl* girl = Heroine();
  ASSERT_NE(girl, nullptr);
  const Fixed startX = girl->GetX();
  Key(Input::kKeyArrowRight, Input::kKeyHeld);
  Frames(40);
  Key(Input::kKeyArrowRight, Input::kKeyUp);
  EXPECT_GT(girl->GetX(), startX);
  Tap(kKeyPause);
  EXPECT_TRUE(world->IsPaused());
  // Taken after the pause begins, as she may still move in the frame that handles the key.
  const Fixed pausedX = girl->GetX();
  Frames(10);
  EXPECT_EQ(girl->GetX(), pausedX);
  Tap(Input::kKeySpace);
  EXPECT_FALSE(world->IsPaused());
}

// Range leaves out its end, so 1 is added to take in the last room.
INSTANTIATE_TEST_SUITE_P(States, GymRooms, testing::Range<std::uint32_t>(GymWorld::kFirstState, GymWorld::kLastState + 1),
                         [](const testing::TestParamInfo<std::uint32_t>& info) {
                           // The scene becomes part of the test's name, so each state in the range
                           // needs a table row and a scene of its own.
                           return std::string(FindWorldFamilyRow(info.param)->scene);
                         });

using GymRoomExit = GymRooms;

// The pickups room is flat all the way: running right reaches the exit, and a test
// room completes to the title.
TEST_F(GymRoomExit, RunningToTheExitCompletesToTheTitle) {
  VeloraWorld* world = Start(14);
  ASSERT_NE(world, nullptr);
  Key(Input::kKeyArrowRight, Input::kKeyHeld);
  int lastX = 0;
  // Stops as soon as the flow leaves the room; 1200 frames is the limit if she gets stuck.
  for (int i = 0; i < 1200 && GetCurrentStateNumber() == 14; ++i) {
    // Read before the frame runs, because the heroine may be gone once the state changes. lastX
    // then still holds her last known place in whole pixels.
    if (Girl* girl = Heroine()) lastX = girl->GetX() / kFxOne;
    Frame();
  }
  EXPECT_EQ(GetCurrentStateNumber(), 3u);
  // Completed at the exit (x 992), not ended by a fall.
  EXPECT_GE(lastX, 900);
}

// Running right and jumping every 20 frames takes the heroine over the gaps, steps,
// walls and blocks of these rooms to their exits.
class GymRoomJumps : public GymRooms {};

TEST_P(GymRoomJumps, RunningAndJumpingReachesTheExit) {
  ASSERT_NE(Start(GetParam()), nullptr);
  Key(Input::kKeyArrowRight, Input::kKeyHeld);
  int lastX = 0;
  for (int i = 0; i < 1500 && GetCurrentStateNumber() == GetParam(); ++i) {
    // A cycle of 20 frames: pressed at 0, held from 1 to 14, released at 15, up from 16 to 19. The
    // frames with the key up make the press at the next 0 a new one, so she jumps again.
    const int phase = i % 20;
    if (phase == 0) Key(Input::kKeySpace, Input::kKeyPressed);
    if (phase == 1) Key(Input::kKeySpace, Input::kKeyHeld);
    if (phase == 15) Key(Input::kKeySpace, Input::kKeyReleased);
    if (phase == 16) Key(Input::kKeySpace, Input::kKeyUp);
    if (Girl* girl = Heroine()) lastX = girl->GetX() / kFxOne;
    Frame();
  }
  EXPECT_EQ(GetCurrentStateNumber(), 3u);
  // Leaving the room is not proof of reaching the exit; her last x shows that she got that far.
  EXPECT_GE(lastX, 900);
}

INSTANTIATE_TEST_SUITE_P(Rooms, GymRoomJumps, testing::Values(10u, 11u, 16u),
                         [](const testing::TestParamInfo<std::uint32_t>& info) {
                           return std::string(FindWorldFamilyRow(info.param)->scene);
                         });

}  // namespace
