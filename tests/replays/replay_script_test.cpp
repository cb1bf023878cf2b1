/*
 * Gives text and files to the readers of replay scripts, expectations and save files, and compares
 * the parsed result or the exact error message with what is written in the tests. Good input is
 * checked field by field, including the line number it came from, and bad input comes from tables
 * of named cases. A reader is often used for several inputs in a row, because each call has to
 * replace the result of the one before and a refused script must leave no lines. Tests that need
 * real files make a temporary folder and remove it at their end.
 */
#include "tools/replay/replay_script.h"
#include "tools/replay/replay_expectation.h"

#include <SDL_keyboard.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/input/game_action_map.h"
#include "platform/input/scancode_table.h"
#include "runtime/input/keyboard.h"
#include "support/temp_folder.h"
#include "tools/replay/replay_save_files.h"

namespace {

using Kind = ReplayScript::Kind;

// The text mixes what the parser has to cope with: a comment line, an empty line, a comment after
// an action, a tab as separator, a carriage return before the newline and a last line without a
// newline.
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
  // Fatal on a mismatch, because the loop below uses the index of a parsed line for the table of
  // eight rows as well.
  ASSERT_EQ(lines.size(), 8u);
  struct Expected {
    std::uint32_t frame;
    Kind kind;
    int action;
    bool pad;
    int lineNumber;
  };
  // Comment and empty lines give no entry but are counted, so the first entry has line number 3.
  // An action without a change word is a press, and "pad" may stand before or after the change:
  // "pad down" and "up pad" are both read. In "90 up down" the first word is the action and the
  // second the change.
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
    // An end-level line has no action, so the 0 in its row is a filler. Its value is the exit
    // index, checked after the loop.
    if (expected[i].kind != Kind::kEndLevel) {
      EXPECT_EQ(lines[i].action, expected[i].action);
    }
    EXPECT_EQ(lines[i].pad, expected[i].pad);
    EXPECT_EQ(lines[i].lineNumber, expected[i].lineNumber);
  }
  EXPECT_EQ(lines[6].exitIndex, 3);
  EXPECT_EQ(script.GetLastFrame(), 90u);
}

// Goes from name to number and back, so the two lookups must agree for each name in the list.
TEST(ReplayScript, EveryActionOfTheMapHasItsName) {
  const char* names[] = {"left", "right",  "up",    "down",  "jump",      "attack",       "gesture",
                         "cat",  "confirm", "back", "pause", "next-girl", "previous-girl"};
  for (const char* name : names) {
    const int action = ReplayScript::FindAction(name);
    ASSERT_GE(action, 0) << name;
    EXPECT_STREQ(ReplayScript::GetActionName(action), name);
  }
  // Names are matched with their case; a capital letter makes the name unknown, and unknown is -1.
  EXPECT_EQ(ReplayScript::FindAction("Jump"), -1);
  EXPECT_EQ(ReplayScript::GetActionName(8), nullptr);  // bound but no query reads it
}

