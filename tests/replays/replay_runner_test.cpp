// The replay run in this process, its input and its save read by the game as a
// player's would be: a script's keys, pad bits and pointer reach the input
// service on their frames, and a save or unlock-all decides which girls have
// joined. The training room's save comes from its stored playthrough.
#include "tools/replay/replay_runner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/characters/velora_player.h"
#include "runtime/files/file_manager.h"
#include "runtime/input/input.h"
#include "tools/replay/recording_device.h"
#include "tools/replay/replay_expectation.h"
#include "tools/replay/replay_script.h"

namespace {

const std::string kScripts = VELORA_TEST_SOURCE_DIR;

class FrameObserver : public ReplayObserver {
 public:
  explicit FrameObserver(std::function<void(std::uint32_t)> onFrame) : m_onFrame(std::move(onFrame)) {}
  void OnFrameEnd(std::uint32_t frame) override { m_onFrame(frame); }

 private:
  std::function<void(std::uint32_t)> m_onFrame;
};

struct Played {
  int exit = -1;
  ReplayProbe::Snapshot last;
  int saveWrites = 0;
  std::optional<std::vector<std::uint8_t>> save;
};

std::unique_ptr<Platform::GraphicsDevice> Undrawn(int, int, std::string&) {
  return std::make_unique<ReplayTools::RecordingDevice>();
}

// Undrawn, as --no-draw: the same world, sooner.
Played Play(ReplayOptions options, const ReplayScript& script) {
  FileManager::SetDataFolder(VELORA_TEST_DATA_DIR);
  options.createDevice = &Undrawn;
  std::FILE* sink = std::tmpfile();
  ReplayRunner runner(options, script, sink != nullptr ? sink : stdout, stderr);
  Played played;
  played.exit = runner.Run();
  if (sink != nullptr) std::fclose(sink);
  played.last = runner.GetLastSnapshot();
  played.saveWrites = runner.GetSaveStorage().m_writeCount;
  played.save = runner.GetSaveStorage().m_file;
  return played;
}

ReplayScript ScriptOf(const std::string& text) {
  ReplayScript script;
  std::string error;
  EXPECT_TRUE(script.Parse(text, "test.txt", error)) << error;
  return script;
}

// What the input service holds after each frame's read.
struct InputFrame {
  std::uint32_t escape = 0, keyA = 0;
  std::uint16_t padPressed = 0, padHeld = 0, padReleased = 0;
  float pointerX = -1, pointerY = -1;
  std::uint32_t left = 0, right = 0;
};

TEST(ReplayRunnerInput, ScriptLinesReachTheInputServiceOnTheirFrames) {
  constexpr int kKeyA = 0x1E;
  constexpr std::uint16_t kBits = 0x1001;  // the hat's up and button 5
  const ReplayScript script = ScriptOf(
      "2 key escape\n"
      "4 key a down\n"
      "7 key a up\n"
      "10 pad 4097 down\n"
      "13 pad 4097 up\n"
      "16 mouse 0 0\n"
      "17 mouse 853 479\n"
      "20 click left\n"
      "22 click right down\n"
      "24 click right up\n");
  std::vector<InputFrame> frames;
  FrameObserver observer([&](std::uint32_t) {
    InputFrame f;
    const Input::Keyboard* keyboard = Input::GetKeyboard();
    f.escape = keyboard->GetKeyState(Input::kKeyEscape);
    f.keyA = keyboard->GetKeyState(kKeyA);
    if (const Input::Pad* pad = Input::GetPad(0)) {
      f.padPressed = pad->m_pressed & kBits;
      f.padHeld = pad->m_held & kBits;
      f.padReleased = pad->m_released & kBits;
    }
    Input::Mouse* mouse = Input::GetMouse();
    f.pointerX = mouse->GetPosition().x;
    f.pointerY = mouse->GetPosition().y;
    f.left = mouse->GetButtonState(ReplayScript::kLeftButton);
    f.right = mouse->GetButtonState(ReplayScript::kRightButton);
    frames.push_back(f);
  });
  ReplayOptions options;
  options.frames = 27;
  options.observer = &observer;
  ASSERT_EQ(Play(options, script).exit, ReplayRunner::kExitOk);
  ASSERT_EQ(frames.size(), 27u);

  // Escape: pressed on its frame alone.
  EXPECT_EQ(frames[1].escape, Input::kKeyUp);
  EXPECT_EQ(frames[2].escape, Input::kKeyPressed);
  EXPECT_EQ(frames[3].escape, Input::kKeyReleased);
  EXPECT_EQ(frames[4].escape, Input::kKeyUp);
  // A: held from down to up.
  EXPECT_EQ(frames[4].keyA, Input::kKeyPressed);
  EXPECT_EQ(frames[5].keyA, Input::kKeyHeld);
  EXPECT_EQ(frames[6].keyA, Input::kKeyHeld);
  EXPECT_EQ(frames[7].keyA, Input::kKeyReleased);
  EXPECT_EQ(frames[8].keyA, Input::kKeyUp);
  // The pad's bits.
  EXPECT_EQ(frames[9].padPressed | frames[9].padHeld, 0);
  EXPECT_EQ(frames[10].padPressed, kBits);
  EXPECT_EQ(frames[11].padHeld, kBits);
  EXPECT_EQ(frames[12].padHeld, kBits);
  EXPECT_EQ(frames[13].padReleased, kBits);
  EXPECT_EQ(frames[14].padReleased | frames[14].padHeld, 0);
  // The pointer at both corners of the screen, where it stays.
  EXPECT_EQ(frames[16].pointerX, 0.0f);
  EXPECT_EQ(frames[16].pointerY, 0.0f);
  EXPECT_EQ(frames[17].pointerX, 853.0f);
  EXPECT_EQ(frames[17].pointerY, 479.0f);
  EXPECT_EQ(frames[26].pointerX, 853.0f);
  EXPECT_EQ(frames[26].pointerY, 479.0f);
  // A click, and a right button held.
  EXPECT_EQ(frames[20].left, Input::kKeyPressed);
  EXPECT_EQ(frames[21].left, Input::kKeyReleased);
  EXPECT_EQ(frames[22].right, Input::kKeyPressed);
  EXPECT_EQ(frames[23].right, Input::kKeyHeld);
  EXPECT_EQ(frames[24].right, Input::kKeyReleased);
  EXPECT_EQ(frames[19].left | frames[19].right, Input::kKeyUp);
}

TEST(ReplayRunnerInput, WithoutAPointerDeviceTheGameKnowsNoCursor) {
  std::vector<float> clientX;
  std::vector<std::uint32_t> left;
  FrameObserver observer([&](std::uint32_t) {
    clientX.push_back(Input::GetMouse()->GetClientPosition().x);
    left.push_back(Input::GetMouse()->GetButtonState(ReplayScript::kLeftButton));
  });
  ReplayOptions options;
  options.frames = 4;
  options.noMouse = true;
  options.observer = &observer;
  // Pointer lines reaching the runner all the same (the reader refuses them).
  const Played played = Play(options, ScriptOf("1 mouse 300 200\n2 click left down\n"));
  ASSERT_EQ(played.exit, ReplayRunner::kExitOk);
  EXPECT_EQ(clientX, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}));
  EXPECT_EQ(left, (std::vector<std::uint32_t>{Input::kKeyUp, Input::kKeyUp, Input::kKeyUp, Input::kKeyUp}));
}

