/*
 * Tests replacing a file as a whole: new bytes go to a temporary file beside the target, and a
 * last step puts that file in the target's place. The tests look at the folder's full listing as
 * well as the content, since a failed or finished replace must leave no temporary behind. The last
 * step can be passed in, which lets a test make it fail or learn the temporary name. The tidying
 * of old temporaries is tested against names of that same form.
 */
#include "platform/files/file_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

class FileReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = TestSupport::MakeTempFolder("velora-replace");
    m_path = (m_folder / "file.bin").string();
  }
  void TearDown() override { TestSupport::RemoveTempFolder(m_folder); }

  std::string Read() const {
    std::ifstream in(m_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Directory order is unspecified, so a caller expecting several names must compare them as a
  // set.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder)) names.push_back(entry.path().filename().string());
    return names;
  }
  unsigned Mode() const {
    struct stat info {};
    EXPECT_EQ(::stat(m_path.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions, so the result compares directly
    // with 0600 or 0644.
    return info.st_mode & 0777;
  }

  fs::path m_folder;
  std::string m_path;
};

struct ModeCase {
  const char* name;
  unsigned mode;
};

// Takes the folder and helpers from the plain fixture and adds only the parameter.
class FileReplaceModes : public FileReplaceTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(FileReplaceModes, WritesTheBytesWithTheModeAndLeavesNothingElse) {
  const std::string first = "first";
  ASSERT_EQ(ReplaceFile(m_path, first.data(), first.size(), GetParam().mode).error, ReplaceError::kNone);
  EXPECT_EQ(Read(), first);
  EXPECT_EQ(Mode(), GetParam().mode);
  const std::string second = "the second, longer";
  // The first call created the file; this one meets an existing file, and the different length
  // would expose leftover bytes.
  ASSERT_EQ(ReplaceFile(m_path, second.data(), second.size(), GetParam().mode).error, ReplaceError::kNone);
  EXPECT_EQ(Read(), second);
  EXPECT_EQ(Entries(), std::vector<std::string>{"file.bin"});
}

INSTANTIATE_TEST_SUITE_P(Cases, FileReplaceModes,
                         ::testing::Values(ModeCase{"Private", 0600}, ModeCase{"Readable", 0644}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(FileReplaceTest, AFailedLastStepKeepsTheOldFileAndRemovesTheTemporary) {
  const std::string old = "old";
  ASSERT_EQ(ReplaceFile(m_path, old.data(), old.size(), 0600).error, ReplaceError::kNone);
  const std::string fresh = "new";
  const ReplaceResult result =
      ReplaceFile(m_path, fresh.data(), fresh.size(), 0600, [](const std::string&, const std::string&) { return EIO; });
  EXPECT_EQ(result.error, ReplaceError::kIncomplete);
  EXPECT_EQ(result.code, EIO);
  EXPECT_EQ(Read(), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"file.bin"});
}

TEST_F(FileReplaceTest, AMissingFolderCannotBeWrittenInto) {
  const std::string bytes = "x";
  // The folder "no" is missing, so the replace fails already when creating its temporary.
  const ReplaceResult result = ReplaceFile((m_folder / "no/file.bin").string(), bytes.data(), bytes.size(), 0600);
  EXPECT_EQ(result.error, ReplaceError::kCannotCreate);
  EXPECT_EQ(result.code, ENOENT);
}

// Another writer's temporary file is neither used nor removed.
TEST_F(FileReplaceTest, TemporaryFilesOfOtherWritersAreLeftAlone) {
  // Both files exist before the replace. It must succeed without claiming either name, and the
  // loop below checks that their content is unchanged.
  for (const char* suffix : {".tmp", ".XXXXXX"}) std::ofstream(m_path + suffix) << "theirs";
  const std::string bytes = "mine";
  ASSERT_EQ(ReplaceFile(m_path, bytes.data(), bytes.size(), 0600).error, ReplaceError::kNone);
  EXPECT_EQ(Read(), bytes);
  for (const char* suffix : {".tmp", ".XXXXXX"}) {
    std::ifstream in(m_path + suffix);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "theirs") << suffix;
  }
}

// Start-up tidying: only what an interrupted replace of this very file left, and
// only once it is too old to be another instance's write in progress.
TEST_F(FileReplaceTest, StaleTemporariesOfTheFileAloneAreRemoved) {
  auto make = [this](const std::string& name, bool old) {
    const fs::path path = m_folder / name;
    // The stream closes at the end of this statement. Were it still open, a later write could
    // refresh the time that the next line sets back.
    std::ofstream(path) << "partial";
    if (old) fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
  };
  std::ofstream(m_path) << "the file";
  make("file.bin.a1B2c3", true);   // stale: goes
  make("file.bin.Zz9yQ0", true);   // stale: goes
  make("file.bin.q7Rt2x", false);  // another instance's write in progress
  make("file.bin.a1B2c", true);    // five characters: not ours
  make("file.bin.a1B2c34", true);  // seven
  make("file.bin.a1-2c3", true);   // not a letter or digit
  make("file.bin.damaged", true);  // the kept copy
  make("other.bin.a1B2c3", true);  // another file's
  // The suffix has six letters and digits and the age is right, but a folder is not a temporary
  // file and must stay.
  fs::create_directory(m_folder / "file.bin.Dir123");
  fs::last_write_time(m_folder / "file.bin.Dir123", fs::file_time_type::clock::now() - std::chrono::hours(1));
  fs::create_symlink(m_path, m_folder / "file.bin.Link12");

  // Counts the two stale files. The kept copy survives because "damaged" has seven letters, one
  // more than a temporary's suffix.
  EXPECT_EQ(RemoveStaleTemporaries(m_path), 2);
  const std::vector<std::string> left = Entries();
  EXPECT_EQ(std::set<std::string>(left.begin(), left.end()),
            (std::set<std::string>{"file.bin", "file.bin.q7Rt2x", "file.bin.a1B2c", "file.bin.a1B2c34", "file.bin.a1-2c3",
                                   "file.bin.damaged", "other.bin.a1B2c3", "file.bin.Dir123", "file.bin.Link12"}));
  EXPECT_EQ(Read(), "the file");
  // A folder that cannot be listed gives 0, not an error.
  EXPECT_EQ(RemoveStaleTemporaries((m_folder / "missing/file.bin").string()), 0);
}

// The names the tidying looks for are the names a replace really makes.
TEST_F(FileReplaceTest, AnInterruptedReplaceLeavesANameTheTidyingKnows) {
  const std::string bytes = "x";
  std::string left;
  ReplaceFile(m_path, bytes.data(), bytes.size(), 0600, [&left](const std::string& from, const std::string&) {
    // The name is caught here, while the temporary exists, because the failed replace removes it
    // before returning. Only the name is tested afterwards, without its folder.
    left = from;
    return EIO;
  });
  EXPECT_TRUE(IsTemporaryName(fs::path(left).filename().string(), "file.bin")) << left;
}

}  // namespace
}  // namespace Platform
