#include "tools/replay/replay_script.h"
#include "tools/replay/replay_expectation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gameplay/input/game_action_map.h"
#include "support/temp_folder.h"

namespace {

using Kind = ReplayScript::Kind;

TEST(ReplayScript, ReadsEveryFormOfLineInOrder) {
  ReplayScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("# a comment line\n"
                           "\n"
                           "0 right down   # held from the first tick\n"
                           "12 jump\n"
                           "12\tattack pad\n"
                           "40 right up\n"
                           "40 next-girl pad down\n"
                           "41 previous-girl up pad\r\n"
                           "90 end-level 3\n"
                           "90 up down",
                           "walk.txt", error))
      << error;
  const std::vector<ReplayScript::Line>& lines = script.GetLines();
  ASSERT_EQ(lines.size(), 8u);
  struct Expected {
    std::uint32_t frame;
    Kind kind;
    int action;
    bool pad;
    int lineNumber;
  };
  const Expected expected[] = {
      {0, Kind::kDown, GameActionMap::kRight, false, 3},
      {12, Kind::kPress, GameActionMap::kJump, false, 4},
      {12, Kind::kPress, GameActionMap::kAttack, true, 5},
      {40, Kind::kUp, GameActionMap::kRight, false, 6},
      {40, Kind::kDown, GameActionMap::kNextGirl, true, 7},
      {41, Kind::kUp, GameActionMap::kPreviousGirl, true, 8},
      {90, Kind::kEndLevel, 0, false, 9},
      {90, Kind::kDown, GameActionMap::kUp, false, 10},
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].frame, expected[i].frame);
    EXPECT_EQ(lines[i].kind, expected[i].kind);
    if (expected[i].kind != Kind::kEndLevel) {
      EXPECT_EQ(lines[i].action, expected[i].action);
    }
    EXPECT_EQ(lines[i].pad, expected[i].pad);
    EXPECT_EQ(lines[i].lineNumber, expected[i].lineNumber);
  }
  EXPECT_EQ(lines[6].exitIndex, 3);
  EXPECT_EQ(script.GetLastFrame(), 90u);
}

TEST(ReplayScript, EveryActionOfTheMapHasItsName) {
  const char* names[] = {"left", "right",  "up",    "down",  "jump",      "attack",       "gesture",
                         "cat",  "confirm", "back", "pause", "next-girl", "previous-girl"};
  for (const char* name : names) {
    const int action = ReplayScript::FindAction(name);
    ASSERT_GE(action, 0) << name;
    EXPECT_STREQ(ReplayScript::GetActionName(action), name);
  }
  EXPECT_EQ(ReplayScript::FindAction("Jump"), -1);
  EXPECT_EQ(ReplayScript::GetActionName(8), nullptr);  // bound but no query reads it
}

struct BadScript {
  const char* name;
  const char* text;
  const char* error;
};

class ReplayScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(ReplayScriptErrors, StopWithTheFileTheLineAndWhatIsWrong) {
  ReplayScript script;
  std::string error;
  EXPECT_FALSE(script.Parse(GetParam().text, "bad.txt", error));
  EXPECT_EQ(error, GetParam().error);
  EXPECT_TRUE(script.GetLines().empty());
}

