// The busiest sample level as its replay script plays it:
// - LevelFrame: game-thread CPU per frame through a device that records but does
//   not rasterise, against the 16.7 ms frame (goal: under 1 ms);
// - LevelLoad: from the world's construction to its first tick with the files in
//   the page cache, against reading the same files with plain reads (goal: under 200 ms);
// - PeakMemory: peak resident memory (VmHWM) of velora_replay playing the level,
//   against the same program on the debug screen (goal: under 128 MiB).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "runtime/files/file_manager.h"
#include "tools/replay/child_process.h"
#include "tools/replay/recording_device.h"
#include "tools/replay/replay_expectation.h"
#include "tools/replay/replay_runner.h"
#include "tools/replay/replay_script.h"

namespace {

// The sample level with the most to tick and draw (the last castle level).
constexpr char kBusiestScript[] = "level15";

constexpr double kFrameBudgetSeconds = 1.0 / 60.0;
constexpr double kFrameGoalMs = 1.0;
constexpr double kLoadGoalMs = 200.0;
constexpr double kPeakGoalMiB = 128.0;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Level {
  std::string error;
  ReplayScript script;
  ReplayExpectation expectation;
  std::string scriptPath;
};

const Level& Busiest() {
  static const Level s_level = [] {
    Level level;
    const std::string base = std::string(VELORA_REPLAY_SCRIPTS) + "/" + kBusiestScript;
    level.scriptPath = base + ".txt";
    if (!level.script.ReadFile(level.scriptPath, level.error)) return level;
    level.expectation.ReadFile(base + ".expected", level.error);
    return level;
  }();
  return s_level;
}

ReplayTools::RecordingDevice* s_device = nullptr;

std::unique_ptr<Platform::GraphicsDevice> MakeRecordingDevice(int, int, std::string&) {
  auto device = std::make_unique<ReplayTools::RecordingDevice>();
  s_device = device.get();
  return device;
}

// CPU of each frame from frame 0, and the files held at the first tick.
class Measure final : public ReplayObserver {
 public:
  void OnStateBuilt() override { builtAt = std::chrono::steady_clock::now(); }
  void OnFrameEnd(std::uint32_t frame) override {
    const double now = ThreadSeconds();
    if (frame == 0) {
      firstTickAt = std::chrono::steady_clock::now();
      FileManager::ForEachRecord(
          [](const char* name, bool loaded, void* context) {
            if (loaded) static_cast<Measure*>(context)->files.emplace_back(name);
          },
          this);
    } else {
      frameSeconds.push_back(now - last);
    }
    last = now;
  }