// Covers the lines that name a device and not an action. Here "pad" comes first and takes a button
// word, unlike the "pad" that follows an action, and a word such as "up" is a key name when it
// comes right after "key".
TEST(ReplayScript, ReadsKeysPadBitsAndThePointer) {
  ReplayScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("0 key escape\n"
                           "1 key a down\n"
                           "1 key up up   # the arrow, let go\n"
                           "2 pad 4096 down\n"
                           "3 pad 65535\n"
                           "3 pad 0 up\n"
                           "4 mouse 0 0\n"
                           "4 mouse 853 479\n"
                           "5 click left\n"
                           "6 click right down\n"
                           "7 click right up\n"
                           "8 key 0\n",
                           "input.txt", error))
      << error;
  using Device = ReplayScript::Device;
  struct Expected {
    std::uint32_t frame;
    Kind kind;
    Device device;
    int code;
    int x, y;
  };
  // Numbers are tried at both ends of their range: 0 and 65535 for the pad word, and the corners 0
  // 0 and 853 479 for the pointer. "key up up" gives the arrow key with kind kUp, as the first
  // "up" is the key and the second the change.
  const Expected expected[] = {
      {0, Kind::kPress, Device::kKey, Input::kKeyEscape, 0, 0},
      {1, Kind::kDown, Device::kKey, 0x1E, 0, 0},
      {1, Kind::kUp, Device::kKey, Input::kKeyArrowUp, 0, 0},
      {2, Kind::kDown, Device::kPadBits, 4096, 0, 0},
      {3, Kind::kPress, Device::kPadBits, 65535, 0, 0},
      {3, Kind::kUp, Device::kPadBits, 0, 0, 0},
      {4, Kind::kPointer, Device::kAction, 0, 0, 0},
      {4, Kind::kPointer, Device::kAction, 0, 853, 479},
      {5, Kind::kPress, Device::kMouseButton, ReplayScript::kLeftButton, 0, 0},
      {6, Kind::kDown, Device::kMouseButton, ReplayScript::kRightButton, 0, 0},
      {7, Kind::kUp, Device::kMouseButton, ReplayScript::kRightButton, 0, 0},
      {8, Kind::kPress, Device::kKey, 0x0B, 0, 0},
  };
  const std::vector<ReplayScript::Line>& lines = script.GetLines();
  // The row count is taken from the table, so a row added here needs its line in the script text
  // too.
  ASSERT_EQ(lines.size(), std::size(expected));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].frame, expected[i].frame);
    EXPECT_EQ(lines[i].kind, expected[i].kind);
    // A pointer line is known by its kind and carries only x and y. The device and code in its
    // rows are fillers and are not compared.
    if (expected[i].kind == Kind::kPointer) {
      EXPECT_EQ(lines[i].x, expected[i].x);
      EXPECT_EQ(lines[i].y, expected[i].y);
    } else {
      EXPECT_EQ(lines[i].device, expected[i].device);
      EXPECT_EQ(lines[i].code, expected[i].code);
    }
    // This text has no comment-only or empty lines, so entry i stands on line i + 1.
    EXPECT_EQ(lines[i].lineNumber, static_cast<int>(i) + 1);
  }
}

// Each key name gives the code the SDL layer gives that key, so a scripted key is
// the key a player presses.
TEST(ReplayScript, KeyNamesGiveTheCodesOfThePlayersKeys) {
  // The same key under its name in a script and under the name SDL knows it by.
  struct Key {
    const char* name;
    const char* sdlName;
  };
  std::vector<Key> keys = {{"space", "Space"}, {"return", "Return"}, {"escape", "Escape"}, {"tab", "Tab"},
                           {"up", "Up"},       {"down", "Down"},     {"left", "Left"},     {"right", "Right"},
                           {"lctrl", "Left Ctrl"}, {"lalt", "Left Alt"}, {"lshift", "Left Shift"}};
  // Letters and digits have one-character names. They are made into strings here so that each can
  // be given as a C string for both lookups.
  static const std::string kSingles = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::vector<std::string> singles;
  for (char c : kSingles) singles.emplace_back(1, c);
  // The table keeps pointers into the strings of singles, so this loop may start only when singles
  // has all its elements: a later growth of that vector would move the strings and leave the
  // pointers dangling.
  for (const std::string& single : singles) keys.push_back({single.c_str(), single.c_str()});
  for (const Key& key : keys) {
    SCOPED_TRACE(key.name);
    // SDL compares key names without regard to case, so the lower-case "a" finds the key SDL calls
    // "A". The script's own lookup does not do this, as the "A" at the end of the test shows.
    const SDL_Scancode scancode = SDL_GetScancodeFromName(key.sdlName);
    // An unknown scancode would make the comparison below meaningless, so the test stops here.
    ASSERT_NE(scancode, SDL_SCANCODE_UNKNOWN);
    const int code = ReplayScript::FindKey(key.name);
    EXPECT_EQ(code, Platform::ScancodeToKeyCode(scancode));
    EXPECT_STREQ(ReplayScript::GetKeyName(code), key.name);
  }
  EXPECT_EQ(ReplayScript::FindKey("A"), -1);
  // A key that exists on the keyboard is still unknown to scripts unless it is in the list of
  // names.
  EXPECT_EQ(ReplayScript::FindKey("f1"), -1);
}

