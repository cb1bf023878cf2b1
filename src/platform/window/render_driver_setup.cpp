#include "platform/window/render_driver_setup.h"

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "runtime/base/assert.h"

namespace Platform {
namespace {

constexpr int kProbeTimeoutMs = 5000;
constexpr unsigned kGlRenderer = 0x1F01;
constexpr std::size_t kLongestAnswer = 512;

std::mutex s_mutex;
bool s_chosen = false;
RenderDriver s_driver = RenderDriver::kSoftware;
pid_t s_probe = -1;
int s_probeOutput = -1;

// In the child: make a hidden GL window and context and print the renderer string.
[[noreturn]] void RunProbe(int out) {
  std::string answer;
  if (SDL_Init(SDL_INIT_VIDEO) == 0) {
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window != nullptr && SDL_GL_CreateContext(window) != nullptr) {
      using GetString = const unsigned char* (*)(unsigned);
      auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
      const unsigned char* renderer = getString != nullptr ? getString(kGlRenderer) : nullptr;
      if (renderer != nullptr) answer = reinterpret_cast<const char*>(renderer);
    }
  }
  if (answer.size() > kLongestAnswer) answer.resize(kLongestAnswer);
  for (std::size_t done = 0; done < answer.size();) {
    const ssize_t n = ::write(out, answer.data() + done, answer.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // No exit handlers: they belong to the parent.
  ::_exit(0);
}

void StartProbe() {
  int fds[2];
  if (::pipe(fds) != 0) return;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    RunProbe(fds[1]);
  }
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return;
  }
  s_probe = pid;
  s_probeOutput = fds[0];
}

// The child's answer; empty when it gave none in time.
std::string FinishProbe() {
  // A child forked once SDL runs would share its display connection.
  if (s_probe < 0 && SDL_WasInit(SDL_INIT_VIDEO) == 0) StartProbe();
  std::string answer;
  if (s_probeOutput >= 0) {
    char buffer[256];
    for (;;) {
      pollfd p{s_probeOutput, POLLIN, 0};
      if (::poll(&p, 1, kProbeTimeoutMs) <= 0) {
        answer.clear();
        break;
      }
      const ssize_t n = ::read(s_probeOutput, buffer, sizeof buffer);
      if (n <= 0) break;
      answer.append(buffer, static_cast<std::size_t>(n));
      if (answer.size() > kLongestAnswer) answer.resize(kLongestAnswer);
    }
    ::close(s_probeOutput);
    s_probeOutput = -1;
  }
  if (s_probe > 0) {
    ::kill(s_probe, SIGKILL);  // gone already unless it hung
    int status = 0;
    ::waitpid(s_probe, &status, 0);
    s_probe = -1;
  }
  return answer;
}

bool LeftToMachine() {
  const DriverRequest request = ParseDriverSetting(std::getenv(kRenderDriverSetting));
  return request != DriverRequest::kOpenGL && request != DriverRequest::kSoftware;
}

}  // namespace

void StartRenderDriverChoice() {
  std::lock_guard<std::mutex> lock(s_mutex);
  if (!s_chosen && s_probe < 0 && LeftToMachine()) StartProbe();
}

RenderDriver ChosenRenderDriver() {
  std::lock_guard<std::mutex> lock(s_mutex);
  if (s_chosen) return s_driver;
  const RenderDriverChoice choice = ChooseRenderDriver(std::getenv(kRenderDriverSetting), &FinishProbe);
  s_driver = choice.driver;
  s_chosen = true;
  // Naming the driver turns SDL's command batching off unless asked for.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  // The software renderer writes straight into the window's pixels, not through a
  // GL texture of its own.
  if (s_driver == RenderDriver::kSoftware) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  DebugPrintf("%s\n", choice.debugLine.c_str());
  return s_driver;
}

}  // namespace Platform