// Which girls have joined on the first frame of a state.
struct Joined {
  bool checked = false;
  bool girls[VeloraPlayer::kGirlCount] = {};
};

Joined JoinedAtTheStart(std::uint32_t state, const std::optional<std::vector<std::uint8_t>>& save, bool unlockAll) {
  Joined joined;
  FrameObserver observer([&](std::uint32_t frame) {
    if (frame != 0) return;
    const VeloraPlayer* player = VeloraPlayer::GetInstance();
    if (player == nullptr) return;
    joined.checked = true;
    for (int girl = 0; girl < VeloraPlayer::kGirlCount; ++girl) joined.girls[girl] = player->IsGirlAvailable(girl);
  });
  ReplayOptions options;
  options.hasState = true;
  options.state = state;
  options.frames = 1;
  options.save = save;
  options.unlockAll = unlockAll;
  options.observer = &observer;
  EXPECT_EQ(Play(options, ReplayScript{}).exit, ReplayRunner::kExitOk);
  return joined;
}

// Oriska joins by her training room: its save, taken into the next street level,
// makes her available there; without it she has not joined.
TEST(ReplayRunnerSaves, TheTrainingRoomsSaveBringsOriskaIntoTheStreets) {
  ReplayExpectation expectation;
  std::string error;
  ASSERT_TRUE(expectation.ReadFile(kScripts + "/train_oriska.expected", error)) << error;
  ReplayScript script;
  ASSERT_TRUE(script.ReadFile(kScripts + "/train_oriska.txt", error)) << error;
  ReplayOptions options;
  ASSERT_TRUE(OptionsFromExpectation(expectation, options, error)) << error;
  const Played training = Play(options, script);
  ASSERT_EQ(training.exit, ReplayRunner::kExitOk);
  ASSERT_GT(training.saveWrites, 0);
  const std::optional<std::vector<std::uint8_t>>& save = training.save;
  ASSERT_TRUE(save);

  constexpr std::uint32_t kStreets = 32;
  const Joined withSave = JoinedAtTheStart(kStreets, save, false);
  ASSERT_TRUE(withSave.checked);
  EXPECT_TRUE(withSave.girls[0]);
  EXPECT_TRUE(withSave.girls[1]);
  EXPECT_FALSE(withSave.girls[2]);
  const Joined without = JoinedAtTheStart(kStreets, std::nullopt, false);
  ASSERT_TRUE(without.checked);
  EXPECT_FALSE(without.girls[1]);
}

TEST(ReplayRunnerSaves, UnlockAllBringsSabethToTheBossWithoutASave) {
  constexpr std::uint32_t kGorvaldBoss = 44;
  const Joined unlocked = JoinedAtTheStart(kGorvaldBoss, std::nullopt, true);
  ASSERT_TRUE(unlocked.checked);
  EXPECT_TRUE(unlocked.girls[2]);
  const Joined plain = JoinedAtTheStart(kGorvaldBoss, std::nullopt, false);
  ASSERT_TRUE(plain.checked);
  EXPECT_FALSE(plain.girls[2]);
}

}  // namespace