// The script text and the complete message it must give, with the file name and line number in
// front.
struct BadScript {
  const char* name;
  const char* text;
  const char* error;
};

class ReplayScriptErrors : public ::testing::TestWithParam<BadScript> {};

// The whole message is compared, so any change of wording in the parser has to be made in the
// table too.
TEST_P(ReplayScriptErrors, StopWithTheFileTheLineAndWhatIsWrong) {
  ReplayScript script;
  std::string error;
  EXPECT_FALSE(script.Parse(GetParam().text, "bad.txt", error));
  EXPECT_EQ(error, GetParam().error);
  // Good lines before the bad one are dropped as well: in FrameGoesBack two lines are fine before
  // the third is refused, and still none may be left.
  EXPECT_TRUE(script.GetLines().empty());
}

// Line numbers count comments and empty lines, so the bad line of UnknownAction is 2 and that of
// NoAction is 3. Equal frames are allowed and only a smaller one is refused: 10, 10, 9 fails at
// the 9. The 99999999999 of FrameTooLarge does not fit in 32 bits, so it must be refused and not
// wrapped into a valid frame. Values just past a limit, such as 256, 65536, 854 and 480, fix where
// each range ends.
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
    {"UnknownKey", "5 key f1\n",
     "bad.txt:1: unknown key 'f1' (keys: space, return, escape, tab, up, down, left, right, lctrl, lalt, lshift, "
     "a-z, 0-9)"},
    {"KeyInCapitals", "5 key A\n",
     "bad.txt:1: unknown key 'A' (keys: space, return, escape, tab, up, down, left, right, lctrl, lalt, lshift, "
     "a-z, 0-9)"},
    {"KeyWithoutName", "5 key\n",
     "bad.txt:1: key takes a key name (space, return, escape, tab, up, down, left, right, lctrl, lalt, lshift, a-z, "
     "0-9)"},
    {"KeyWithPad", "5 key a pad\n", "bad.txt:1: 'pad' after the key line's key: expected 'down' or 'up', once"},
    {"KeyTwoChanges", "5 key a down up\n", "bad.txt:1: 'up' after the key line's key: expected 'down' or 'up', once"},
    {"PadWithoutBits", "5 pad\n", "bad.txt:1: pad takes a button word 0..65535"},
    {"PadBitsTooLarge", "5 pad 65536 down\n", "bad.txt:1: pad takes a button word 0..65535, not '65536'"},
    {"PadBitsNotDecimal", "5 pad 0x10\n", "bad.txt:1: pad takes a button word 0..65535, not '0x10'"},
    {"PadNegative", "5 pad -1\n", "bad.txt:1: pad takes a button word 0..65535, not '-1'"},
    {"PadTrailingWord", "5 pad 16 held\n", "bad.txt:1: 'held' after the pad line's bits: expected 'down' or 'up', once"},
    {"MouseWithoutY", "5 mouse 10\n", "bad.txt:1: mouse takes X 0..853 and Y 0..479 (logical pixels, y up)"},
    {"MouseWithoutNumbers", "5 mouse\n", "bad.txt:1: mouse takes X 0..853 and Y 0..479 (logical pixels, y up)"},
    {"MouseXOffTheScreen", "5 mouse 854 0\n",
     "bad.txt:1: mouse takes X 0..853 and Y 0..479 (logical pixels, y up), not X '854'"},
    {"MouseYOffTheScreen", "5 mouse 0 480\n",
     "bad.txt:1: mouse takes X 0..853 and Y 0..479 (logical pixels, y up), not Y '480'"},
    {"MouseNegative", "5 mouse -1 3\n",
     "bad.txt:1: mouse takes X 0..853 and Y 0..479 (logical pixels, y up), not X '-1'"},
    {"MouseTakesNoChange", "5 mouse 1 2 down\n", "bad.txt:1: mouse takes X 0..853 and Y 0..479 (logical pixels, y up)"},
    {"UnknownButton", "5 click middle\n", "bad.txt:1: unknown button 'middle' (left or right)"},
    {"ClickWithoutButton", "5 click\n", "bad.txt:1: click takes 'left' or 'right'"},
    {"ClickTrailingWord", "5 click left twice\n",
     "bad.txt:1: 'twice' after the click line's button: expected 'down' or 'up', once"},
};

