// velora_replay: plays the game headless from a script and prints a trace and a
// checksum of the world, so two runs and two builds can be compared.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/paths/paths.h"
#include "runtime/files/file_manager.h"
#include "tools/replay/recording_device.h"
#include "tools/replay/replay_runner.h"
#include "tools/replay/replay_save_files.h"
#include "tools/replay/replay_script.h"

namespace {

// Printed on stdout for --help and on stderr after a bad argument. The ranges are written out by
// hand, so they must be changed together with the limits in kNumbers.
constexpr char kUsage[] =
    "usage: velora_replay [--state N] [--frames N] [--seed S] [--script FILE] [--trace N] [--expect-state M]\n"
    "                     [--save FILE] [--save-out FILE] [--unlock-all] [--no-mouse] [--no-draw]\n"
    "  --state N         start game state N (0..60) as the debug screen would (default: the debug screen, 0)\n"
    "  --frames N        stop after N frames (1..10000000), counted from frame 0 (the state's first tick;\n"
    "                    in a level the first frame the level is ticked)\n"
    "  --seed S          seed of the game's generator (default 1)\n"
    "  --script FILE     the input to play, one line each:\n"
    "                      FRAME ACTION [down|up] [pad]    a game action, by keyboard or pad\n"
    "                      FRAME key NAME [down|up]        space return escape tab up down left right\n"
    "                                                      lctrl lalt lshift a-z 0-9\n"
    "                      FRAME pad BITS [down|up]        the pad's button word, decimal 0..65535\n"
    "                      FRAME mouse X Y                 the pointer, logical pixels 0..853 by 0..479, y up\n"
    "                      FRAME click left|right [down|up]\n"
    "                      FRAME end-level N\n"
    "                    without down or up a line presses for one frame\n"
    "  --trace N         print a trace line every N frames\n"
    "  --expect-state M  fail unless the flow reaches state M (0..60, current or asked for); the run ends there\n"
    "  --save FILE       the save file the game finds at start-up (at most 4096 bytes; a save it accepts\n"
    "                    fills the slots as the title screen would, slot 0 current)\n"
    "  --save-out FILE   write the save file as the run leaves it (not when the game never saved; a copy\n"
    "                    the game kept of a save it could not use goes to FILE.damaged)\n"
    "  --unlock-all      the debug screen's unlock-all on slot 0, after --save, before --state\n"
    "  --no-mouse        no pointer device: the mouse cannot be read and the script takes no pointer lines\n"
    "  --no-draw         build every frame's drawing but rasterise none of it: the same world and\n"
    "                    checksum, several times faster\n";

// Its address goes into options.createDevice for --no-draw. The parameters stay unnamed because
// this device takes neither a size nor reports an error.
std::unique_ptr<Platform::GraphicsDevice> MakeRecordingDevice(int, int, std::string&) {
  return std::make_unique<ReplayTools::RecordingDevice>();
}

// Returns the exit code so that main can report and leave in one statement.
int BadArgument(const std::string& message) {
  std::fprintf(stderr, "velora_replay: %s\n%s", message.c_str(), kUsage);
  return ReplayRunner::kExitBadInput;
}

}  // namespace

