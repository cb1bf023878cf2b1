// The save files a player may have on disk, and what the game does with each at
// start-up and at the next commit: no file it could not use is replaced without a
// kept copy, and one it cannot read is never touched.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/storage/save_file_storage.h"
#include "runtime/save/eeprom_data.h"
#include "runtime/save/save_data.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

Bytes ValidFile() {
  Bytes file(SaveData::kBufferSize, 0);
  file[0] = 1;
  for (int slot = 0; slot < SaveData::kSlotCount; ++slot)
    file[SaveData::GetSlotOffset(slot) + SaveSlot::kProgressOffset] = static_cast<std::uint8_t>(3 + slot);
  SaveBytes::ComputeSaveChecksum(SaveData::Buffer(file.data(), SaveData::kBufferSize));
  return file;
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::optional<Bytes> ReadBytes(const fs::path& path) {
  if (!fs::is_regular_file(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A read that fails as a disk or a permission would, also for root (who reads
// every file whatever its mode).
class FailingReadStorage : public Platform::SaveFileStorage {
 public:
  explicit FailingReadStorage(int error) : m_error(error) {}

 protected:
  Platform::PrefixRead ReadPrefix(const std::string&, void*, std::size_t) override {
    Platform::PrefixRead read;
    read.fault = Platform::FileFault::kError;
    read.code = m_error;
    read.reason = std::strerror(m_error);
    return read;
  }

 private:
  int m_error;
};

enum class AtCommit {
  kWritten,       // the file is the new save; no copy was needed
  kWrittenAndKept,  // the new save, and the old file kept as savedata.dat.damaged
  kUntouched,     // nothing written: the file is what it was
};

struct SaveFileCase {
  const char* name;
  // Puts what the case needs at the save path; answers the storage to use.
  std::unique_ptr<Platform::SaveFileStorage> (*make)(const fs::path& path);
  bool missing;
  bool valid;      // the title screen may take the slots
  bool writable;   // the write-enabled flag after start-up
  const char* line;  // printed at start-up (part of it); empty: nothing
  AtCommit atCommit;
};

void PrintTo(const SaveFileCase& c, std::ostream* os) { *os << c.name; }

std::unique_ptr<Platform::SaveFileStorage> Plain() { return std::make_unique<Platform::SaveFileStorage>(); }

Bytes Changed(Bytes file, std::size_t offset) {
  file[offset] ^= 0x5a;
  return file;
}

const SaveFileCase kCases[] = {
    {"NoFile", [](const fs::path&) { return Plain(); }, true, false, true, "", AtCommit::kWritten},
    {"Valid",
     [](const fs::path& p) {
       WriteBytes(p, ValidFile());
       return Plain();
     },
     false, true, true, "", AtCommit::kWritten},
    {"LongerWithAValidFirstBlock",
     [](const fs::path& p) {
       Bytes file = ValidFile();
       file.insert(file.end(), {'m', 'o', 'r', 'e'});
       WriteBytes(p, file);
       return Plain();
     },
     false, true, true, "is longer than 480 bytes; its first 480 bytes are read", AtCommit::kWrittenAndKept},
    {"Shorter",
     [](const fs::path& p) {
       Bytes file = ValidFile();
       file.resize(479);
       WriteBytes(p, file);
       return Plain();
     },
     false, false, true, "is shorter than 480 bytes (479)", AtCommit::kWrittenAndKept},
    {"WrongChecksum",
     [](const fs::path& p) {
       WriteBytes(p, Changed(ValidFile(), SaveData::kChecksumOffset));
       return Plain();
     },
     false, false, true, "", AtCommit::kWrittenAndKept},
    {"WrongHeader",
     [](const fs::path& p) {
       WriteBytes(p, Changed(ValidFile(), SaveData::kHeaderOffset));
       return Plain();
     },
     false, false, true, "", AtCommit::kWrittenAndKept},
    {"PermissionDenied",
     [](const fs::path& p) -> std::unique_ptr<Platform::SaveFileStorage> {
       WriteBytes(p, ValidFile());
       if (::geteuid() == 0) return std::make_unique<FailingReadStorage>(EACCES);
       fs::permissions(p, fs::perms::none);
       return Plain();
     },
     false, false, false, "cannot be read (Permission denied); it is left as it is", AtCommit::kUntouched},
    {"IoError",
     [](const fs::path& p) -> std::unique_ptr<Platform::SaveFileStorage> {
       WriteBytes(p, ValidFile());
       return std::make_unique<FailingReadStorage>(EIO);
     },
     false, false, false, "cannot be read (Input/output error)", AtCommit::kUntouched},
    {"Fifo",
     [](const fs::path& p) {
       EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0);
       return Plain();
     },
     false, false, false, "cannot be read (a FIFO, not a regular file)", AtCommit::kUntouched},
    {"Folder",
     [](const fs::path& p) {
       fs::create_directory(p);
       return Plain();
     },
     false, false, false, "cannot be read (a folder, not a regular file)", AtCommit::kUntouched},
};

class SaveFiles : public ::testing::TestWithParam<SaveFileCase> {
 protected:
  void SetUp() override {
    ::setenv("XDG_DATA_HOME", m_home.Path().c_str(), 1);
    fs::create_directories(m_folder);
    SaveData::SetWriteEnabled(true);
  }
  void TearDown() override {
    SaveData::SetStorage(nullptr);
    // A new start in the next test: nothing of this one's block remains.
    MemoryStart();
  }
  // Leaves SaveData as a start with no file would.
  void MemoryStart() {
    Platform::SaveFileStorage none(m_home.Path() / "none");
    SaveData::SetStorage(&none);
    SaveData::Init();
    SaveData::SetStorage(nullptr);
  }
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder)) names.insert(entry.path().filename().string());
    return names;
  }

  TestSupport::TempFolder m_home{"velora-savefiles"};
  fs::path m_folder = m_home.Path() / "VeloraQ4";
  fs::path m_path = m_folder / "savedata.dat";
  fs::path m_kept = m_folder / "savedata.dat.damaged";
};

TEST_P(SaveFiles, AtStartUpAndAtTheNextCommit) {
  const SaveFileCase& c = GetParam();
  std::unique_ptr<Platform::SaveFileStorage> storage = c.make(m_path);
  const std::optional<Bytes> before = ReadBytes(m_path);
  const fs::file_type kindBefore = fs::symlink_status(m_path).type();
  SaveData::SetStorage(storage.get());

  ::testing::internal::CaptureStderr();
  EepromData::Init();
  const std::string printed = ::testing::internal::GetCapturedStderr();
  if (*c.line == '\0') {
    EXPECT_EQ(printed, "");
  } else {
    // One line, naming the file.
    EXPECT_NE(printed.find(m_path.string() + " " + c.line), std::string::npos) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
  }
  EXPECT_EQ(SaveData::IsFileMissing(), c.missing);
  EXPECT_EQ(SaveData::IsSaveValid(), c.valid);
  EXPECT_EQ(SaveData::IsWriteEnabled(), c.writable);
  EXPECT_EQ(SaveData::IsFileUnreadable(), !c.writable);
  EXPECT_EQ(fs::symlink_status(m_path).type(), kindBefore) << "start-up changed the file";
  EXPECT_EQ(ReadBytes(m_path), before);
  if (c.valid) {
    EepromData::LoadSlotsFromSaveBuffer();
    EXPECT_EQ(EepromData::GetProgress(2), 5);
  }
  // The save menu's "create" may not turn writing back on over an unreadable file.
  SaveData::SetWriteEnabled(true);
  EXPECT_EQ(SaveData::IsWriteEnabled(), c.writable);

  EepromData::SetProgress(9);
  EXPECT_TRUE(EepromData::Commit());
  EXPECT_TRUE(EepromData::Commit());  // a second commit keeps nothing more

  switch (c.atCommit) {
    case AtCommit::kWritten:
    case AtCommit::kWrittenAndKept: {
      const std::optional<Bytes> now = ReadBytes(m_path);
      ASSERT_TRUE(now.has_value());
      EXPECT_EQ(now->size(), SaveData::kBufferSize);
      EXPECT_EQ(now->at(SaveData::GetSlotOffset(0) + SaveSlot::kProgressOffset), 9);
      EXPECT_TRUE(SaveBytes::VerifySaveChecksum(std::span<const std::uint8_t, SaveData::kBufferSize>(now->data(), 480)));
      if (c.atCommit == AtCommit::kWrittenAndKept) {
        EXPECT_EQ(ReadBytes(m_kept), before) << "the kept copy holds the old bytes";
        EXPECT_EQ(Entries(), (std::set<std::string>{"savedata.dat", "savedata.dat.damaged"}));
      } else {
        EXPECT_EQ(Entries(), std::set<std::string>{"savedata.dat"});
      }
      break;
    }
    case AtCommit::kUntouched:
      EXPECT_EQ(fs::symlink_status(m_path).type(), kindBefore);
      EXPECT_EQ(ReadBytes(m_path), before);
      EXPECT_EQ(Entries(), std::set<std::string>{"savedata.dat"});
      // Removing it is refused too.
      SaveData::Delete();
      EXPECT_EQ(fs::symlink_status(m_path).type(), kindBefore);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, SaveFiles, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class SaveFileKeeping : public SaveFiles {};

// One kept copy, the newest: the player's latest damaged file, not an older one.
TEST_F(SaveFileKeeping, TheNewestDamagedFileReplacesAnOlderCopy) {
  WriteBytes(m_kept, Bytes(12, 'o'));
  const Bytes damaged = Changed(ValidFile(), 100);
  WriteBytes(m_path, damaged);
  Platform::SaveFileStorage storage;
  SaveData::SetStorage(&storage);
  EepromData::Init();
  ASSERT_FALSE(SaveData::IsSaveValid());
  EepromData::Commit();
  EXPECT_EQ(ReadBytes(m_kept), damaged);
}

TEST_F(SaveFileKeeping, DeletingADamagedFileKeepsIt) {
  const Bytes damaged(100, 'd');
  WriteBytes(m_path, damaged);
  Platform::SaveFileStorage storage;
  SaveData::SetStorage(&storage);
  EepromData::Init();
  SaveData::Delete();
  EXPECT_FALSE(fs::exists(m_path));
  EXPECT_EQ(ReadBytes(m_kept), damaged);
}

TEST_F(SaveFileKeeping, AGoodSaveIsReplacedAndDeletedWithoutACopy) {
  WriteBytes(m_path, ValidFile());
  Platform::SaveFileStorage storage;
  SaveData::SetStorage(&storage);
  EepromData::Init();
  EepromData::Commit();
  SaveData::Delete();
  EXPECT_TRUE(Entries().empty());
}

// A folder where the copy should go: the old file stays and the write is fatal.
using SaveFileKeepingDeathTest = SaveFileKeeping;
TEST_F(SaveFileKeepingDeathTest, ACopyThatCannotBeMadeStopsBeforeTheFileIsReplaced) {
  const Bytes damaged(100, 'd');
  WriteBytes(m_path, damaged);
  fs::create_directories(m_kept / "inside");
  Platform::SaveFileStorage storage;
  SaveData::SetStorage(&storage);
  EepromData::Init();
  EXPECT_DEATH(EepromData::Commit(),
               "Assert\\( kept \\)\n.*\ncannot keep a copy of .*savedata\\.dat before replacing it: Is a directory");
  EXPECT_EQ(ReadBytes(m_path), damaged);
}

// Writes that were cut off at start-up of an earlier run: gone at this start;
// a fresh one, maybe another instance's write in progress, stays.
TEST_F(SaveFileKeeping, StartUpRemovesStaleTemporariesOnly) {
  WriteBytes(m_path, ValidFile());
  const fs::path stale = m_folder / "savedata.dat.k3Jd9a";
  const fs::path fresh = m_folder / "savedata.dat.Qm27xz";
  WriteBytes(stale, Bytes(480, 1));
  fs::last_write_time(stale, fs::last_write_time(stale) - std::chrono::minutes(5));
  WriteBytes(fresh, Bytes(480, 2));
  Platform::SaveFileStorage storage;
  SaveData::SetStorage(&storage);
  ::testing::internal::CaptureStderr();
  EepromData::Init();
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(Entries(), (std::set<std::string>{"savedata.dat", "savedata.dat.Qm27xz"}));
  EXPECT_NE(printed.find("removed 1 unfinished save file(s) of an earlier run in " + m_folder.string()),
            std::string::npos)
      << printed;
  EXPECT_TRUE(SaveData::IsSaveValid());
}

}  // namespace
