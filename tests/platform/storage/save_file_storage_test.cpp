/*
 * Checks on a real disk how saves are written and read: where the file lives, its permissions,
 * short and long files, writes that fail, and complete saves made through EepromData. The fixture
 * points XDG_DATA_HOME at a temporary folder before a test body makes its storage, and the raw
 * helpers reach the same file without going through the storage. The later tests install a storage
 * in SaveData, which the whole process shares, and call Init a second time to play a restart.
 * RenameFailingStorage replaces one step of the write to show that the old save survives a failure
 * there.
 */
#include "platform/storage/save_file_storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/save/eeprom_data.h"
#include "runtime/save/save_data.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<std::uint8_t>;

// Every test gets its own XDG_DATA_HOME, so the real home is never touched.
class SaveFileStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_home = TestSupport::MakeTempFolder("velora-save");
    ::setenv("XDG_DATA_HOME", m_home.c_str(), 1);
    // Only the path is worked out here. The folder is not created, so a test can tell whether the
    // storage makes it.
    m_folder = m_home / "VeloraQ4";
    m_path = m_folder / "savedata.dat";
    SaveData::SetWriteEnabled(true);
  }
  void TearDown() override {
    // The storages are locals of the test bodies and are gone by now, so SaveData must not carry a
    // pointer to one into the next test.
    SaveData::SetStorage(nullptr);
    TestSupport::RemoveTempFolder(m_home);
  }

  void WriteRaw(const Bytes& bytes) {
    fs::create_directories(m_folder);
    std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A missing file reads as empty, because a stream that failed to open is at its end at once.
  Bytes ReadRaw() const {
    std::ifstream in(m_path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder)) names.push_back(entry.path().filename().string());
    return names;
  }

  fs::path m_home;
  fs::path m_folder;
  fs::path m_path;
};

// Fails the last step of a write, as a crash between writing and renaming would.
class RenameFailingStorage : public Platform::SaveFileStorage {
 protected:
  int RenameFile(const std::string&, const std::string&) override { return EIO; }
};

TEST_F(SaveFileStorageTest, LivesInTheUserDataFolder) {
  Platform::SaveFileStorage storage;
  EXPECT_EQ(storage.Folder(), m_folder.string());
  EXPECT_EQ(storage.Path(), m_path.string());
  EXPECT_EQ(storage.Describe(), m_path.string());
}

TEST_F(SaveFileStorageTest, WriteMakesTheFolderAndLeavesOnlyThePrivateFile) {
  Platform::SaveFileStorage storage;
  EXPECT_FALSE(storage.Exists());
  const Bytes bytes(480, 0x42);
  EXPECT_EQ(storage.WriteAll(bytes.data(), bytes.size()).status, SaveStorage::WriteStatus::kOk);
  EXPECT_TRUE(storage.Exists());
  EXPECT_EQ(ReadRaw(), bytes);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"savedata.dat"});
  struct stat info {};
  ASSERT_EQ(::stat(m_path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  const Bytes second(480, 0x17);
  EXPECT_EQ(storage.WriteAll(second.data(), second.size()).status, SaveStorage::WriteStatus::kOk);
  EXPECT_EQ(ReadRaw(), second);
  storage.Remove();
  EXPECT_FALSE(storage.Exists());
}

struct ReadCase {
  const char* name;
  std::size_t fileSize;
  std::size_t bytesRead;
  bool longer;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }


class ReadSizes : public SaveFileStorageTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadSizes, ReadsNoMoreThanTheBuffer) {
  const ReadCase& c = GetParam();
  Bytes file(c.fileSize);
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i);
  WriteRaw(file);
  Platform::SaveFileStorage storage;
  // One byte more than ReadAll is offered, so out[480] must keep 0xee. In the longer files the
  // byte at that place is 480 mod 256 = 0xe0, so reading one byte too many would show.
  std::array<std::uint8_t, 481> out{};
  out.fill(0xee);
  const SaveStorage::ReadResult result = storage.ReadAll(out.data(), 480);
  EXPECT_EQ(result.status, SaveStorage::ReadStatus::kOk);
  EXPECT_EQ(result.bytesRead, c.bytesRead);
  EXPECT_EQ(result.longer, c.longer);
  EXPECT_TRUE(std::equal(file.begin(), file.begin() + static_cast<long>(c.bytesRead), out.begin()));
  EXPECT_EQ(out[480], 0xee);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReadSizes,
                         ::testing::Values(ReadCase{"Empty", 0, 0, false}, ReadCase{"Bytes479", 479, 479, false},
                                           ReadCase{"Bytes480", 480, 480, false},
                                           ReadCase{"Bytes481", 481, 480, true},
                                           ReadCase{"Bytes100000", 100000, 480, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveFileStorageTest, InterruptedWriteKeepsTheOldFile) {
  const Bytes old(480, 0x11);
  WriteRaw(old);
  RenameFailingStorage storage;
  const Bytes fresh(480, 0x22);
  const SaveStorage::WriteResult result = storage.WriteAll(fresh.data(), fresh.size());
  EXPECT_EQ(result.status, SaveStorage::WriteStatus::kIncomplete);
  EXPECT_EQ(ReadRaw(), old);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"savedata.dat"});
}

