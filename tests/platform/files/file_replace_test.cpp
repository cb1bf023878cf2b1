#include "platform/files/file_replace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder)) names.push_back(entry.path().filename().string());
    return names;
  }
  unsigned Mode() const {
    struct stat info {};
    EXPECT_EQ(::stat(m_path.c_str(), &info), 0);
    return info.st_mode & 0777;
  }

  fs::path m_folder;
  std::string m_path;
};

struct ModeCase {
  const char* name;
  unsigned mode;
};

class FileReplaceModes : public FileReplaceTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(FileReplaceModes, WritesTheBytesWithTheModeAndLeavesNothingElse) {
  const std::string first = "first";
  ASSERT_EQ(ReplaceFile(m_path, first.data(), first.size(), GetParam().mode).error, ReplaceError::kNone);
  EXPECT_EQ(Read(), first);
  EXPECT_EQ(Mode(), GetParam().mode);
  const std::string second = "the second, longer";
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
  const ReplaceResult result = ReplaceFile((m_folder / "no/file.bin").string(), bytes.data(), bytes.size(), 0600);
  EXPECT_EQ(result.error, ReplaceError::kCannotCreate);
  EXPECT_EQ(result.code, ENOENT);
}

// Another writer's temporary file is neither used nor removed.
TEST_F(FileReplaceTest, TemporaryFilesOfOtherWritersAreLeftAlone) {
  for (const char* suffix : {".tmp", ".XXXXXX"}) std::ofstream(m_path + suffix) << "theirs";
  const std::string bytes = "mine";
  ASSERT_EQ(ReplaceFile(m_path, bytes.data(), bytes.size(), 0600).error, ReplaceError::kNone);
  EXPECT_EQ(Read(), bytes);
  for (const char* suffix : {".tmp", ".XXXXXX"}) {
    std::ifstream in(m_path + suffix);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "theirs") << suffix;
  }
}

}  // namespace
}  // namespace Platform
