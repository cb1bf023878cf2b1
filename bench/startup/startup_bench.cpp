// The program as a user starts it: time from the process's start to its first
// presented frame, the CPU one idle frame of the debug screen costs, and the peak
// resident memory. The program runs as a child under SDL's offscreen video driver
// and the dummy audio driver, with HOME and the XDG folders in a temporary folder.
// Goals: first frame under 300 ms, an idle frame under 1 ms of CPU, peak resident
// memory under 64 MiB. On a machine without a GPU the drawing goes through Mesa's
// software rasteriser, whose threads and libraries count as the program's.
#include <benchmark/benchmark.h>

#include <dirent.h>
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
#include <sstream>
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
constexpr double kIdleFrameGoalMs = 1.0;
constexpr double kPeakMemoryGoalMiB = 64.0;
constexpr auto kSettle = std::chrono::milliseconds(500);
constexpr auto kIdleWindow = std::chrono::seconds(2);
constexpr double kLineTimeoutSeconds = 10.0;
constexpr const char* kFirstFrameLine = "Renderer: first frame presented";
constexpr const char* kGameThreadName = "VeloraGame";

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

Child Spawn(const std::vector<std::string>& args) {
  Child child;
  int fds[2];
  if (pipe(fds) != 0) return child;
  const std::string home = TemporaryHome();
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  for (const std::string& set :
       {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config", "XDG_DATA_HOME=" + home + "/data",
        "XDG_CONFIG_DIRS=" + home + "/etc", std::string("SDL_VIDEODRIVER=offscreen"),
        std::string("SDL_AUDIODRIVER=dummy"), std::string("VELORA_WINDOWED=1"), std::string("VELORA_NO_DIALOGS=1")})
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

// Reads the child's debug output until a line holding the text arrives.
bool WaitForLine(Child& child, const char* text) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(kLineTimeoutSeconds);
  std::size_t searched = 0;
  while (Clock::now() < deadline) {
    if (child.log.find(text, searched > 64 ? searched - 64 : 0) != std::string::npos) return true;
    searched = child.log.size();
    pollfd p{child.stderrFd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(child.stderrFd, buffer, sizeof buffer);
    if (n <= 0) return child.log.find(text) != std::string::npos;
    child.log.append(buffer, static_cast<std::size_t>(n));
  }
  return false;
}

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
void Startup_FirstFrame(benchmark::State& state) {
  if (ProgramMissing(state)) return;
  double worstMs = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    Child child = Spawn({VELORA_PROGRAM});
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

// The budget of one frame at 60 Hz.
void IdleFrame_Baseline(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(kFrameBudgetSeconds);
  state.SetItemsProcessed(state.iterations());
}

// CPU per frame over a stretch of idle frames on the debug screen; the game
// thread alone, or every thread of the process (the drawing driver's included).
void IdleFrame(benchmark::State& state, const char* threadName) {
  if (ProgramMissing(state)) return;
  for (auto _ : state) {
    Child child = Spawn({VELORA_PROGRAM});
    if (!WaitForLine(child, kFirstFrameLine)) {
      state.SkipWithError(("no first frame; output:\n" + child.log).c_str());
      Stop(child);
      break;
    }
    std::this_thread::sleep_for(kSettle);
    const auto t0 = Clock::now();
    const std::uint64_t cpu0 = CpuNs(child.pid, threadName);
    std::this_thread::sleep_for(kIdleWindow);
    const std::uint64_t cpu1 = CpuNs(child.pid, threadName);
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    const double peakMiB = StatusMiB(child.pid, "VmHWM:");
    const double anonMiB = StatusMiB(child.pid, "RssAnon:");
    Stop(child);
    // The frame throttle paces the loop at 60 Hz.
    const double frames = seconds / kFrameBudgetSeconds;
    const double perFrame = static_cast<double>(cpu1 - cpu0) / 1e9 / frames;
    state.SetIterationTime(perFrame);
    state.counters["cpu_ms_per_frame"] = perFrame * 1000.0;
    state.counters["goal_ms"] = kIdleFrameGoalMs;
    state.counters["peak_rss_MiB"] = peakMiB;
    state.counters["anon_rss_MiB"] = anonMiB;
    state.counters["goal_MiB"] = kPeakMemoryGoalMiB;
  }
  state.SetItemsProcessed(state.iterations());
}

void IdleFrame_GameThread(benchmark::State& state) { IdleFrame(state, kGameThreadName); }
void IdleFrame_WholeProcess(benchmark::State& state) { IdleFrame(state, nullptr); }

BENCHMARK(Startup_Baseline)->Name("Startup/Baseline")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(Startup_FirstFrame)->Name("Startup/FirstFrame")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(IdleFrame_Baseline)->Name("IdleFrame/Baseline")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(IdleFrame_GameThread)->Name("IdleFrame/GameThread")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(IdleFrame_WholeProcess)->Name("IdleFrame/WholeProcess")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