// The first field of each row becomes the end of the test's name, so it must be unique in the
// table and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, ReplayScriptErrors, ::testing::ValuesIn(kBadScripts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplayScript, ANulByteIsPartOfAWordNotTheEnd) {
  ReplayScript script;
  std::string error;
  // The length is given because a string built from the literal alone would end at the NUL byte.
  // "4 jump" with its newline is 7 bytes and the second line with the NUL is 8, which makes 15.
  const std::string text("4 jump\n5 le\0ft\n", 15);
  EXPECT_FALSE(script.Parse(text, "nul.txt", error));
  // The word goes on past the NUL, and the byte is shown as \x00 in the message. Had the text
  // ended there, the unknown word would be 'le'.
  EXPECT_EQ(error, "nul.txt:2: unknown action 'le\\x00ft'");
}

TEST(ReplayScript, PointerLinesAreRefusedWithoutAPointerDevice) {
  ReplayScript script;
  // The setting belongs to the script object and holds for each Parse that follows in this test.
  script.SetPointerAllowed(false);
  std::string error;
  // Keys, pad words and actions are still accepted; the ban is on mouse and click only.
  ASSERT_TRUE(script.Parse("0 key a\n1 pad 16\n2 jump\n", "keys.txt", error)) << error;
  EXPECT_FALSE(script.Parse("0 key a\n\n7 mouse 10 10\n", "keys.txt", error));
  EXPECT_EQ(error, "keys.txt:3: 'mouse' needs a pointer device and this run has none (--no-mouse)");
  EXPECT_FALSE(script.Parse("4 click left up\n", "keys.txt", error));
  EXPECT_EQ(error, "keys.txt:1: 'click' needs a pointer device and this run has none (--no-mouse)");
  // The first Parse of this test succeeded with three lines. The refused ones after it must have
  // removed them.
  EXPECT_TRUE(script.GetLines().empty());
}

TEST(ReplayScript, FilesAreReadWholeAndAMissingOneIsNamed) {
  const std::filesystem::path folder = TestSupport::MakeTempFolder("velora_replay_script");
  const std::filesystem::path path = folder / "run.txt";
  // The unnamed stream closes at the end of this statement, so the file is complete when ReadFile
  // opens it.
  std::ofstream(path) << "0 left down\n20 left up\n";
  ReplayScript script;
  std::string error;
  ASSERT_TRUE(script.ReadFile(path.string(), error)) << error;
  EXPECT_EQ(script.GetLines().size(), 2u);

  const std::string missing = (folder / "missing.txt").string();
  EXPECT_FALSE(script.ReadFile(missing, error));
  EXPECT_EQ(error, missing + ": cannot be opened: No such file or directory");
  // The two lines read from run.txt must be gone after the failed read.
  EXPECT_TRUE(script.GetLines().empty());

  const std::filesystem::path large = folder / "large.txt";
  // One byte over the limit, and nothing but newlines. Empty lines are valid in a script, so only
  // the size can be the reason for the refusal.
  std::ofstream(large) << std::string(ReplayScript::kMaxFileBytes + 1, '\n');
  EXPECT_FALSE(script.ReadFile(large.string(), error));
  EXPECT_EQ(error, large.string() + ": larger than 4194304 bytes; not a script");
  TestSupport::RemoveTempFolder(folder);
}

// What a script, an expectation or a save may be named by mistake: each reader
// refuses it at once, naming the path and what is there, and never waits on a
// FIFO for a writer that will not come.
struct OddFile {
  const char* name;
  // A function and not a fixed path, because the folder is made anew for each test and the FIFO
  // has to be created inside it.
  std::function<std::string(const std::filesystem::path& folder)> make;  // answers the path
  const char* reason;
};

