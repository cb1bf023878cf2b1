// velora_replay's save in and out, as a player's progress chains from level to
// level: the file it writes is read back with the game's own reader, a damaged one
// takes the game's damaged path and is kept, and a run that never saves, or ends
// in a fatal assertion, writes nothing. The level runs use the stored playthroughs
// by name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "replays/replay_run.h"
#include "runtime/save/eeprom_data.h"
#include "runtime/save/memory_save_storage.h"
#include "runtime/save/save_data.h"
#include "support/temp_folder.h"
#include "tools/replay/replay_expectation.h"

namespace {

namespace fs = std::filesystem;

using ReplayTest::RunOutput;
using ReplayTest::RunReplay;

// VELORA_TEST_SOURCE_DIR is a macro that has to be defined for this test's build. The stored
// playthroughs are found in that folder as a pair, name.txt with the script and name.expected with
// the options.
const fs::path kScripts = VELORA_TEST_SOURCE_DIR;

// A file that cannot be opened gives nullopt and an empty file gives an empty vector, so a test
// can tell "not written" from "written with no bytes".
std::optional<std::vector<std::uint8_t>> ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The stream is a temporary that is destroyed at the end of the statement, so the bytes are
// flushed and the file closed before a replay run is started on it.
void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Slot 0 of a save file as the game reads it at its title screen.
struct SlotZero {
  // While this is false the other fields keep their defaults, so tests assert it before they look
  // at them.
  bool valid = false;
  std::vector<unsigned> levelsComplete;  // story steps 1..22
  std::uint32_t currency = 0;
  // Indexed by the level's number. ReadSlotZero fills 1 and 2, and index 0 keeps its zero.
  std::uint8_t coinCount[3] = {};  // coin levels 0..2
};

// Works on the global SaveData and EepromData, so it replaces whatever storage was set and leaves
// none set. The bytes go into the storage, and the storage is installed, before Init, so that the
// validity asked for afterwards is about these bytes.
SlotZero ReadSlotZero(const std::vector<std::uint8_t>& bytes) {
  MemorySaveStorage storage;
  storage.m_file = bytes;
  SaveData::SetStorage(&storage);
  EepromData::Init();
  SlotZero slot;
  slot.valid = SaveData::IsSaveValid();
  if (slot.valid) {
    EepromData::LoadSlotsFromSaveBuffer();
    EepromData::SetCurrentSlot(0);
    // Steps are tried in rising order, so the list comes out sorted and a test can compare it with
    // a plain {1, 5}.
    for (unsigned step = 1; step <= 22; ++step)
      if (EepromData::IsLevelComplete(step)) slot.levelsComplete.push_back(step);
    slot.currency = EepromData::GetCurrency();
    for (unsigned level = 1; level < 3; ++level) slot.coinCount[level] = EepromData::GetLevelCoinCount(level);
  }
  // The storage is a local of this function. Its address must be taken out of SaveData before the
  // return, or the global would point at a dead object.
  SaveData::SetStorage(nullptr);
  return slot;
}

// A save made by the game's own writer: slot 0 with story step 5 done and 77
// coins in the bank.
std::vector<std::uint8_t> MakeSaveAtStepFive() {
  MemorySaveStorage storage;
  SaveData::SetStorage(&storage);
  EepromData::Init();
  SaveData::Reset();  // a new save, as the save menu begins one
  EepromData::SetSlotInUse(1, 0);
  EepromData::SetProgress(5);
  // Marks step 5 alone and not the steps before it. This is why a run of level one on top of this
  // save is expected to give {1, 5}.
  EepromData::SetLevelComplete(5);
  EepromData::SetCurrency(77);
  // The setters are followed by one Commit, and it has to come while the local storage is still
  // installed, because the result is taken from that storage's m_file.
  EepromData::Commit();
  SaveData::SetStorage(nullptr);
  // m_file is an optional; if nothing was stored the caller gets an empty vector.
  return storage.m_file.value_or(std::vector<std::uint8_t>{});
}

// The coins the heroine holds on the run's last frame, from its end line.
int CoinsAtTheEnd(const RunOutput& run) {
  // Takes the number from the first line that starts with "end " and holds " coins ". The 7 added
  // to the position is the length of " coins ", and stoi stops at the first character after the
  // digits: "end ... coins 12 ..." gives 12. Without such a line the answer is -1, which no real
  // count can equal.
  for (const std::string& line : run.lines) {
    if (line.rfind("end ", 0) != 0) continue;
    const std::size_t at = line.find(" coins ");
    if (at != std::string::npos) return std::stoi(line.substr(at + 7));
  }
  return -1;
}

// Each test gets its own folder, made before it and removed after it, so a file that a test
// expects to be absent cannot be left over from another test.
class ReplaySaves : public ::testing::Test {
 protected:
  void SetUp() override { m_folder = TestSupport::MakeTempFolder("velora_replay_saves"); }
  void TearDown() override { TestSupport::RemoveTempFolder(m_folder); }