// Works in stages: parse the options, load the script and the save, find the data folder, run,
// then write the save out. Bad arguments and unreadable inputs end the program before the runner
// is made. The runner's own exit code is returned unless writing the save fails.
int main(int argc, char** argv) {
  ReplayOptions options;
  std::string scriptPath, savePath, saveOutPath;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      std::fputs(kUsage, stdout);
      return ReplayRunner::kExitOk;
    }
    // Looks at the next argument without taking it; options with a value step over it by their own
    // ++i. After the last argument it is null.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (option == "--no-draw") {
      // Without this option the field keeps its default from ReplayOptions.
      options.createDevice = &MakeRecordingDevice;
      continue;
    }
    if (option == "--unlock-all" || option == "--no-mouse") {
      (option == "--unlock-all" ? options.unlockAll : options.noMouse) = true;
      continue;
    }
    if (option == "--script" || option == "--save" || option == "--save-out") {
      // An empty name is refused, so further down an empty path can stand for an option not given.
      // The next word is taken as it is: "--script --no-mouse" names a file.
      if (value == nullptr || *value == '\0') return BadArgument(option + " needs a file");
      (option == "--script" ? scriptPath : option == "--save" ? savePath : saveOutPath) = value;
      ++i;
      continue;
    }
    // One row per numeric option, with both limits inclusive.
    struct Number {
      const char* option;
      std::uint32_t low, high;
    };
    constexpr Number kNumbers[] = {
        {"--state", 0, ReplayScript::kLastGameState}, {"--frames", 1, ReplayScript::kMaxFrame},
        {"--seed", 0, 0xFFFFFFFFu},                   {"--trace", 0, 0xFFFFFFFFu},
        {"--expect-state", 0, ReplayScript::kLastGameState},
    };
    const Number* number = nullptr;
    for (const Number& candidate : kNumbers)
      if (option == candidate.option) number = &candidate;
    // Whatever matched no branch above and no row ends here, plain words without dashes included.
    if (number == nullptr) return BadArgument("unknown option '" + option + "'");
    std::uint32_t parsed = 0;
    // ParseDecimal is given the upper limit, so just the lower one is compared here: "--frames 0"
    // is below 1 and is refused.
    if (value == nullptr || !ReplayScript::ParseDecimal(value, number->high, parsed) || parsed < number->low)
      return BadArgument(option + " takes a decimal number " + std::to_string(number->low) + ".." +
                         std::to_string(number->high));
    ++i;
    if (option == "--state") {
      // The flag is needed because 0 is a valid state and so cannot mean that none was given.
      options.hasState = true;
      options.state = parsed;
    } else if (option == "--frames") {
      options.frames = parsed;
    } else if (option == "--seed") {
      options.seed = parsed;
    } else if (option == "--trace") {
      options.traceEvery = parsed;
    } else {
      // The remaining row, --expect-state, lands here; a new numeric option needs its own branch
      // before this one.
      options.hasExpectState = true;
      options.expectState = parsed;
    }
  }

  ReplayScript script;
  // Must be set before ReadFile, since --no-mouse decides whether pointer lines are acceptable in
  // the script.
  script.SetPointerAllowed(!options.noMouse);
  std::string error;
  if (!scriptPath.empty() && !script.ReadFile(scriptPath, error)) {
    std::fprintf(stderr, "velora_replay: %s\n", error.c_str());
    return ReplayRunner::kExitBadInput;
  }
  if (!savePath.empty()) {
    std::vector<std::uint8_t> bytes;
    if (!ReplayTools::ReadSaveFile(savePath, bytes, error)) {
      std::fprintf(stderr, "velora_replay: %s\n", error.c_str());
      return ReplayRunner::kExitBadInput;
    }
    options.save = std::move(bytes);
  }

  const std::string data = Platform::DataResourcesFolder();
  std::error_code folderError;
  // The overload with an error code answers false instead of throwing when the path cannot be
  // examined.
  if (!std::filesystem::is_directory(data, folderError)) {
    std::fprintf(stderr, "velora_replay: the data folder is missing: %s\n", data.c_str());
    return ReplayRunner::kExitFailed;
  }
  // Set before the runner is made, so the folder is in place by the time the game runs.
  FileManager::SetDataFolder(data);

  ReplayRunner runner(options, script, stdout, stderr);
  // The code is kept rather than returned at once because the runner's save storage is still read
  // below.
  const int exit = runner.Run();
  // A run refused before it started has no save to give; one that ended in a
  // fatal assertion never gets here.
  if (!saveOutPath.empty() && exit != ReplayRunner::kExitBadInput &&
      !ReplayTools::WriteSaveOut(saveOutPath, runner.GetSaveStorage(), stderr))
    return ReplayRunner::kExitFailed;
  return exit;
}
