// Every script of this folder, played twice by velora_replay, drawn and with
// --no-draw: the two runs agree line by line (what is drawn never steers the world)
// and the checksum is the one stored beside the script in <name>.expected. VELORA_REGENERATE_REPLAYS=1 stores the checksums of this build
// instead (explain a changed one in its commit).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "replays/replay_run.h"
#include "tools/replay/replay_expectation.h"

namespace {

namespace fs = std::filesystem;

// Scripts are listed from this folder, and a regenerating run writes the .expected files back into
// it.
const fs::path kFolder = VELORA_TEST_SOURCE_DIR;

using ReplayTest::RunOutput;
using ReplayTest::RunReplay;

std::string Around(const std::vector<std::string>& lines, std::size_t at) {
  std::string text;
  const std::size_t from = at > 5 ? at - 5 : 0;
  for (std::size_t i = from; i < lines.size() && i <= at + 5; ++i)
    text += (i == at ? "  > " : "    ") + lines[i] + "\n";
  return text;
}

// Takes the first line that starts with the nine characters "checksum " and gives the rest of it.
// An empty result means that no such line was printed, and the test stops on it before it compares
// or stores anything.
std::string ChecksumOf(const RunOutput& run) {
  for (const std::string& line : run.lines)
    if (line.rfind("checksum ", 0) == 0) return line.substr(9);
  return "";
}

// Directory order is unspecified, so the names are sorted to keep the test order the same
// everywhere. CMakeLists.txt shares the scripts' extension and has to be left out by name.
std::vector<std::string> Scripts() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(kFolder))
    if (entry.path().extension() == ".txt" && entry.path().filename() != "CMakeLists.txt") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class Replays : public ::testing::TestWithParam<std::string> {};

TEST_P(Replays, TwoRunsAgreeAndGiveTheStoredChecksum) {
  const fs::path script = kFolder / (GetParam() + ".txt");
  const fs::path expectedPath = kFolder / (GetParam() + ".expected");
  ReplayExpectation expectation;
  std::string error;
  // This comes before the regenerate branch, so a new script needs a readable .expected file even
  // when its checksum is about to be stored.
  ASSERT_TRUE(expectation.ReadFile(expectedPath.string(), error)) << error;

  std::vector<std::string> arguments = expectation.GetArguments();
  arguments.insert(arguments.end(), {"--script", script.string(), "--trace", "1"});
  const std::string errorFile = ::testing::TempDir() + "velora_replay_" + GetParam() + ".stderr";
  const RunOutput first = RunReplay(arguments, errorFile);
  // The second run differs from the first by this one flag, so a difference in output can only
  // come from drawing or from a run that does not repeat itself.
  std::vector<std::string> undrawn = arguments;
  undrawn.push_back("--no-draw");
  const RunOutput second = RunReplay(undrawn, errorFile);
  ASSERT_FALSE(first.lines.empty()) << "velora_replay printed nothing (exit " << first.exitCode << "):\n"
                                    << first.errors;

  const std::size_t common = std::min(first.lines.size(), second.lines.size());
  std::size_t differ = common;
  for (std::size_t i = 0; i < common; ++i)
    if (first.lines[i] != second.lines[i]) {
      differ = i;
      break;
    }
  if (differ == common && first.lines.size() == second.lines.size()) differ = SIZE_MAX;
  ASSERT_EQ(differ, SIZE_MAX) << "the two runs part at line " << differ << "\nfirst run:\n"
                              << Around(first.lines, differ) << "second run (--no-draw):\n"
                              << Around(second.lines, differ);

  EXPECT_EQ(first.exitCode, 0) << "the run did not end as its expectation asks:\n"
                               << Around(first.lines, first.lines.size() - 1) << first.errors;
  const std::string checksum = ChecksumOf(first);
  ASSERT_FALSE(checksum.empty()) << "no checksum line";

  const char* regenerate = std::getenv("VELORA_REGENERATE_REPLAYS");
  if (regenerate != nullptr && std::strcmp(regenerate, "1") == 0) {
    std::ofstream out(expectedPath, std::ios::trunc);
    bool written = false;
    // The lines come from the expectation read earlier, because opening the file has already
    // emptied it. All but the checksum line are written back as they were.
    for (const std::string& line : expectation.lines) {
      if (line.rfind("checksum ", 0) == 0) {
        out << "checksum " << checksum << "\n";
        written = true;
      } else {
        out << line << "\n";
      }
    }
    // An expectation without a checksum line gets one at its end.
    if (!written) out << "checksum " << checksum << "\n";
    // Leaves the test here, so the old checksum is not compared and the run shows as skipped, not
    // passed.
    GTEST_SKIP() << "stored checksum " << checksum << " in " << expectedPath;
  }
  EXPECT_EQ(checksum, expectation.checksum)
      << "the world at the end differs from the stored one (" << expectedPath.string() << "):\n"
      << Around(first.lines, first.lines.size() - 1)
      << "If the change is meant, run with VELORA_REGENERATE_REPLAYS=1 and explain it in the commit.";
}

// A new script in the folder becomes a test without a change here. Test names may hold only
// letters, digits and underscores, so "jump-far" would turn into "jump_far"; two scripts must not
// end up with the same name that way.
INSTANTIATE_TEST_SUITE_P(Scripts, Replays, ::testing::ValuesIn(Scripts()), [](const auto& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

}  // namespace