  // A stored playthrough by name with its stored options and the given ones more.
  RunOutput Play(const std::string& name, std::vector<std::string> more) {
    ReplayExpectation expectation;
    std::string error;
    // EXPECT and not ASSERT, because the fatal form returns without a value and this method has to
    // return a RunOutput.
    EXPECT_TRUE(expectation.ReadFile((kScripts / (name + ".expected")).string(), error)) << error;
    std::vector<std::string> arguments = expectation.GetArguments();
    arguments.insert(arguments.end(), {"--script", (kScripts / (name + ".txt")).string(), "--no-draw"});
    arguments.insert(arguments.end(), more.begin(), more.end());
    return RunReplay(arguments, (m_folder / "stderr.txt").string());
  }

  // Holds the saves that go in and out, the rewritten expectation and the error output of the
  // runs.
  fs::path m_folder;
};

// The first run's save becomes the second run's start. With 10 coins from level one and 4 from
// level two, the second save must hold steps {1, 2}, coin counts 10 and 4, and a currency of 14.
TEST_F(ReplaySaves, TwoFarmLevelsChainThroughTheirSaves) {
  const fs::path first = m_folder / "level01.sav";
  const RunOutput level01 = Play("level01", {"--save-out", first.string()});
  ASSERT_EQ(level01.exitCode, 0) << level01.errors;
  const int coins1 = CoinsAtTheEnd(level01);
  // Also rules out the -1 of a missing end line, and keeps the coin comparisons below from passing
  // on zeros.
  ASSERT_GT(coins1, 0);
  const std::optional<std::vector<std::uint8_t>> firstBytes = ReadBytes(first);
  ASSERT_TRUE(firstBytes);
  // Has to be checked before the span below is made: a span of fixed extent requires exactly that
  // many elements, and a shorter file would be read past its end.
  ASSERT_EQ(firstBytes->size(), SaveData::kBufferSize);
  EXPECT_TRUE(SaveBytes::VerifySaveChecksum(std::span<const std::uint8_t, SaveData::kBufferSize>(firstBytes->data(),
                                                                                                 SaveData::kBufferSize)));
  const SlotZero afterFirst = ReadSlotZero(*firstBytes);
  ASSERT_TRUE(afterFirst.valid);
  EXPECT_EQ(afterFirst.levelsComplete, (std::vector<unsigned>{1}));
  EXPECT_EQ(afterFirst.coinCount[1], coins1);
  EXPECT_EQ(afterFirst.currency, static_cast<std::uint32_t>(coins1));

  // The second level started from the first one's save, named by its expectation.
  ReplayExpectation stored;
  std::string error;
  ASSERT_TRUE(stored.ReadFile((kScripts / "level02.expected").string(), error)) << error;
  // The save key accepts only the name of a file beside the expectation. The expectation is
  // therefore written anew in the temporary folder, where level01.sav already lies.
  const fs::path expectedPath = m_folder / "level02.expected";
  {
    // The inner block closes the stream, so the whole text is on disk before ReadFile opens it.
    std::ofstream expected(expectedPath);
    // Checksum lines are left out: this run is judged by the save it writes and not against a
    // stored checksum.
    for (const std::string& line : stored.lines)
      if (line.rfind("checksum", 0) != 0) expected << line << "\n";
    expected << "save level01.sav\n";
  }
  ReplayExpectation chained;
  ASSERT_TRUE(chained.ReadFile(expectedPath.string(), error)) << error;
  std::vector<std::string> arguments = chained.GetArguments();
  const fs::path second = m_folder / "level02.sav";
  arguments.insert(arguments.end(), {"--script", (kScripts / "level02.txt").string(), "--no-draw", "--save-out",
                                     second.string()});
  const RunOutput level02 = RunReplay(arguments, (m_folder / "stderr.txt").string());
  ASSERT_EQ(level02.exitCode, 0) << level02.errors;
  const int coins2 = CoinsAtTheEnd(level02);
  const std::optional<std::vector<std::uint8_t>> secondBytes = ReadBytes(second);
  ASSERT_TRUE(secondBytes);
  const SlotZero afterSecond = ReadSlotZero(*secondBytes);
  ASSERT_TRUE(afterSecond.valid);
  EXPECT_EQ(afterSecond.levelsComplete, (std::vector<unsigned>{1, 2}));
  // Level one's count must come through the second run unchanged, while the currency is the sum of
  // both levels.
  EXPECT_EQ(afterSecond.coinCount[1], coins1);
  EXPECT_EQ(afterSecond.coinCount[2], coins2);
  EXPECT_EQ(afterSecond.currency, static_cast<std::uint32_t>(coins1 + coins2));
  EXPECT_FALSE(fs::exists(m_folder / "level02.sav.damaged"));
}

TEST_F(ReplaySaves, ASaveTheGameAcceptsFillsTheSlotsBeforeTheState) {
  const fs::path in = m_folder / "in.sav";
  const fs::path out = m_folder / "out.sav";
  WriteBytes(in, MakeSaveAtStepFive());
  const RunOutput run = Play("level01", {"--save", in.string(), "--save-out", out.string()});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(out);
  ASSERT_TRUE(bytes);
  const SlotZero slot = ReadSlotZero(*bytes);
  ASSERT_TRUE(slot.valid);
  // The old step 5 is kept and the level just played adds step 1. The same goes for the currency:
  // 12 coins picked up on top of 77 give 89.
  EXPECT_EQ(slot.levelsComplete, (std::vector<unsigned>{1, 5}));
  EXPECT_EQ(slot.currency, 77u + static_cast<std::uint32_t>(CoinsAtTheEnd(run)));
  EXPECT_FALSE(fs::exists(m_folder / "out.sav.damaged"));
  EXPECT_EQ(run.errors.find("kept as"), std::string::npos) << run.errors;
}

// One way to spoil a good save. The function changes the bytes in place, and a plain pointer is
// enough because the lambdas in the table capture nothing.
struct Damage {
  const char* name;
  void (*apply)(std::vector<std::uint8_t>& bytes);
};

// The first kind flips a single bit inside slot 1 and leaves the stored checksum as it was, the
// second changes one header byte, and the last two cut the length, down to no bytes at all.
const Damage kDamages[] = {
    {"WrongChecksum", [](std::vector<std::uint8_t>& b) { b[SaveData::GetSlotOffset(1) + 20] ^= 0x40; }},
    {"WrongHeader", [](std::vector<std::uint8_t>& b) { b[SaveData::kHeaderOffset] = 2; }},
    {"Short", [](std::vector<std::uint8_t>& b) { b.resize(100); }},
    {"Empty", [](std::vector<std::uint8_t>& b) { b.clear(); }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Damage.
// A failure then shows the name and not the raw bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.name; }

// WithParamInterface and not TestWithParam, since ReplaySaves already derives from ::testing::Test
// and a second such base would be ambiguous.
class ReplayDamagedSaves : public ReplaySaves, public ::testing::WithParamInterface<Damage> {};

// Blank slots, and at the level's commit the old bytes kept beside the new file.
TEST_P(ReplayDamagedSaves, LeaveTheSlotsBlankAndAreKeptAtTheFirstCommit) {
  std::vector<std::uint8_t> damaged = MakeSaveAtStepFive();
  GetParam().apply(damaged);
  const fs::path in = m_folder / "damaged.sav";
  const fs::path out = m_folder / "out.sav";
  WriteBytes(in, damaged);
  const RunOutput run = Play("level01", {"--save", in.string(), "--save-out", out.string()});
  // A save the game cannot use does not fail the run; it is only reported in the error output.
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // Two messages are expected. This one comes from the game, which knows only its in-memory file
  // savedata.dat; the next comes from the tool and names the real path on disk.
  EXPECT_NE(run.errors.find("SaveData: the save file the game could not use is kept as savedata.dat.damaged (memory)"),
            std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("velora_replay: the save the game could not use is kept as " + out.string() +
                            ".damaged\n"),
            std::string::npos)
      << run.errors;
  // Compares an optional with a vector, so a missing file is unequal even to the empty damage:
  // that one must leave a file of zero bytes.
  EXPECT_EQ(ReadBytes(out.string() + ".damaged"), damaged);
  const std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(out);
  ASSERT_TRUE(bytes);
  const SlotZero slot = ReadSlotZero(*bytes);
  ASSERT_TRUE(slot.valid);
  // Step 5 and the 77 coins of the spoiled save must be gone, although most of its bytes could
  // still be read in the first two kinds.
  EXPECT_EQ(slot.levelsComplete, (std::vector<unsigned>{1}));
  EXPECT_EQ(slot.currency, static_cast<std::uint32_t>(CoinsAtTheEnd(run)));
}

// The names become part of the test names, where GoogleTest allows no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Kinds, ReplayDamagedSaves, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplaySaves, ARunStoppedMidLevelWritesNothingAndSaysSoOnce) {
  const fs::path out = m_folder / "out.sav";
  const RunOutput run = RunReplay({"--state", "19", "--frames", "100", "--no-draw", "--save-out", out.string()},
                                  (m_folder / "stderr.txt").string());
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_FALSE(fs::exists(out));
  const std::string line = "velora_replay: the game never saved, so " + out.string() + " is not written\n";
  const std::size_t at = run.errors.find(line);
  EXPECT_NE(at, std::string::npos) << run.errors;
  // Looks for a second copy from one character past the first. If the line was not found at all,
  // npos + 1 wraps to 0 and the search simply fails again.
  EXPECT_EQ(run.errors.find(line, at + 1), std::string::npos) << run.errors;
  // The tool's first message must be this very line, so nothing else from it comes earlier.
  EXPECT_EQ(run.errors.find("velora_replay", 0), at) << run.errors;
}

TEST_F(ReplaySaves, AnOutFileThatCannotBeReplacedIsNamedAndTheRunFails) {
  // The folder "missing" is never created, so the file cannot be created either, and the run must
  // end with exit code 1.
  const std::string out = (m_folder / "missing" / "out.sav").string();
  const RunOutput run = Play("level01", {"--save-out", out});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.errors.find("velora_replay: " + out + " cannot be written: No such file or directory"),
            std::string::npos)
      << run.errors;
}

// The game saved at the first level's end and then stops in a fatal assertion
// (the next level's scene is missing from its data): the save it made is not
// written, as the process never gets past the assertion.
TEST_F(ReplaySaves, ARunEndingInAFatalAssertionWritesNothing) {
  // Builds a second program folder whose resources are links to the real ones, all but
  // level02.scn, so the built program's own data stays untouched.
  const fs::path bin = m_folder / "bin";
  const fs::path resources = bin / "data" / "resources";
  fs::create_directories(resources);
  const fs::path program = bin / "velora_replay";
  std::error_code linkError;
  fs::create_hard_link(VELORA_REPLAY_PROGRAM, program, linkError);
  // Hard links do not work across file systems, and the temporary folder may be on another one;
  // then the program is copied.
  if (linkError) fs::copy_file(VELORA_REPLAY_PROGRAM, program);
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(VELORA_REPLAY_PROGRAM).parent_path() /
                                                                 "data" / "resources"))
    if (entry.path().filename() != "level02.scn") fs::create_symlink(entry.path(), resources / entry.path().filename());

  const fs::path out = m_folder / "out.sav";
  const std::string errorFile = (m_folder / "stderr.txt").string();
  // RunChild is called directly because the program to start is the one in the temporary folder.
  const ReplayTools::ChildRun run = ReplayTools::RunChild(
      program.string(),
      {"--state", "19", "--script", (kScripts / "level01.txt").string(), "--no-draw", "--save-out", out.string()},
      false, errorFile);
  // Without a started program the missing save file below would prove nothing.
  ASSERT_TRUE(run.started);
  std::ifstream errorStream(errorFile);
  const std::string errors((std::istreambuf_iterator<char>(errorStream)), std::istreambuf_iterator<char>());
  EXPECT_NE(run.exitCode, 0);
  // Shows that the run got as far as loading the second level, so the save is absent because of
  // the assertion and not because the run broke off earlier.
  EXPECT_NE(errors.find("Loading \"level02.scn\" unsuccessful"), std::string::npos) << errors;
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
