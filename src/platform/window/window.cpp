/*
 * Drives the main window through SDL: one thread pumps events, hands them to listeners and
 * callbacks, and changes the window's mode and size. RequestWindowMode and ResizeMainWindow only
 * leave their wishes in atomics and wake the pump; RunEventLoop then carries them out through
 * ApplyPending. Those changes, like showing and destroying the window, take the frame mutex, so
 * they cannot fall inside a frame drawn under it. InitVideo comes before the window is made, and
 * DestroyMainWindow before ShutdownVideo.
 */
#include "platform/window/window.h"

#include <SDL.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <unistd.h>

#include "platform/paths/paths.h"
#include "platform/window/render_driver_setup.h"
#include "platform/window/window_manager.h"
#include "platform/window/window_sdl.h"
#include "runtime/base/assert.h"

namespace Platform {
namespace {

constexpr const char* kWindowClassName = "VantorClass";
constexpr int kWindowX = 100;
constexpr int kWindowY = 100;
constexpr Uint32 kEventWaitMs = 100;

struct WindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};

std::unique_ptr<SDL_Window, WindowDeleter> s_window;
std::recursive_mutex s_frameMutex;
std::mutex s_listenerMutex;
std::map<int, EventListener> s_listeners;
int s_nextListener = 1;
Uint32 s_wakeEvent = 0;

// Full screen is 0, so an empty slot needs a value of its own, -1.
enum : int { kNoRequest = -1, kFullScreen = 0, kWindowed = 1 };
std::atomic<int> s_pendingMode{kNoRequest};
std::atomic<bool> s_keepVisible{false};
std::atomic<int> s_pendingWidth{0};
std::atomic<int> s_pendingHeight{0};
bool s_toldNoWindowManager = false;

void ApplyPending() {
  // Reading a slot also empties it, so a request is applied once, and of several mode requests
  // made between two passes only the last counts. Requests taken while there is no window are
  // dropped.
  const int mode = s_pendingMode.exchange(kNoRequest);
  const int width = s_pendingWidth.exchange(0);
  const int height = s_pendingHeight.exchange(0);
  if (!s_window || (mode == kNoRequest && width == 0)) return;
  std::lock_guard<std::recursive_mutex> frame(s_frameMutex);
  SDL_Window* w = s_window.get();
  if (mode == kFullScreen) {
    if (SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(w);
    // Nobody would honour it: the window keeps its size, and so does the picture.
    if (WindowManagerHonoursFullScreen(w)) {
      SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else if (!s_toldNoWindowManager) {
      s_toldNoWindowManager = true;
      std::fprintf(stderr, "Window: no window manager runs, so the game stays in its window\n");
    }
    // The grab and the hidden cursor apply even when the window could not go full screen.
    SDL_SetWindowGrab(w, SDL_TRUE);
    SDL_ShowCursor(SDL_DISABLE);
  } else if (mode == kWindowed) {
    SDL_SetWindowFullscreen(w, 0);
    SDL_SetWindowGrab(w, SDL_FALSE);
    SDL_ShowCursor(SDL_ENABLE);
    // Windowed only while in the background.
    if (!s_keepVisible) SDL_MinimizeWindow(w);
  }
  // Comes after the mode switch, so a size asked for along with windowed mode reaches a window
  // already told to leave full screen.
  if (width > 0 && height > 0) SDL_SetWindowSize(w, width, height);
}

void Dispatch(const SDL_Event& e, const WindowCallbacks& cb, bool& quit) {
  {
    // The lock is held while the listeners run and is not recursive, so a listener must not add or
    // remove listeners itself.
    std::lock_guard<std::mutex> lock(s_listenerMutex);
    for (auto& [id, listener] : s_listeners) listener(e);
  }
  switch (e.type) {
    case SDL_QUIT:
      quit = true;
      if (cb.onQuit) cb.onQuit();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          quit = true;
          if (cb.onQuit) cb.onQuit();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (cb.onActivate) cb.onActivate(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (cb.onActivate) cb.onActivate(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          if (cb.onRestored) cb.onRestored();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_F3 && cb.onSoundKey) cb.onSoundKey();
      break;
    default:
      break;
  }
}

// Tells whether a message box could be seen. SDL's dummy and offscreen drivers show nothing, and
// an empty display variable counts as unset.
bool DisplayExists() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  if (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0) return false;
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x != nullptr && *x != '\0') || (wl != nullptr && *wl != '\0');
}

// Unattended runs (CI under a virtual display) ask for no boxes: one would wait
// for a click that never comes.
bool DialogsAllowed() {
  // Only the exact value 1 turns boxes off; 0 or any other text leaves them on.
  const char* off = std::getenv("VELORA_NO_DIALOGS");
  return DisplayExists() && !(off != nullptr && std::strcmp(off, "1") == 0);
}

void PresentAssert(const char* text) {
  if (DialogsAllowed()) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Assert", text, nullptr);
}

bool SetCurrentDirectory(const char* path) { return ::chdir(path) == 0; }

}  // namespace

bool InitVideo(std::string& error) {
  // The class name the window manager sees.
  ::setenv("SDL_VIDEO_X11_WMCLASS", kWindowClassName, 0);
  ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClassName, 0);
  // SDL reads these names while it starts, so they are set before SDL_Init. The final 0 in the
  // setenv calls keeps a value the user has already put in the environment.
  SDL_SetHint(SDL_HINT_APP_NAME, kWindowClassName);
  // Desktop full screen must survive losing focus; we minimise ourselves.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = SDL_GetError();
    return false;
  }
  SDL_DisableScreenSaver();
  // A private event type that only wakes the pump: Dispatch has no case for it, though listeners
  // do receive it.
  s_wakeEvent = SDL_RegisterEvents(1);
  return true;
}

