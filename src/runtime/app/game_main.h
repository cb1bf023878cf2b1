// The game thread: every service started and stopped in one fixed order, and the
// frame loop with each step of a frame in one fixed order.
#pragma once

#include <cstddef>
#include <cstdint>

// The game thread's answer when the drawing device cannot start; the process ends
// with it (its low byte, 173, is what the shell sees).
inline constexpr int kRendererFailedCode = 0xDEAD;

namespace Input {
class Backend;
}
class SaveStorage;

// What the platform layer hands the game thread before it starts: the devices the
// game reads input from and the file its progress is saved in.
struct GamePlatform {
  Input::Backend* input = nullptr;
  SaveStorage* saveStorage = nullptr;
  // The installer's language value (null: none, English).
  bool (*readLanguageValue)(char* buffer, std::size_t size) = nullptr;
  // Writes a screenshot of the logical screen (A8R8G8B8 words, row by row).
  bool (*writeScreenshot)(const std::uint32_t* pixels, int width, int height) = nullptr;
};
void SetGamePlatform(const GamePlatform& platform);

// The next frame is read back before it is presented and handed to the platform's
// screenshot writer. Safe from any thread and from a signal handler.
void RequestScreenshot();

int RunGameMain();
void InitGame();
void RunMainLoop();

// Seen before each start-up, frame and shut-down step, with the step's name
// (tests record the order; nothing in the game watches).
using StepObserver = void (*)(const char* step);
void SetStepObserver(StepObserver observer);
