#include "platform/audio/mixer.h"
#include "tools/replay/replay_runner.h"

#include <cstring>
#include <memory>

#include "game/game_state_factory.h"
#include "game/game_wiring.h"
#include "gameplay/input/game_action_map.h"
#include "gameplay/level/level_world_link.h"
#include "levels/world/velora_world.h"
#include "levels/world/wii_menu_pause.h"
#include "platform/render/sdl_graphics_device.h"
#include "runtime/app/game_main.h"
#include "runtime/app/game_platform.h"
#include "runtime/base/app_flags.h"
#include "runtime/base/game_clock.h"
#include "runtime/flow/game_flow.h"
#include "runtime/gamesound/game_sound.h"
#include "runtime/input/input.h"
#include "runtime/render/frame_throttle.h"
#include "runtime/render/renderer.h"
#include "runtime/save/eeprom_data.h"
#include "runtime/save/save_data.h"
#include "tools/replay/replay_expectation.h"
#include "tools/replay/replay_save_files.h"
#include "tools/replay/scripted_backend.h"

namespace {

// The wide screen of a 16:9 desktop, as most players see the game.
constexpr int kScreenWidth = ReplayScript::kScreenWidth;
constexpr int kScreenHeight = ReplayScript::kScreenHeight;

std::unique_ptr<Platform::GraphicsDevice> HeadlessDevice(int, int, std::string& error) {
  return Platform::CreateHeadlessGraphicsDevice(kScreenWidth, kScreenHeight, error);
}

bool WideDesktop(int& width, int& height) {
  width = 1920;
  height = 1080;
  return true;
}

ReplayRunner* s_runner = nullptr;

// The state is current, or the flow has asked for it (the top of its stack), so a
// level's end counts on the frame it asks for the next state, built or not.
bool HasFlowReached(std::uint32_t state) {
  if (GetCurrentStateNumber() == state) return true;
  const int depth = Game::GetFlowStackDepth();
  return depth > 0 && static_cast<std::uint32_t>(Game::GetFlowStackEntry(depth - 1)) == state;
}
ScriptedBackend* s_backend = nullptr;

}  // namespace

ReplayRunner::ReplayRunner(const ReplayOptions& options, const ReplayScript& script, std::FILE* out,
                           std::FILE* errors)
    : m_options(options), m_script(script), m_out(out), m_errors(errors) {}

int ReplayRunner::Run() {
  m_target = m_options.hasState ? m_options.state : 0;
  if (!Game::CanMakeGameState(m_target)) {
    std::fprintf(m_errors, "velora_replay: game state %u has no state class in this program\n", m_target);
    return kExitBadInput;
  }
  if (m_options.frames != 0) {
    m_lastFrame = m_options.frames - 1;
  } else {
    m_lastFrame = m_script.GetLastFrame() + ReplayOptions::kDefaultTail;
  }

  ScriptedBackend backend;
  m_save = MemorySaveStorage{};
  m_save.m_file = m_options.save;
  FrameStepClock clock;
  backend.SetFrameStart(&OnFrameStart, this);
  backend.SetMousePresent(!m_options.noMouse);

  GamePlatform platform;
  platform.createDevice = m_options.createDevice != nullptr ? m_options.createDevice : &HeadlessDevice;
  platform.desktopSize = m_options.desktopSize != nullptr ? m_options.desktopSize : &WideDesktop;
  platform.input = &backend;
  platform.saveStorage = &m_save;
  platform.randomSeed = m_options.seed;
  platform.fileCompletion = FileManager::CompletionPolicy::kAllAtNextPump;
  platform.clock = &clock;
  platform.makeMixer = &Platform::MakeMixer;
  Game::WireGame(platform);
  m_queueBegin = platform.frameHooks.queueBegin;
  m_queueEnd = platform.frameHooks.queueEnd;
  platform.frameHooks.queueBegin = &OnQueueBegin;
  platform.frameHooks.queueEnd = &OnQueueEnd;

  g_quitRequested = 0;
  g_appActive = 1;
  g_deviceReady = 1;
  g_windowedOnly = true;
  GetFrameThrottle().SetEnabled(false);
  s_runner = this;
  s_backend = &backend;
  Game::SetStepObserver(&OnStep);
  const int gameExit = Game::RunGameMain(platform, &Game::MakeGameState);
  Game::SetStepObserver(nullptr);
  GetFrameThrottle().SetEnabled(true);
  g_quitRequested = 0;
  s_runner = nullptr;
  s_backend = nullptr;

  if (gameExit != 0) {
    std::fprintf(m_errors, "velora_replay: the game thread ended with code %d\n", gameExit);
    return kExitFailed;
  }
  if (m_failed) return kExitFailed;
  m_checksum = ReplayProbe::Checksum(m_last);
  std::fprintf(m_out, "end %s\n", ReplayProbe::TraceLine(m_frame, m_last).c_str());
  std::fprintf(m_out, "lead-in %u frames, played %u frames\n", m_leadIn, GetFramesRun());
  std::fprintf(m_out, "checksum 0x%08x\n", m_checksum);
  std::fflush(m_out);
  if (m_options.hasExpectState && !m_reachedExpected) {
    std::fprintf(m_errors, "velora_replay: the flow did not reach state %u by frame %u (it is in state %u)\n",
                 m_options.expectState, m_frame, m_last.stateNumber);
    return kExitFailed;
  }
  return kExitOk;
}

