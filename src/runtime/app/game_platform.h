// Everything outside the game that the game thread is handed before it starts. The
// program fills it with the real devices (src/main); tests and headless runs fill it
// with their own. Members left empty mean "not on this platform".
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/base/game_clock.h"
#include "runtime/files/file_manager.h"
#include "runtime/flow/frame_hooks.h"
#include "runtime/render/renderer.h"
#include "runtime/sound/sample_mixer.h"

namespace Input {
class Backend;
}
class SaveStorage;

struct GamePlatform {
  // The drawing device and the desktop size it is laid out for (null: whatever
  // Renderer::SetPlatform installed).
  Renderer::DeviceFactory createDevice = nullptr;
  Renderer::DesktopSizeQuery desktopSize = nullptr;
  // The mixer and where its mix goes (null: Sound::SilentMixer, nothing heard).
  Sound::MixerMaker makeMixer = nullptr;
  Input::Backend* input = nullptr;
  SaveStorage* saveStorage = nullptr;
  // The generator's seed (the program passes the clock's time).
  std::uint32_t randomSeed = 0;
  // When a queued file read counts as finished.
  FileManager::CompletionPolicy fileCompletion = FileManager::CompletionPolicy::kAsReadsFinish;
  // What reads queued files (null: each read done on the game thread as it starts,
  // finished at the next pump).
  FileManager::AsyncReaderMaker makeFileReader = nullptr;
  // The clock of every wall-clock read of game code (null: the machine's).
  GameClock* clock = nullptr;
  // The installer's language value (null: none, English).
  bool (*readLanguageValue)(char* buffer, std::size_t size) = nullptr;
  // Writes a screenshot of the logical screen (A8R8G8B8 words, row by row).
  bool (*writeScreenshot)(const std::uint32_t* pixels, int width, int height) = nullptr;
  // Frames are counted from 1 as they are presented; this one is also written as a
  // screenshot (0: none), so a check sees a given frame however slow the machine.
  std::uint32_t screenshotFrame = 0;
  // Called once when this frame has been presented (0: never), so an unattended run
  // ends at a frame the program counts rather than after some time.
  std::uint32_t stopFrame = 0;
  void (*stopAtFrame)() = nullptr;
  // What the layers above the runtime do at fixed points of each frame.
  Game::FrameHooks frameHooks;
};
