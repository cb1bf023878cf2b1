// velora_replay: plays the game headless from a script and prints a trace and a
// checksum of the world, so two runs and two builds can be compared.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/paths/paths.h"
#include "runtime/files/file_manager.h"
#include "tools/replay/recording_device.h"
#include "tools/replay/replay_runner.h"
#include "tools/replay/replay_script.h"

namespace {

constexpr char kUsage[] =
    "usage: velora_replay [--state N] [--frames N] [--seed S] [--script FILE] [--trace N] [--expect-state M]\n"
    "                     [--no-draw]\n"
    "  --state N         start game state N as the debug screen would (default: the debug screen, 0)\n"
    "  --frames N        stop after N frames, counted from frame 0 (the state's first tick;\n"
    "                    in a level the first frame the level is ticked)\n"
    "  --seed S          seed of the game's generator (default 1)\n"
    "  --script FILE     the actions to play: lines 'FRAME ACTION [down|up] [pad]' or 'FRAME end-level N'\n"
    "  --trace N         print a trace line every N frames\n"
    "  --expect-state M  fail unless the flow reaches state M (current, or asked for); the run ends there\n"
    "  --no-draw         build every frame's drawing but rasterise none of it: the same world and\n"
    "                    checksum, several times faster\n";

std::unique_ptr<Platform::GraphicsDevice> MakeRecordingDevice(int, int, std::string&) {
  return std::make_unique<ReplayTools::RecordingDevice>();
}

int BadArgument(const std::string& message) {
  std::fprintf(stderr, "velora_replay: %s\n%s", message.c_str(), kUsage);
  return ReplayRunner::kExitBadInput;
}

}  // namespace

int main(int argc, char** argv) {
  ReplayOptions options;
  std::string scriptPath;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      std::fputs(kUsage, stdout);
      return ReplayRunner::kExitOk;
    }
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (option == "--no-draw") {
      options.createDevice = &MakeRecordingDevice;
      continue;
    }
    if (option == "--script") {
      if (value == nullptr) return BadArgument("--script needs a file");
      scriptPath = value;
      ++i;
      continue;
    }
    std::uint32_t number = 0;
    if (option != "--state" && option != "--frames" && option != "--seed" && option != "--trace" &&
        option != "--expect-state")
      return BadArgument("unknown option '" + option + "'");
    if (value == nullptr || !ReplayScript::ParseDecimal(value, 0xFFFFFFFFu, number)) return BadArgument(option + " needs a decimal number");
    ++i;
    if (option == "--state") {
      options.hasState = true;
      options.state = number;
    } else if (option == "--frames") {
      if (number == 0) return BadArgument("--frames needs at least 1");
      options.frames = number;
    } else if (option == "--seed") {
      options.seed = number;
    } else if (option == "--trace") {
      options.traceEvery = number;
    } else {
      options.hasExpectState = true;
      options.expectState = number;
    }
  }
  if (options.hasState && options.state > 60) return BadArgument("--state takes a game state 0..60");

  ReplayScript script;
  if (!scriptPath.empty()) {
    std::string error;
    if (!script.ReadFile(scriptPath, error)) {
      std::fprintf(stderr, "velora_replay: %s\n", error.c_str());
      return ReplayRunner::kExitBadInput;
    }
  }

  const std::string data = Platform::DataResourcesFolder();
  std::error_code error;
  if (!std::filesystem::is_directory(data, error)) {
    std::fprintf(stderr, "velora_replay: the data folder is missing: %s\n", data.c_str());
    return ReplayRunner::kExitFailed;
  }
  FileManager::SetDataFolder(data);

  ReplayRunner runner(options, script, stdout, stderr);
  return runner.Run();
}
