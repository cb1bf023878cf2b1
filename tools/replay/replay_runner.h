// Runs the whole program headless at the fixed tick with a script's input: the
// real wiring and frame steps, a software device without a window, the throttle
// off, every queued read complete at the next pump, sound stepped by the tick, a
// clock that moves one frame a frame and a fixed seed. Prints the trace and, at the
// end, the checksum of the world.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "runtime/render/renderer.h"
#include "runtime/save/memory_save_storage.h"
#include "tools/replay/replay_probe.h"
#include "tools/replay/replay_script.h"

class ReplayExpectation;

// Told of a run's milestones, for measurements in the same process (benchmarks).
class ReplayObserver {
 public:
  virtual ~ReplayObserver() = default;
  // The started state exists for the first time (its constructor has run).
  virtual void OnStateBuilt() {}
  // After the state's update of each frame from frame 0 on.
  virtual void OnFrameEnd(std::uint32_t frame) { (void)frame; }
};

struct ReplayOptions {
  bool hasState = false;
  std::uint32_t state = 0;
  // The most frames from frame 0; 0 = the script's last frame and kDefaultTail
  // frames more. Reaching the expected state ends the run earlier.
  std::uint32_t frames = 0;
  std::uint32_t seed = 1;
  std::uint32_t traceEvery = 0;  // 0: no trace
  bool hasExpectState = false;
  std::uint32_t expectState = 0;
  // The save file's bytes the game finds at start-up; none: there is no file.
  std::optional<std::vector<std::uint8_t>> save;
  // The debug screen's unlock-all on the current slot, after the save is taken in.
  bool unlockAll = false;
  // No pointer device: the mouse cannot be read, there is no cursor.
  bool noMouse = false;

  // Null: a headless software device of the wide screen.
  Renderer::DeviceFactory createDevice = nullptr;
  // Null: a 16:9 desktop, so the wide screen.
  Renderer::DesktopSizeQuery desktopSize = nullptr;
  ReplayObserver* observer = nullptr;

  static constexpr std::uint32_t kDefaultTail = 600;
  // Frames the program may take before frame 0 (the start fades, the level's load).
  static constexpr std::uint32_t kLeadInLimit = 20'000;
};

class ReplayRunner {
 public:
  static constexpr int kExitOk = 0;
  static constexpr int kExitFailed = 1;  // ran, but not as asked
  static constexpr int kExitBadInput = 2;

  ReplayRunner(const ReplayOptions& options, const ReplayScript& script, std::FILE* out, std::FILE* errors);

  // Runs once; the program's services are started and stopped inside.
  int Run();

  std::uint32_t GetChecksum() const { return m_checksum; }
  std::uint32_t GetFramesRun() const { return m_started ? m_frame + 1 : 0; }
  std::uint32_t GetLeadInFrames() const { return m_leadIn; }
  const ReplayProbe::Snapshot& GetLastSnapshot() const { return m_last; }
  // The save file as the run left it (its writes counted, the kept copy beside).
  const MemorySaveStorage& GetSaveStorage() const { return m_save; }

 private:
  static void OnFrameStart(void* context);
  static void OnQueueBegin();
  static void OnQueueEnd();
  static void OnStep(const char* step);

  void FrameStart();
  void BeforeStateUpdate();
  void AfterStateUpdate();
  bool IsReadyToStart() const;
  void ApplyScriptLines();
  void TakeSaveIntoSlots();
  void Fail(const std::string& message);
  void Quit();

  ReplayOptions m_options;
  const ReplayScript& m_script;
  std::FILE* m_out;
  std::FILE* m_errors;

  std::uint32_t m_target = 0;
  bool m_stateRequested = false;
  bool m_started = false;
  bool m_builtSeen = false;
  bool m_quitting = false;
  bool m_failed = false;
  bool m_reachedExpected = false;
  bool m_saveTaken = false;
  std::uint32_t m_frame = 0;
  std::uint32_t m_leadIn = 0;
  std::uint32_t m_lastFrame = 0;
  std::size_t m_nextLine = 0;
  std::vector<std::uint8_t> m_pendingExits;
  ReplayProbe::Snapshot m_last;
  std::uint32_t m_checksum = 0;

  MemorySaveStorage m_save;

  static constexpr int kActionSlots = 32;
  bool m_held[kActionSlots][2] = {};
  bool m_pressed[kActionSlots][2] = {};
  // Keys, pad bits and pointer buttons the script names itself.
  static constexpr int kKeySlots = 256;
  static constexpr int kButtonSlots = 2;
  bool m_keyHeld[kKeySlots] = {};
  bool m_keyPressed[kKeySlots] = {};
  std::uint16_t m_padHeld = 0;
  std::uint16_t m_padPressed = 0;
  bool m_buttonHeld[kButtonSlots] = {};
  bool m_buttonPressed[kButtonSlots] = {};
  bool m_pointerGiven = false;
  bool m_pointerMoved = false;
  int m_pointerX = 0, m_pointerY = 0;

  void (*m_queueBegin)() = nullptr;
  void (*m_queueEnd)() = nullptr;
};

// The options a stored replay's expectation asks for, its save file read; false
// with "path: what is wrong" when that file cannot be taken.
bool OptionsFromExpectation(const ReplayExpectation& expectation, ReplayOptions& options, std::string& error);