TEST_F(SaveFileStorageTest, UncreatableFolderReportsCannotCreate) {
  fs::create_directories(m_home);
  std::ofstream(m_folder).put('x');  // a file where the folder should be
  Platform::SaveFileStorage storage;
  const Bytes bytes(480, 1);
  EXPECT_EQ(storage.WriteAll(bytes.data(), bytes.size()).status, SaveStorage::WriteStatus::kCannotCreate);
}

TEST_F(SaveFileStorageTest, ThreeSlotsSurviveARestartOnDisk) {
  Platform::SaveFileStorage storage;
  SaveData::SetStorage(&storage);
  EepromData::Init();
  EXPECT_FALSE(fs::exists(m_folder));
  SaveData created;
  for (int slot = 0; slot < 3; ++slot) {
    EepromData::SetCurrentSlot(slot);
    // The slots get 10, 11, 12 and 300, 301, 302, so a mixed-up slot is noticed. A currency cut to
    // one byte would come back as 44 instead of 300.
    EepromData::SetProgress(static_cast<std::uint8_t>(10 + slot));
    EepromData::SetCurrency(static_cast<std::uint32_t>(300 + slot));
    EepromData::Commit();
  }
  EXPECT_EQ(ReadRaw().size(), 480u);

  // The second Init stands for the restart: what the loop below finds has to come from the file
  // the commits left.
  EepromData::Init();
  ASSERT_TRUE(SaveData::IsSaveValid());
  EepromData::LoadSlotsFromSaveBuffer();
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(EepromData::GetProgress(slot), 10 + slot);
    EepromData::SetCurrentSlot(slot);
    EXPECT_EQ(EepromData::GetCurrency(), static_cast<std::uint32_t>(300 + slot));
  }
}

using SaveFileStorageDeathTest = SaveFileStorageTest;

TEST_F(SaveFileStorageDeathTest, FailedCommitIsFatalAndTheOldSaveStays) {
  Platform::SaveFileStorage good;
  SaveData::SetStorage(&good);
  EepromData::Init();
  SaveData created;
  EepromData::SetProgress(7);
  EepromData::Commit();
  const Bytes before = ReadRaw();

  RenameFailingStorage failing;
  SaveData::SetStorage(&failing);
  EepromData::SetProgress(8);
  // The commit dies in a child process, so this process lives on, but both see the same disk. That
  // is why the file can be compared afterwards.
  EXPECT_DEATH(EepromData::Commit(), "Assert\\( readCount == 1 \\)\n.*\ncannot write .*savedata\\.dat");
  EXPECT_EQ(ReadRaw(), before);
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"savedata.dat"});

  // Progress 8 is still set in this process. Going back to the good storage and calling Init
  // replaces it with what the file holds, so the buffer shows 7 again.
  SaveData::SetStorage(&good);
  EepromData::Init();
  EXPECT_TRUE(SaveData::IsSaveValid());
  EXPECT_EQ(SaveData::GetBuffer()[8 + 1], 7);
}

}  // namespace