  std::chrono::steady_clock::time_point builtAt, firstTickAt;
  std::vector<double> frameSeconds;
  std::vector<std::string> files;
  double last = 0;
};

struct Played {
  std::string error;
  Measure measure;
  std::uint64_t draws = 0;
};

Played Play(Renderer::DeviceFactory device) {
  Played played;
  const Level& level = Busiest();
  if (!level.error.empty()) {
    played.error = level.error;
    return played;
  }
  ReplayOptions options;
  if (!OptionsFromExpectation(level.expectation, options, played.error)) return played;
  options.createDevice = device;
  options.observer = &played.measure;
  FileManager::SetDataFolder(VELORA_DATA_FOLDER);
  std::FILE* sink = std::fopen("/dev/null", "w");
  ReplayRunner runner(options, level.script, sink, stderr);
  const int result = runner.Run();
  std::fclose(sink);
  if (result != ReplayRunner::kExitOk) played.error = "the replay of " + level.scriptPath + " failed";
  if (s_device != nullptr) played.draws = s_device->Draws();
  s_device = nullptr;
  return played;
}

// One run feeds both the frame and the load figures: a second level run in the same
// process does not load again (the engine's caches outlive the file manager).
const Played& Shared() {
  static const Played s_played = Play(&MakeRecordingDevice);
  return s_played;
}

void LevelFrame_Baseline(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(kFrameBudgetSeconds);
}

void LevelFrame_Busiest(benchmark::State& state) {
  const Played& played = Shared();
  const std::vector<double>& frames = played.measure.frameSeconds;
  if (!played.error.empty() || frames.empty()) {
    state.SkipWithError(played.error.empty() ? "no frames were played" : played.error.c_str());
    return;
  }
  double sum = 0;
  for (double s : frames) sum += s;
  const double mean = sum / static_cast<double>(frames.size());
  for (auto _ : state) state.SetIterationTime(mean);
  state.counters["frames"] = static_cast<double>(frames.size());
  state.counters["mean_ms"] = mean * 1000.0;
  state.counters["worst_ms"] = *std::max_element(frames.begin(), frames.end()) * 1000.0;
  state.counters["draws_per_frame"] = static_cast<double>(played.draws) / static_cast<double>(frames.size());
  state.counters["goal_ms"] = kFrameGoalMs;
}

std::vector<std::string> s_levelFiles;

void LevelLoad_Level(benchmark::State& state) {
  for (auto _ : state) {
    const Played& played = Shared();
    if (!played.error.empty() || played.measure.files.empty()) {
      state.SkipWithError(played.error.empty() ? "the level held no files at its first tick" : played.error.c_str());
      return;
    }
    s_levelFiles = played.measure.files;
    const double seconds = std::chrono::duration<double>(played.measure.firstTickAt - played.measure.builtAt).count();
    state.SetIterationTime(seconds);
    state.counters["ms"] = seconds * 1000.0;
  }
  state.counters["files"] = static_cast<double>(s_levelFiles.size());
  state.counters["goal_ms"] = kLoadGoalMs;
}

void LevelLoad_Baseline(benchmark::State& state) {
  if (s_levelFiles.empty()) {
    state.SkipWithError("LevelLoad/Level listed no files");
    return;
  }
  std::vector<char> buffer;
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& name : s_levelFiles) {
      std::FILE* file = std::fopen(FileManager::ResolvePath(name.c_str()).c_str(), "rb");
      if (file == nullptr) continue;
      std::fseek(file, 0, SEEK_END);
      buffer.resize(static_cast<std::size_t>(std::max(0L, std::ftell(file))));
      std::fseek(file, 0, SEEK_SET);
      bytes += std::fread(buffer.data(), 1, buffer.size(), file);
      std::fclose(file);
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

// Peak resident memory of a velora_replay run, in MiB (0 with an error).
double PeakMiB(const std::vector<std::string>& arguments, std::string& error) {
  const std::string program = VELORA_REPLAY_PROGRAM;
  const ReplayTools::ChildRun run = ReplayTools::RunChild(program, arguments, false, "");
  if (!run.started) {
    error = "cannot start " + program;
    return 0;
  }
  if (run.exitCode != 0) {
    error = program + " failed";
    return 0;
  }
  return static_cast<double>(run.peakKiB) / 1024.0;
}

void PeakMemory(benchmark::State& state, bool level) {
  std::vector<std::string> arguments{"--frames", "600"};
  if (level) {
    const Level& busiest = Busiest();
    if (!busiest.error.empty()) {
      state.SkipWithError(busiest.error.c_str());
      return;
    }
    arguments = busiest.expectation.GetArguments();
    arguments.insert(arguments.end(), {"--script", busiest.scriptPath});
  }
  std::string error;
  const double mib = PeakMiB(arguments, error);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The ratio compares the measured values; a MiB stands in as a millisecond.
  for (auto _ : state) state.SetIterationTime(mib / 1000.0);
  state.counters["peak_MiB"] = mib;
  if (level) state.counters["goal_MiB"] = kPeakGoalMiB;
}

}  // namespace

BENCHMARK(LevelFrame_Baseline)->Name("LevelFrame/Baseline")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelFrame_Busiest)->Name("LevelFrame/Busiest")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelLoad_Level)->Name("LevelLoad/Busiest")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(LevelLoad_Baseline)->Name("LevelLoad/Baseline")->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PeakMemory, debug_screen, false)
    ->Name("PeakMemory/Baseline")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PeakMemory, level, true)
    ->Name("PeakMemory/Busiest")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
