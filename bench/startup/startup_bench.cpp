// The program as a user starts it: time from the process's start to its first
// presented frame, the CPU one idle frame of the debug screen costs on each drawing
// path, the peak resident memory, and the frames drawn per second. The program runs
// as a child under SDL's offscreen video driver and the dummy audio driver, with
// HOME and the XDG folders in a temporary folder; it counts its own frames and says
// so on SIGUSR2, so every figure is per frame really drawn.
// Goals on a machine without a GPU (the default path is then the software
// renderer): first frame under 300 ms, under 3 ms of whole-process CPU per idle
// frame, at least 59.5 and never more than 60 frames a second, peak resident
// memory under 80 MiB. On GL without a GPU, Mesa's rasteriser threads and libraries
// count as the program's.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrameBudgetSeconds = 1.0 / 60.0;
constexpr double kFirstFrameGoalMs = 300.0;
constexpr double kIdleFrameGoalMs = 3.0;
constexpr double kPeakMemoryGoalMiB = 80.0;
constexpr double kFewestFramesPerSecond = 59.5;
constexpr auto kSettle = std::chrono::milliseconds(500);
constexpr auto kIdleWindow = std::chrono::seconds(3);
constexpr auto kFrameRateWindow = std::chrono::seconds(10);
constexpr double kLineTimeoutSeconds = 10.0;
constexpr const char* kFirstFrameLine = "Renderer: first frame presented";
constexpr const char* kFramesLine = "Main loop: frame ";
constexpr const char* kGameThreadName = "VeloraGame";

// The drawing paths: the machine's own choice, and each one forced.
constexpr const char* kDefaultPath = "";
constexpr const char* kOpenGL = "opengl";
constexpr const char* kSoftware = "software";

// A temporary home for the child, removed at exit.
const std::string& TemporaryHome() {
  static const std::string s_home = [] {
    std::string home = TestSupport::MakeTempFolder("velora-startup").string();
    std::atexit([] { TestSupport::RemoveTempFolder(TemporaryHome()); });
    return home;
  }();
  return s_home;
}

struct Child {
  pid_t pid = -1;
  int stderrFd = -1;
  std::string log;
};

Child Spawn(const std::vector<std::string>& args, const char* driver = kDefaultPath) {
  Child child;
  int fds[2];
  if (pipe(fds) != 0) return child;
  const std::string home = TemporaryHome();
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "VELORA_RENDER_DRIVER=", 21) != 0) env.emplace_back(*e);
  for (const std::string& set :
       {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config", "XDG_DATA_HOME=" + home + "/data",
        "XDG_CONFIG_DIRS=" + home + "/etc", std::string("SDL_VIDEODRIVER=offscreen"),
        std::string("SDL_AUDIODRIVER=dummy"), std::string("VELORA_WINDOWED=1"), std::string("VELORA_NO_DIALOGS=1"),
        std::string("VELORA_RENDER_DRIVER=") + driver})
    env.push_back(set);
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  child.stderrFd = fds[0];
  return child;
}

// Reads the child's debug output until a line holding the text arrives after the
// given offset; answers where the text starts, or npos.
std::size_t WaitForText(Child& child, const char* text, std::size_t from = 0) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(kLineTimeoutSeconds);
  for (;;) {
    const std::size_t at = child.log.find(text, from);
    if (at != std::string::npos && child.log.find('\n', at) != std::string::npos) return at;
    if (Clock::now() >= deadline) return std::string::npos;
    pollfd p{child.stderrFd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(child.stderrFd, buffer, sizeof buffer);
    if (n <= 0) return std::string::npos;
    child.log.append(buffer, static_cast<std::size_t>(n));
  }
}

bool WaitForLine(Child& child, const char* text) { return WaitForText(child, text) != std::string::npos; }

int Stop(Child& child) {
  int status = 0;
  if (child.pid > 0) {
    kill(child.pid, SIGTERM);
    WaitForLine(child, "FileManager: shutdown");
    waitpid(child.pid, &status, 0);
  }
  if (child.stderrFd >= 0) close(child.stderrFd);
  child.pid = -1;
  return status;
}

// The program's own count of frames presented and when its last throttle ended.
struct FrameCount {
  double frames = 0;
  double endNanos = 0;
};

bool CountFrames(Child& child, FrameCount& out) {
  const std::size_t from = child.log.size();
  kill(child.pid, SIGUSR2);
  const std::size_t at = WaitForText(child, kFramesLine, from);
  if (at == std::string::npos) return false;
  unsigned long long frames = 0;
  long long nanos = 0;
  if (std::sscanf(child.log.c_str() + at, "Main loop: frame %llu, throttle ended at %lld ns", &frames, &nanos) != 2)
    return false;
  out.frames = static_cast<double>(frames);
  out.endNanos = static_cast<double>(nanos);
  return true;
}

// CPU time of the child's threads in ns, all of them or the one with this name.
std::uint64_t CpuNs(pid_t pid, const char* threadName = nullptr) {
  std::uint64_t total = 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const auto& task : fs::directory_iterator(tasks, error)) {
    if (threadName != nullptr) {
      std::string name;
      std::getline(std::ifstream(task.path() / "comm"), name);
      if (name != threadName) continue;
    }
    std::uint64_t ns = 0;
    std::ifstream(task.path() / "schedstat") >> ns;
    total += ns;
  }
  return total;
}

double StatusMiB(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::strtod(line.c_str() + std::strlen(field), nullptr) / 1024.0;
  }
  return 0;
}

bool ProgramMissing(benchmark::State& state) {
  if (access(VELORA_PROGRAM, X_OK) == 0) return false;
  state.SkipWithError("the program is not built: " VELORA_PROGRAM);
  return true;
}