// The game leaves its last state to the process's end; a replay deletes it while
// the renderer still runs, so its teardown is played too and a second run in the
// same process starts clean.
void ReplayRunner::OnStep(const char* step) {
  if (std::strcmp(step, "RendererShutdown") != 0) return;
  // The draw queue outlives the run: it drops the last frame's sprites now, before
  // their files go.
  if (s_runner != nullptr && s_runner->m_queueBegin != nullptr && s_runner->m_queueEnd != nullptr) {
    s_runner->m_queueBegin();
    s_runner->m_queueEnd();
  }
  Game::ResetGameFlowForTest();
  // As a state change does: the deleted state's sounds are let go while the file
  // manager still runs, so the next run's sound start finds no stale list.
  GameSound::ResetPreloadList();
  // The pause page's group is loaded once for the process; the next run's file
  // manager would never finish a ref of this one's.
  WiiMenuPause::ReleasePreloadForTest();
}

void ReplayRunner::OnFrameStart(void* context) { static_cast<ReplayRunner*>(context)->FrameStart(); }

void ReplayRunner::OnQueueBegin() {
  if (s_runner == nullptr) return;
  if (s_runner->m_queueBegin != nullptr) s_runner->m_queueBegin();
  s_runner->BeforeStateUpdate();
}

void ReplayRunner::OnQueueEnd() {
  if (s_runner == nullptr) return;
  if (s_runner->m_queueEnd != nullptr) s_runner->m_queueEnd();
  s_runner->AfterStateUpdate();
}

// A level starts on its first tick: the frame after its load phase has ended.
bool ReplayRunner::IsReadyToStart() const {
  Game::State* state = Game::GetCurrentState();
  if (state == nullptr || GetCurrentStateNumber() != m_target) return false;
  if (m_target != 0 && !m_stateRequested) return false;
  if (const auto* world = dynamic_cast<const VeloraWorld*>(state)) return world->GetLoadPhase() == 0;
  return true;
}

// Input is read right after this, so the keys of a frame are set here.
void ReplayRunner::FrameStart() {
  if (m_quitting) return;
  if (!m_started) {
    if (!IsReadyToStart()) {
      if (++m_leadIn > ReplayOptions::kLeadInLimit)
        Fail("game state " + std::to_string(m_target) + " did not start within " +
             std::to_string(ReplayOptions::kLeadInLimit) + " frames");
      return;
    }
    m_started = true;
    m_frame = 0;
  } else {
    ++m_frame;
  }
  ApplyScriptLines();
}

void ReplayRunner::ApplyScriptLines() {
  using Device = ReplayScript::Device;
  using Kind = ReplayScript::Kind;
  for (auto& slot : m_pressed) slot[0] = slot[1] = false;
  for (bool& key : m_keyPressed) key = false;
  for (bool& button : m_buttonPressed) button = false;
  m_padPressed = 0;
  m_pointerMoved = false;
  const auto& lines = m_script.GetLines();
  while (m_nextLine < lines.size() && lines[m_nextLine].frame == m_frame) {
    const ReplayScript::Line& line = lines[m_nextLine++];
    if (line.kind == Kind::kEndLevel) {
      m_pendingExits.push_back(line.exitIndex);
      continue;
    }
    if (line.kind == Kind::kPointer) {
      m_pointerGiven = m_pointerMoved = true;
      m_pointerX = line.x;
      m_pointerY = line.y;
      continue;
    }
    const bool down = line.kind == Kind::kDown;
    const bool press = line.kind == Kind::kPress;
    switch (line.device) {
      case Device::kAction:
        (press ? m_pressed : m_held)[line.action][line.pad] = press || down;
        break;
      case Device::kKey:
        (press ? m_keyPressed : m_keyHeld)[line.code % kKeySlots] = press || down;
        break;
      case Device::kMouseButton:
        (press ? m_buttonPressed : m_buttonHeld)[line.code % kButtonSlots] = press || down;
        break;
      case Device::kPadBits:
        if (press) {
          m_padPressed |= line.code;
        } else if (down) {
          m_padHeld |= line.code;
        } else {
          m_padHeld &= static_cast<std::uint16_t>(~line.code);
        }
        break;
    }
  }
  // The map's defaults: a script names actions, the keys follow the game's table.
  static const GameActionMap s_map(0);
  s_backend->ClearAll();
  for (int action = 0; action < kActionSlots && action < GameActionMap::kActionCount; ++action) {
    if (m_held[action][0] || m_pressed[action][0]) s_backend->SetKey(s_map.GetKey(action), true);
    if (m_held[action][1] || m_pressed[action][1]) s_backend->AddPadBits(s_map.GetMask(action));
  }
  for (int code = 0; code < kKeySlots; ++code)
    if (m_keyHeld[code] || m_keyPressed[code]) s_backend->SetKey(static_cast<std::uint16_t>(code), true);
  s_backend->AddPadBits(static_cast<std::uint16_t>(m_padHeld | m_padPressed));
  for (int button = 0; button < kButtonSlots; ++button)
    s_backend->SetMouseButton(button, m_buttonHeld[button] || m_buttonPressed[button]);
  s_backend->SetScreenSize(GetLogicalScreenWidth(), GetLogicalScreenHeight());
  if (m_pointerMoved) s_backend->SetPointer(m_pointerX, m_pointerY);
}