// A folder and a FIFO are made for the test, while the device is one that the system provides.
// Reading /dev/null would give no bytes and no error, so without a check of the kind it would pass
// for an empty file.
const OddFile kOddFiles[] = {
    {"Folder", [](const std::filesystem::path& folder) { return folder.string(); },
     ": cannot be read: a folder, not a regular file"},
    {"Fifo",
     [](const std::filesystem::path& folder) {
       // Creating the FIFO does not block, but a plain open for reading would wait until something
       // opens it for writing, and nothing in this test does. A reader that waits makes the test
       // hang and not fail.
       const std::string path = (folder / "pipe").string();
       EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
       return path;
     },
     ": cannot be read: a FIFO, not a regular file"},
    {"Device", [](const std::filesystem::path&) { return std::string("/dev/null"); },
     ": cannot be read: a device, not a regular file"},
};

class ReplayInputFiles : public ::testing::TestWithParam<OddFile> {};

// The three readers must give the same message for the same path, so one expected text serves them
// all.
TEST_P(ReplayInputFiles, AreRefusedByKindWithoutWaiting) {
  const std::filesystem::path folder = TestSupport::MakeTempFolder("velora_replay_odd");
  const std::string path = GetParam().make(folder);
  // The path comes first in the message just as the caller gave it, followed by the reason from
  // the table.
  const std::string expected = path + GetParam().reason;
  std::string error;
  ReplayScript script;
  EXPECT_FALSE(script.ReadFile(path, error));
  EXPECT_EQ(error, expected);
  ReplayExpectation expectation;
  EXPECT_FALSE(expectation.ReadFile(path, error));
  EXPECT_EQ(error, expected);
  std::vector<std::uint8_t> save;
  EXPECT_FALSE(ReplayTools::ReadSaveFile(path, save, error));
  EXPECT_EQ(error, expected);
  TestSupport::RemoveTempFolder(folder);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ReplayInputFiles, ::testing::ValuesIn(kOddFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// The reader checks only the upper size. Whether the bytes are a usable save is not its concern,
// so an empty file and one of 7 bytes are both accepted and handed on unchanged.
TEST(ReplaySaveFile, AnyLengthUpToFourKibibytesIsTakenAsItIs) {
  const std::filesystem::path folder = TestSupport::MakeTempFolder("velora_replay_save");
  const std::filesystem::path path = folder / "save.dat";
  std::vector<std::uint8_t> bytes;
  std::string error;
  // From nothing up to exactly the limit. The same vector is used for each size, so its content
  // must be replaced and not added to: after the 7 bytes, the next read has to give 480 and not
  // 487.
  for (std::size_t size : {std::size_t{0}, std::size_t{7}, std::size_t{480}, ReplayTools::kMaxSaveFileBytes}) {
    SCOPED_TRACE(size);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(size, '\x5a');
    ASSERT_TRUE(ReplayTools::ReadSaveFile(path.string(), bytes, error)) << error;
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(size, 0x5a));
  }
  // One byte more than the limit, 4097 in all, is the smallest size that is refused.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(ReplayTools::kMaxSaveFileBytes + 1, 'x');
  EXPECT_FALSE(ReplayTools::ReadSaveFile(path.string(), bytes, error));
  EXPECT_EQ(error, path.string() + ": larger than 4096 bytes; not a save file");
  EXPECT_FALSE(ReplayTools::ReadSaveFile((folder / "none.dat").string(), bytes, error));
  EXPECT_EQ(error, (folder / "none.dat").string() + ": cannot be opened: No such file or directory");
  TestSupport::RemoveTempFolder(folder);
}

}  // namespace