// Process start to the first line of a shell that prints at once.
void Startup_Baseline(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = Clock::now();
    Child child = Spawn({"/bin/sh", "-c", "echo ready >&2"});
    if (!WaitForLine(child, "ready")) state.SkipWithError("the shell did not answer");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    Stop(child);
  }
  state.SetItemsProcessed(state.iterations());
}

// Process start to the program's first presented frame (the debug screen).
void Startup_FirstFrame(benchmark::State& state, const char* driver) {
  if (ProgramMissing(state)) return;
  double worstMs = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    Child child = Spawn({VELORA_PROGRAM}, driver);
    if (!WaitForLine(child, kFirstFrameLine)) {
      state.SkipWithError(("no first frame; output:\n" + child.log).c_str());
      Stop(child);
      break;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(seconds);
    worstMs = std::max(worstMs, seconds * 1000.0);
    Stop(child);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["worst_ms"] = worstMs;
  state.counters["goal_ms"] = kFirstFrameGoalMs;
}

// One stretch of idle frames on the debug screen, measured once per path and
// shared by the whole-process and game-thread cases.
struct IdleFigures {
  std::string error;
  double processMsPerFrame = 0;
  double gameThreadMsPerFrame = 0;
  double framesPerSecond = 0;
  double peakMiB = 0;
  double anonMiB = 0;
};

IdleFigures MeasureIdle(const char* driver, std::chrono::seconds window) {
  IdleFigures f;
  Child child = Spawn({VELORA_PROGRAM}, driver);
  FrameCount c0, c1;
  if (!WaitForLine(child, kFirstFrameLine)) {
    f.error = "no first frame; output:\n" + child.log;
  } else {
    std::this_thread::sleep_for(kSettle);
    const bool first = CountFrames(child, c0);
    const std::uint64_t process0 = CpuNs(child.pid), game0 = CpuNs(child.pid, kGameThreadName);
    std::this_thread::sleep_for(window);
    const bool second = CountFrames(child, c1);
    const std::uint64_t process1 = CpuNs(child.pid), game1 = CpuNs(child.pid, kGameThreadName);
    f.peakMiB = StatusMiB(child.pid, "VmHWM:");
    f.anonMiB = StatusMiB(child.pid, "RssAnon:");
    const double frames = c1.frames - c0.frames;
    if (!first || !second || frames <= 0) {
      f.error = "the program did not count its frames; output:\n" + child.log;
    } else {
      f.processMsPerFrame = static_cast<double>(process1 - process0) / 1e6 / frames;
      f.gameThreadMsPerFrame = static_cast<double>(game1 - game0) / 1e6 / frames;
      f.framesPerSecond = frames / ((c1.endNanos - c0.endNanos) / 1e9);
    }
  }
  Stop(child);
  return f;
}

const IdleFigures& Idle(const char* driver) {
  static std::map<std::string, IdleFigures> s_measured;
  auto found = s_measured.find(driver);
  if (found == s_measured.end()) found = s_measured.emplace(driver, MeasureIdle(driver, kIdleWindow)).first;
  return found->second;
}

// CPU per frame really drawn, of every thread of the process (the drawing
// driver's included) or of the game thread alone; the default path is the baseline.
void IdleFrame(benchmark::State& state, const char* driver, bool wholeProcess) {
  if (ProgramMissing(state)) return;
  const IdleFigures& f = Idle(driver);
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  const double ms = wholeProcess ? f.processMsPerFrame : f.gameThreadMsPerFrame;
  for (auto _ : state) state.SetIterationTime(ms / 1000.0);
  state.SetItemsProcessed(state.iterations());
  state.counters["cpu_ms_per_frame"] = ms;
  state.counters["fps"] = f.framesPerSecond;
  if (wholeProcess) {
    state.counters["goal_ms"] = kIdleFrameGoalMs;
    state.counters["peak_rss_MiB"] = f.peakMiB;
    state.counters["anon_rss_MiB"] = f.anonMiB;
    state.counters["goal_MiB"] = kPeakMemoryGoalMiB;
  }
}

// The period of 60 frames a second.
void FrameRate_Baseline(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(kFrameBudgetSeconds);
  state.SetItemsProcessed(state.iterations());
}

// The mean period over ten seconds of the default path, by the program's own clock.
void FrameRate_TenSeconds(benchmark::State& state) {
  if (ProgramMissing(state)) return;
  const IdleFigures f = MeasureIdle(kDefaultPath, kFrameRateWindow);
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  for (auto _ : state) state.SetIterationTime(1.0 / f.framesPerSecond);
  state.SetItemsProcessed(state.iterations());
  state.counters["fps"] = f.framesPerSecond;
  state.counters["goal_fps_at_least"] = kFewestFramesPerSecond;
}

BENCHMARK(Startup_Baseline)->Name("Startup/Baseline")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Startup_FirstFrame, default, kDefaultPath)
    ->Name("Startup/FirstFrame")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Startup_FirstFrame, opengl, kOpenGL)
    ->Name("Startup/FirstFrameOpenGL")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IdleFrame, process_default, kDefaultPath, true)
    ->Name("IdleFrameProcess/Baseline")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IdleFrame, process_opengl, kOpenGL, true)
    ->Name("IdleFrameProcess/OpenGL")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IdleFrame, process_software, kSoftware, true)
    ->Name("IdleFrameProcess/Software")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IdleFrame, game_default, kDefaultPath, false)
    ->Name("IdleFrameGameThread/Baseline")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IdleFrame, game_opengl, kOpenGL, false)
    ->Name("IdleFrameGameThread/OpenGL")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(IdleFrame, game_software, kSoftware, false)
    ->Name("IdleFrameGameThread/Software")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameRate_Baseline)->Name("FrameRate/Baseline")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameRate_TenSeconds)->Name("FrameRate/TenSeconds")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
