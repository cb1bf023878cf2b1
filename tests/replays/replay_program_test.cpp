// velora_replay's command line: every input it cannot take is refused up front,
// naming the file or the option, before the game starts; the trace shows where
// the game reads the pointer once a script has placed it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/input/game_action_map.h"
#include "replays/replay_run.h"
#include "support/temp_folder.h"
#include "tools/replay/replay_expectation.h"
#include "tools/replay/replay_script.h"

namespace {

namespace fs = std::filesystem;

using ReplayTest::RunOutput;
using ReplayTest::RunReplay;

// One command line that must be refused. The arguments come from a function because the folder is
// made only when the test runs, and building them also creates the files and pipes they name.
struct BadRun {
  const char* name;
  // The arguments, made in the test's folder.
  std::function<std::vector<std::string>(const fs::path& folder)> arguments;
  int exitCode;
  // The first line on stderr, with FOLDER standing for the test's folder.
  const char* error;
};

// The unnamed stream is destroyed at the end of its statement, which flushes and closes the file,
// so its contents are complete before the returned path reaches the child process.
std::string Text(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

// Nobody opens the other end of this pipe, so a plain blocking open for reading would hang the
// run. The cases that use it expect a refusal by file type instead.
std::string Fifo(const fs::path& path) {
  EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
  return path.string();
}

// The numeric cases sit just past a limit: 4097 bytes against 4096, 10000001 frames against
// 10000000, state 61 against 60. 4294967295 is the largest 32-bit value, which must not wrap into
// the range.
const BadRun kBadRuns[] = {
    {"SaveMissing", [](const fs::path& f) { return std::vector<std::string>{"--save", (f / "none.sav").string()}; }, 2,
     "velora_replay: FOLDER/none.sav: cannot be opened: No such file or directory"},
    {"SaveFolder", [](const fs::path& f) { return std::vector<std::string>{"--save", f.string()}; }, 2,
     "velora_replay: FOLDER: cannot be read: a folder, not a regular file"},
    {"SaveFifo", [](const fs::path& f) { return std::vector<std::string>{"--save", Fifo(f / "pipe")}; }, 2,
     "velora_replay: FOLDER/pipe: cannot be read: a FIFO, not a regular file"},
    {"SaveTooLarge",
     [](const fs::path& f) { return std::vector<std::string>{"--save", Text(f / "big.sav", std::string(4097, 'x'))}; },
     2, "velora_replay: FOLDER/big.sav: larger than 4096 bytes; not a save file"},
    {"ScriptFifo", [](const fs::path& f) { return std::vector<std::string>{"--script", Fifo(f / "pipe")}; }, 2,
     "velora_replay: FOLDER/pipe: cannot be read: a FIFO, not a regular file"},
    {"ScriptBadKey",
     [](const fs::path& f) { return std::vector<std::string>{"--script", Text(f / "s.txt", "0 key a\n3 key f13\n")}; },
     2,
     "velora_replay: FOLDER/s.txt:2: unknown key 'f13' (keys: space, return, escape, tab, up, down, left, right, "
     "lctrl, lalt, lshift, a-z, 0-9)"},
    {"PointerWithoutMouse",
     [](const fs::path& f) {
       return std::vector<std::string>{"--script", Text(f / "s.txt", "0 key a\n3 mouse 10 10\n"), "--no-mouse"};
     },
     2, "velora_replay: FOLDER/s.txt:2: 'mouse' needs a pointer device and this run has none (--no-mouse)"},
    {"ClickWithoutMouse",
     [](const fs::path& f) {
       // Here --no-mouse stands before the script and in the case above after it, so the refusal
       // cannot depend on the order of the options.
       return std::vector<std::string>{"--no-mouse", "--script", Text(f / "s.txt", "5 click left\n")};
     },
     2, "velora_replay: FOLDER/s.txt:1: 'click' needs a pointer device and this run has none (--no-mouse)"},
    {"FramesAboveTheScriptsCap", [](const fs::path&) { return std::vector<std::string>{"--frames", "10000001"}; }, 2,
     "velora_replay: --frames takes a decimal number 1..10000000"},
    {"FramesZero", [](const fs::path&) { return std::vector<std::string>{"--frames", "0"}; }, 2,
     "velora_replay: --frames takes a decimal number 1..10000000"},
    {"ExpectStateOffTheFlow", [](const fs::path&) { return std::vector<std::string>{"--expect-state", "61"}; }, 2,
     "velora_replay: --expect-state takes a decimal number 0..60"},
    {"StateOffTheFlow", [](const fs::path&) { return std::vector<std::string>{"--state", "4294967295"}; }, 2,
     "velora_replay: --state takes a decimal number 0..60"},
    {"SaveOutWithoutFile", [](const fs::path&) { return std::vector<std::string>{"--save-out"}; }, 2,
     "velora_replay: --save-out needs a file"},
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const BadRun& run, std::ostream* os) { *os << run.name; }

class ReplayBadRuns : public ::testing::TestWithParam<BadRun> {};

TEST_P(ReplayBadRuns, AreRefusedBeforeTheGameStarts) {
  const fs::path folder = TestSupport::MakeTempFolder("velora_replay_bad");
  const RunOutput run = RunReplay(GetParam().arguments(folder), (folder / "stderr.txt").string());
  EXPECT_EQ(run.exitCode, GetParam().exitCode);
  std::string expected = GetParam().error;
  // Only the first FOLDER is replaced, 6 being the word's length. The option cases contain none
  // and are compared as they stand.
  if (const std::size_t at = expected.find("FOLDER"); at != std::string::npos)
    expected.replace(at, 6, folder.string());
  EXPECT_EQ(run.firstError, expected);
  // The message is evaluated only when the check fails, so front() is not reached with an empty
  // list.
  EXPECT_TRUE(run.lines.empty()) << "the game ran: " << run.lines.front();
  TestSupport::RemoveTempFolder(folder);
}

// The case's name becomes part of the test's name, so each must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ReplayBadRuns, ::testing::ValuesIn(kBadRuns),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the pointer is, as the game reads it, ends the trace line from the frame
// a script first places it.
TEST(ReplayTrace, EndsWithThePointerOnceAScriptGaveOne) {
  const fs::path folder = TestSupport::MakeTempFolder("velora_replay_pointer");
  const std::string script = Text(folder / "pointer.txt", "3 mouse 853 479\n5 mouse 0 0\n");
  const RunOutput run =
      RunReplay({"--frames", "7", "--trace", "1", "--no-draw", "--script", script}, (folder / "stderr.txt").string());
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::vector<std::string> pointers;
  for (const std::string& line : run.lines) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; other output lines are skipped.
    if (line.rfind("frame ", 0) != 0) continue;
    const std::size_t at = line.find(" pointer ");
    // The marker is 9 characters long with both its spaces. The rest of the line is kept whole, so
    // anything printed after the coordinates would break the comparison below; "-" stands for a
    // frame without a pointer.
    pointers.push_back(at == std::string::npos ? "-" : line.substr(at + 9));
    if (at != std::string::npos) {
      EXPECT_EQ(line.find(" pointer ", at + 1), std::string::npos);
    }
  }
  // Seven frames count from 0 to 6: none before frame 3, the first position on 3 and 4, the second
  // on 5 and 6. A position therefore shows on its own frame and stays until the next one.
  EXPECT_EQ(pointers, (std::vector<std::string>{"-", "-", "-", "853,479", "853,479", "0,0", "0,0"}));
  TestSupport::RemoveTempFolder(folder);
}

TEST(ReplayTrace, WithoutAPointerDeviceAKeyScriptPlaysAndNoPointerIsShown) {
  const fs::path folder = TestSupport::MakeTempFolder("velora_replay_no_mouse");
  const std::string script = Text(folder / "keys.txt", "1 key escape\n2 pad 16 down\n4 pad 16 up\n");
  const RunOutput run = RunReplay({"--frames", "6", "--trace", "1", "--no-draw", "--no-mouse", "--script", script},
                                  (folder / "stderr.txt").string());
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // With no output the loop below would pass without checking a line.
  ASSERT_FALSE(run.lines.empty());
  for (const std::string& line : run.lines) EXPECT_EQ(line.find("pointer"), std::string::npos) << line;
  TestSupport::RemoveTempFolder(folder);
}

// A stored playthrough with each action line turned into the key or pad bits the
// game's default map binds it to: the same frames, the same world, line by line.
std::string ByDevices(const ReplayScript& script, bool pad) {
  const GameActionMap map(0);
  std::ostringstream text;
  for (const ReplayScript::Line& line : script.GetLines()) {
    text << line.frame << " ";
    // Only a press or a release carries a suffix; other kinds are written without one.
    const char* change = line.kind == ReplayScript::Kind::kDown ? " down" : line.kind == ReplayScript::Kind::kUp ? " up" : "";
    // Null when the key bound to the action has no name in the script language; the last branch
    // handles that.
    const char* key = ReplayScript::GetKeyName(map.GetKey(line.action));
    // Tested first because an end-level line names an exit, not an action to be translated.
    if (line.kind == ReplayScript::Kind::kEndLevel) {
      text << "end-level " << int(line.exitIndex);
    } else if (pad || line.pad) {
      // Lines already marked as pad stay pad bits even in the key run. The mask is written in
      // decimal, as the script's pad lines take it.
      text << "pad " << map.GetMask(line.action) << change;
    } else if (key != nullptr) {
      text << "key " << key << change;
    } else {
      // The action keeps its own name here, so the line is not lost, but the test below accepts no
      // line still read as an action.
      text << ReplayScript::GetActionName(line.action) << change;
    }
    text << "\n";
  }
  return text.str();
}

// The parameter is the pad argument of ByDevices: false prefers keys, true writes pad bits for
// every action.
class ReplayDevices : public ::testing::TestWithParam<bool> {};

// Translates a stored script, reads the result back to prove that it uses devices, then plays both
// scripts and compares their traces.
TEST_P(ReplayDevices, KeysOrPadBitsPlayALevelAsItsActionsDo) {
  const fs::path folder = TestSupport::MakeTempFolder("velora_replay_devices");
  const std::string base = std::string(VELORA_TEST_SOURCE_DIR) + "/level01";
  ReplayExpectation expectation;
  ReplayScript actions;
  std::string error;
  ASSERT_TRUE(expectation.ReadFile(base + ".expected", error)) << error;
  ASSERT_TRUE(actions.ReadFile(base + ".txt", error)) << error;
  const std::string devices = Text(folder / "devices.txt", ByDevices(actions, GetParam()));
  ReplayScript check;
  ASSERT_TRUE(check.ReadFile(devices, error)) << error;
  // Equal counts show that the translation neither dropped nor added a line.
  ASSERT_EQ(check.GetLines().size(), actions.GetLines().size());
  for (const ReplayScript::Line& line : check.GetLines()) {
    EXPECT_TRUE(line.kind == ReplayScript::Kind::kEndLevel || line.device != ReplayScript::Device::kAction)
        << "line " << line.lineNumber;
  }

  // Both runs share the stored arguments and the trace options. --script comes last, so each list
  // needs only its own file appended.
  std::vector<std::string> arguments = expectation.GetArguments();
  arguments.insert(arguments.end(), {"--trace", "1", "--no-draw", "--script"});
  std::vector<std::string> byActions = arguments;
  byActions.push_back(base + ".txt");
  arguments.push_back(devices);
  // Both runs can use the same error file because RunReplay reads and removes it before returning,
  // and the second starts after that.
  const RunOutput first = RunReplay(byActions, (folder / "stderr.txt").string());
  const RunOutput second = RunReplay(arguments, (folder / "stderr.txt").string());
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  ASSERT_EQ(second.exitCode, 0) << second.errors;
  // Two empty traces would also be equal, so the run must be long enough to mean something.
  ASSERT_GT(first.lines.size(), 100u);
  EXPECT_EQ(first.lines, second.lines);
  TestSupport::RemoveTempFolder(folder);
}

INSTANTIATE_TEST_SUITE_P(Devices, ReplayDevices, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "PadBits" : "Keys"); });

}  // namespace
