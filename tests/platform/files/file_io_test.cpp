/*
 * Tests the basic file calls: opening, telling regular files from other things, reading from the
 * start, and asking a volume for its block size. The fixture gives a test its own folder with a
 * five-byte file and a subfolder, and removes it afterwards.
 */
#include "platform/files/file_io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include "support/temp_folder.h"

namespace Platform {
namespace {

class FileIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_folder = TestSupport::MakeTempFolder("velora-io");
    std::ofstream(m_folder / "five.bin", std::ios::binary) << "12345";
    std::filesystem::create_directory(m_folder / "sub");
  }
  void TearDown() override { TestSupport::RemoveTempFolder(m_folder); }
  std::string Path(const char* name) const { return (m_folder / name).string(); }

  std::filesystem::path m_folder;
};

TEST_F(FileIoTest, FindsRegularFilesOnly) {
  EXPECT_EQ(OpenForRead(Path("missing").c_str()).error, OpenError::NotFound);
  // Using a file as if it were a folder counts as not found, like a missing name.
  EXPECT_EQ(OpenForRead(Path("five.bin/x").c_str()).error, OpenError::NotFound);
  // The -1 must survive both failed queries: the size is written only on success.
  std::int64_t size = -1;
  EXPECT_EQ(QueryRegularFile(Path("sub").c_str(), &size, nullptr), OpenError::NotRegular);
  EXPECT_EQ(QueryRegularFile(Path("missing").c_str(), &size, nullptr), OpenError::NotFound);
  EXPECT_EQ(size, -1);
  EXPECT_EQ(QueryRegularFile(Path("five.bin").c_str(), &size, nullptr), OpenError::None);
  EXPECT_EQ(size, 5);
  EXPECT_FALSE(RegularFileExists(Path("sub").c_str()));
  EXPECT_FALSE(RegularFileExists(Path("missing").c_str()));
  EXPECT_TRUE(RegularFileExists(Path("five.bin").c_str()));
}

TEST_F(FileIoTest, SizeAndBoundedRead) {
  const OpenResult opened = OpenForRead(Path("five.bin").c_str());
  ASSERT_NE(opened.handle, kNoFile);
  EXPECT_EQ(FileSizeOf(opened.handle), 5);
  // The zeroed buffer ends the text: after 3 bytes, buffer[3] is still 0, and after 5, buffer[5]
  // is.
  char buffer[8] = {};
  EXPECT_EQ(ReadFromStart(opened.handle, buffer, 3, nullptr), 3);
  EXPECT_EQ(std::string(buffer), "123");
  // Always from the start, and never past the end of the file.
  EXPECT_EQ(ReadFromStart(opened.handle, buffer, sizeof buffer, nullptr), 5);
  EXPECT_EQ(std::string(buffer), "12345");
  CloseFile(opened.handle);
}

TEST_F(FileIoTest, BlockSizeIsAPowerOfTwo) {
  // A missing folder must still give a usable size.
  for (const std::string& folder : {m_folder.string(), Path("missing")}) {
    const std::uint32_t size = VolumeBlockSize(folder.c_str());
    EXPECT_GE(size, 512u);
    // A power of two has a single bit set, so 4096 & 4095 is 0, while 6 & 5 is 4. Zero would pass
    // too, but the check for 512 rules it out.
    EXPECT_EQ(size & (size - 1), 0u);
  }
}

}  // namespace
}  // namespace Platform