const BadScript kBadScripts[] = {
    {"UnknownAction", "# ok\n10 fly\n", "bad.txt:2: unknown action 'fly'"},
    {"FrameGoesBack", "10 jump\n10 left\n9 right\n", "bad.txt:3: frame 9 comes before the previous line's frame 10"},
    {"NoAction", "\n\n  7   \n", "bad.txt:3: a frame number with no action"},
    {"NotAFrame", "jump 10\n", "bad.txt:1: the line must start with a frame number 0..10000000, not 'jump'"},
    {"NegativeFrame", "-1 jump\n", "bad.txt:1: the line must start with a frame number 0..10000000, not '-1'"},
    {"FrameTooLarge", "99999999999 jump\n",
     "bad.txt:1: the line must start with a frame number 0..10000000, not '99999999999'"},
    {"TrailingWord", "3 jump now\n", "bad.txt:1: 'now' after the action: expected 'down', 'up' or 'pad', each once"},
    {"TwoChanges", "3 jump down up\n", "bad.txt:1: 'up' after the action: expected 'down', 'up' or 'pad', each once"},
    {"PadTwice", "3 jump pad pad\n", "bad.txt:1: 'pad' after the action: expected 'down', 'up' or 'pad', each once"},
    {"EndLevelWithoutExit", "5 end-level\n", "bad.txt:1: end-level takes one exit index 0..255"},
    {"EndLevelExitTooLarge", "5 end-level 256\n", "bad.txt:1: end-level takes one exit index 0..255"},
    {"EndLevelTwoExits", "5 end-level 1 2\n", "bad.txt:1: end-level takes one exit index 0..255"},
    {"ControlBytesShownEscaped", "5 ju\x01mp\n", "bad.txt:1: unknown action 'ju\\x01mp'"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReplayScriptErrors, ::testing::ValuesIn(kBadScripts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplayScript, ANulByteIsPartOfAWordNotTheEnd) {
  ReplayScript script;
  std::string error;
  const std::string text("4 jump\n5 le\0ft\n", 15);
  EXPECT_FALSE(script.Parse(text, "nul.txt", error));
  EXPECT_EQ(error, "nul.txt:2: unknown action 'le\\x00ft'");
}

TEST(ReplayScript, FilesAreReadWholeAndAMissingOneIsNamed) {
  const std::filesystem::path folder = TestSupport::MakeTempFolder("velora_replay_script");
  const std::filesystem::path path = folder / "run.txt";
  std::ofstream(path) << "0 left down\n20 left up\n";
  ReplayScript script;
  std::string error;
  ASSERT_TRUE(script.ReadFile(path.string(), error)) << error;
  EXPECT_EQ(script.GetLines().size(), 2u);

  const std::string missing = (folder / "missing.txt").string();
  EXPECT_FALSE(script.ReadFile(missing, error));
  EXPECT_EQ(error, missing + ": cannot be opened: No such file or directory");
  EXPECT_TRUE(script.GetLines().empty());

  EXPECT_FALSE(script.ReadFile(folder.string(), error));
  EXPECT_EQ(error, folder.string() + ": cannot be read: Is a directory");
  TestSupport::RemoveTempFolder(folder);
}

}  // namespace

namespace {

TEST(ReplayExpectation, ReadsTheRunsOptionsAndNamesABadLine) {
  const std::filesystem::path folder = TestSupport::MakeTempFolder("velora_replay_expectation");
  const std::filesystem::path good = folder / "good.expected";
  std::ofstream(good) << "# level one to its exit\nstate 19\nexpect-state 20   # the next level\n\nchecksum 0x12ab\n";
  ReplayExpectation expectation;
  std::string error;
  ASSERT_TRUE(expectation.ReadFile(good.string(), error)) << error;
  EXPECT_EQ(expectation.GetArguments(), (std::vector<std::string>{"--state", "19", "--expect-state", "20"}));
  EXPECT_EQ(expectation.checksum, "0x12ab");
  EXPECT_EQ(expectation.lines.size(), 5u);

  struct Bad {
    const char* text;
    const char* error;
  };
  const Bad bad[] = {
      {"state\n", ":1: expected '<key> <value>'"},
      {"state 19\nlevel 3\n", ":2: unknown key 'level'"},
      {"frames -4\n", ":1: frames takes a decimal number, not '-4'"},
      {"seed 1 2\n", ":1: expected '<key> <value>'"},
  };
  const std::filesystem::path path = folder / "bad.expected";
  for (const Bad& b : bad) {
    std::ofstream(path, std::ios::trunc) << b.text;
    EXPECT_FALSE(expectation.ReadFile(path.string(), error));
    EXPECT_EQ(error, path.string() + b.error);
  }
  EXPECT_FALSE(expectation.ReadFile((folder / "none.expected").string(), error));
  TestSupport::RemoveTempFolder(folder);
}

}  // namespace
