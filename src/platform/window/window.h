// The main window and the first thread's event pump. The first thread owns the
// window: it makes it, pumps its events and applies every change to it (display
// mode, size) while holding the frame lock, which the game thread holds around a
// frame's drawing and present.
#pragma once

#include <functional>
#include <mutex>
#include <string>

namespace Platform {

// Starts SDL's video and events (with the window class name set); false with a reason.
bool InitVideo(std::string& error);
void ShutdownVideo();

bool GetDesktopSize(int& width, int& height);

// Made hidden at (100, 100) with the given client size; not resizable.
bool CreateMainWindow(int clientWidth, int clientHeight, const char* utf8Title, std::string& error);
void ShowMainWindow();
void DestroyMainWindow();

// The lock around a frame's drawing and around window changes.
std::recursive_mutex& FrameMutex();

// What the event pump reports; each runs on the first thread.
struct WindowCallbacks {
  std::function<void()> onQuit;                 // close, SIGTERM, SIGINT
  std::function<void(bool active)> onActivate;  // focus gained or lost
  std::function<void()> onRestored;             // the window came back from minimised
  std::function<void()> onSoundKey;             // F3 pressed
  std::function<void()> onIdle;                 // each pass of the pump, at least every 100 ms
};

// Pumps events until a quit was reported or keepRunning answers false.
void RunEventLoop(const WindowCallbacks& callbacks, const std::function<bool()>& keepRunning);

// Wakes the event pump (e.g. when the game thread has ended).
void WakeEventLoop();

// Asks the first thread to switch the window: desktop full screen, or windowed and
// minimised (unless windowed play was asked for, see SetKeepWindowVisible).
void RequestWindowMode(bool windowed);
void SetKeepWindowVisible(bool keep);
// Resizes the window's client area, on the first thread under the frame lock.
void ResizeMainWindow(int clientWidth, int clientHeight);

// Makes the executable's folder the current directory; a failure is fatal.
void SetWorkingDirectory();

// Failed checks show a box titled "Assert" where a display exists.
void InstallAssertPresenter();

// A start-up problem the user can mend (missing data): on stderr, and in a box
// where a display exists (VELORA_NO_DIALOGS=1 turns boxes off for unattended runs).
void ShowStartupError(const char* text);

}  // namespace Platform