// The title screen's step, which the debug screen does not take: a save the game
// accepts fills the slots, anything else leaves them blank; play goes on in slot 0.
void ReplayRunner::TakeSaveIntoSlots() {
  m_saveTaken = true;
  if (SaveData::IsSaveValid()) {
    EepromData::LoadSlotsFromSaveBuffer();
  } else {
    // A new save, as the save menu begins one: the header set and the slots
    // cleared, or the first commit would write a file the game itself refuses.
    // Nothing is written yet, so a file found here is kept at that commit.
    const bool writing = SaveData::IsWriteEnabled();
    SaveData::SetWriteEnabled(false);
    SaveData::Reset();
    SaveData::SetWriteEnabled(writing);
  }
  EepromData::SetCurrentSlot(0);
  if (m_options.unlockAll) EepromData::FillAll();
}

void ReplayRunner::BeforeStateUpdate() {
  if (m_quitting) return;
  if (!m_saveTaken) TakeSaveIntoSlots();
  // As the debug screen starts a state: once its own start has settled.
  if (m_target != 0 && !m_stateRequested && GetCurrentStateNumber() == 0 && !IsFlowChangeInProgress()) {
    RequestFlowChange(kFlowReplace, true, m_target);
    m_stateRequested = true;
  }
  if (!m_builtSeen && GetCurrentStateNumber() == m_target && (m_target == 0 || m_stateRequested)) {
    m_builtSeen = true;
    if (m_options.observer != nullptr) m_options.observer->OnStateBuilt();
  }
  if (!m_started) return;
  for (std::uint8_t exitIndex : m_pendingExits) {
    LevelWorldLink* world = GetLevelWorldLink();
    if (world == nullptr) {
      Fail("end-level " + std::to_string(exitIndex) + " at frame " + std::to_string(m_frame) +
           ": no level world is running");
      break;
    }
    world->EndLevel(exitIndex);
  }
  m_pendingExits.clear();
}

void ReplayRunner::AfterStateUpdate() {
  if (!m_started || m_quitting) return;
  m_last = ReplayProbe::Take();
  if (m_pointerGiven && !m_options.noMouse) {
    if (Input::Mouse* mouse = Input::GetMouse()) {
      m_last.hasPointer = true;
      m_last.pointer = mouse->GetPosition();
    }
  }
  if (m_options.observer != nullptr) m_options.observer->OnFrameEnd(m_frame);
  if (m_options.traceEvery != 0 && m_frame % m_options.traceEvery == 0)
    std::fprintf(m_out, "%s\n", ReplayProbe::TraceLine(m_frame, m_last).c_str());
  if (m_options.hasExpectState && !m_reachedExpected && HasFlowReached(m_options.expectState)) {
    m_reachedExpected = true;
    std::fprintf(m_out, "reached state %u at frame %u\n", m_options.expectState, m_frame);
    Quit();
  }
  if (m_frame >= m_lastFrame) Quit();
}

void ReplayRunner::Fail(const std::string& message) {
  std::fprintf(m_errors, "velora_replay: %s\n", message.c_str());
  m_failed = true;
  Quit();
}

void ReplayRunner::Quit() {
  m_quitting = true;
  g_quitRequested = 1;
}

bool OptionsFromExpectation(const ReplayExpectation& expectation, ReplayOptions& options, std::string& error) {
  options = ReplayOptions{};
  if (expectation.state) {
    options.hasState = true;
    options.state = *expectation.state;
  }
  options.frames = expectation.frames.value_or(0);
  options.seed = expectation.seed.value_or(1);
  if (expectation.expectState) {
    options.hasExpectState = true;
    options.expectState = *expectation.expectState;
  }
  options.unlockAll = expectation.unlockAll;
  options.noMouse = expectation.noMouse;
  if (!expectation.save.empty()) {
    std::vector<std::uint8_t> bytes;
    if (!ReplayTools::ReadSaveFile(expectation.GetSavePath(), bytes, error)) return false;
    options.save = std::move(bytes);
  }
  return true;
}