void ShutdownVideo() { SDL_Quit(); }

bool GetDesktopSize(int& width, int& height) {
  SDL_DisplayMode mode;
  // On failure the caller's width and height stay untouched. Display 0 is the one asked about.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
  width = mode.w;
  height = mode.h;
  return true;
}

bool CreateMainWindow(int clientWidth, int clientHeight, const char* utf8Title, std::string& error) {
  // A GL renderer needs a GL window from the start: made later on the game thread,
  // SDL would re-create the window under the event pump. The software renderer
  // needs none, and then no GL library is loaded at all.
  const bool gl = ChosenRenderDriver() == RenderDriver::kOpenGL;
  // With high DPI allowed, the drawable area can have more pixels than the client size given here.
  s_window.reset(SDL_CreateWindow(utf8Title, kWindowX, kWindowY, clientWidth, clientHeight,
                                  (gl ? SDL_WINDOW_OPENGL : 0) | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!s_window) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

void ShowMainWindow() {
  // The game thread may be making its renderer on the window right now.
  std::lock_guard<std::recursive_mutex> frame(s_frameMutex);
  if (s_window) SDL_ShowWindow(s_window.get());
}

void DestroyMainWindow() {
  std::lock_guard<std::recursive_mutex> frame(s_frameMutex);
  s_window.reset();
}

// The pointer is borrowed: null before creation, and invalid once DestroyMainWindow has run.
SDL_Window* MainSdlWindow() { return s_window.get(); }

std::recursive_mutex& FrameMutex() { return s_frameMutex; }

int AddEventListener(EventListener listener) {
  std::lock_guard<std::mutex> lock(s_listenerMutex);
  // Ids count up from 1 and the map is sorted by id, so listeners run in the order they were
  // added.
  const int id = s_nextListener++;
  s_listeners.emplace(id, std::move(listener));
  return id;
}

void RemoveEventListener(int id) {
  // Dispatch holds this lock during its calls, so once removal returns on another thread the
  // listener is no longer running. An unknown id does nothing.
  std::lock_guard<std::mutex> lock(s_listenerMutex);
  s_listeners.erase(id);
}

void RunEventLoop(const WindowCallbacks& callbacks, const std::function<bool()>& keepRunning) {
  bool quit = false;
  while (!quit && keepRunning()) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, kEventWaitMs)) {
      // Drains the queue before any window change. It stops at the first quit, so a close event
      // followed by SDL_QUIT reports onQuit once.
      do {
        Dispatch(e, callbacks, quit);
      } while (!quit && SDL_PollEvent(&e));
    }
    // Reached after a timeout as well, so a request whose wake event was lost waits about 100 ms
    // at most when no events arrive.
    ApplyPending();
    if (callbacks.onIdle) callbacks.onIdle();
  }
}

void WakeEventLoop() {
  // 0 means InitVideo has not registered the type yet, and -1 is SDL's answer when it has no event
  // numbers left.
  if (s_wakeEvent == 0 || s_wakeEvent == static_cast<Uint32>(-1)) return;
  SDL_Event e;
  SDL_zero(e);
  e.type = s_wakeEvent;
  SDL_PushEvent(&e);
}

void RequestWindowMode(bool windowed) {
  // Stored before the wake, so the pump finds the request when it gets up.
  s_pendingMode = windowed ? kWindowed : kFullScreen;
  WakeEventLoop();
}

// Read only when a switch to windowed mode is applied; a window already minimised stays so.
void SetKeepWindowVisible(bool keep) { s_keepVisible = keep; }

void ResizeMainWindow(int clientWidth, int clientHeight) {
  s_pendingWidth = clientWidth;
  s_pendingHeight = clientHeight;
  WakeEventLoop();
}

void SetWorkingDirectory() {
  const char* appPath = ProgramFolder().c_str();
  Assert(SetCurrentDirectory( appPath ), "SetCurrentDirectory failed (%d)", errno);
}

void InstallAssertPresenter() { Debug::SetAssertPresenter(&PresentAssert); }

// Also usable before InitVideo: with no current video driver DialogsAllowed answers false, and the
// text goes to stderr alone.
void ShowStartupError(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  if (DialogsAllowed()) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, kWindowClassName, text, nullptr);
}

}  // namespace Platform