namespace {

// One expectation object goes through good files, a text and a table of bad files, so each read
// also shows that nothing from the read before stays behind.
TEST(ReplayExpectation, ReadsTheRunsOptionsAndNamesABadLine) {
  const std::filesystem::path folder = TestSupport::MakeTempFolder("velora_replay_expectation");
  const std::filesystem::path good = folder / "good.expected";
  std::ofstream(good) << "# level one to its exit\nstate 19\nexpect-state 20   # the next level\n\nchecksum 0x12ab\n";
  ReplayExpectation expectation;
  std::string error;
  ASSERT_TRUE(expectation.ReadFile(good.string(), error)) << error;
  // The options come out as command line arguments in the order shown here. The checksum is not
  // among them; it is kept in its own field as the text it was written as.
  EXPECT_EQ(expectation.GetArguments(), (std::vector<std::string>{"--state", "19", "--expect-state", "20"}));
  EXPECT_EQ(expectation.checksum, "0x12ab");
  // All five lines of the file are kept, the comment and the empty one included. With them the
  // file can be written out again with changes.
  EXPECT_EQ(expectation.lines.size(), 5u);

  // A save beside the expectation and the two switches.
  std::ofstream(good, std::ios::trunc) << "state 32\nsave after_training.sav\nunlock-all\nno-mouse  # keys only\n";
  // The arguments expected after this read have no --expect-state, although the file read before
  // had one.
  ASSERT_TRUE(expectation.ReadFile(good.string(), error)) << error;
  // The file holds only a name, and the reader puts the expectation's own folder in front of it,
  // so the run finds the save whatever its working directory is.
  const std::string savePath = (folder / "after_training.sav").string();
  EXPECT_EQ(expectation.GetSavePath(), savePath);
  EXPECT_EQ(expectation.GetArguments(),
            (std::vector<std::string>{"--state", "32", "--save", savePath, "--unlock-all", "--no-mouse"}));
  // A source name without a folder leaves the save's name as it is.
  ASSERT_TRUE(expectation.Parse("save start.sav\n", "here.expected", error)) << error;
  EXPECT_EQ(expectation.GetSavePath(), "start.sav");

  // The error holds only the part from the line number on, since the path in front of it depends
  // on the temporary folder.
  struct Bad {
    const char* text;
    const char* error;
  };
  // A key with no value and a key with two values give the same message, so "save a b" is refused
  // too and a save's name cannot contain a space. Numbers are tried just outside their range: 61
  // for a state that ends at 60, and 0 and 10000001 for frames. A save given with a folder or as
  // ".." is refused, because it must lie beside the expectation. The two switches are refused as
  // soon as a value follows them.
  const Bad bad[] = {
      {"state\n", ":1: expected '<key> <value>'"},
      {"state 19\nlevel 3\n", ":2: unknown key 'level'"},
      {"frames -4\n", ":1: frames takes a decimal number 1..10000000, not '-4'"},
      {"seed 1 2\n", ":1: expected '<key> <value>'"},
      {"state 61\n", ":1: state takes a decimal number 0..60, not '61'"},
      {"expect-state 255\n", ":1: expect-state takes a decimal number 0..60, not '255'"},
      {"frames 0\n", ":1: frames takes a decimal number 1..10000000, not '0'"},
      {"frames 10000001\n", ":1: frames takes a decimal number 1..10000000, not '10000001'"},
      {"save\n", ":1: expected '<key> <value>'"},
      {"save ../level01.sav\n", ":1: save takes the name of a file beside this one, not '../level01.sav'"},
      {"save saves/level01.sav\n", ":1: save takes the name of a file beside this one, not 'saves/level01.sav'"},
      {"save ..\n", ":1: save takes the name of a file beside this one, not '..'"},
      {"save a b\n", ":1: expected '<key> <value>'"},
      {"state 19\nunlock-all yes\n", ":2: unlock-all takes no value"},
      {"no-mouse 1\n", ":1: no-mouse takes no value"},
  };
  const std::filesystem::path path = folder / "bad.expected";
  for (const Bad& b : bad) {
    // The same file is emptied and written again for each case, and the stream is closed at the
    // end of the statement before the file is read.
    std::ofstream(path, std::ios::trunc) << b.text;
    EXPECT_FALSE(expectation.ReadFile(path.string(), error));
    EXPECT_EQ(error, path.string() + b.error);
  }
  EXPECT_FALSE(expectation.ReadFile((folder / "none.expected").string(), error));
  TestSupport::RemoveTempFolder(folder);
}

}  // namespace
