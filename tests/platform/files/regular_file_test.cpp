/*
 * Tests opening and reading paths that may hold something other than a regular file. One table of
 * kinds drives two tests: the first reads a prefix and opens the path, the second reads the whole
 * file under a size limit. What lies at the path is made anew for each test in a folder of its
 * own.
 */
#include "platform/files/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

// What sits at the path, and what a read of its first 8 bytes answers. A FIFO
// without a writer would hold a blocking open forever: it must answer at once.
struct KindCase {
  const char* name;
  // Null means that the path leads through a regular file; the tests then build that path
  // themselves.
  void (*make)(const fs::path& path);
  FileFault fault;
  const char* reason;
  std::size_t bytesRead;
  // The file goes on after the bytes that were read.
  bool longer;
};

// Found by GoogleTest through the argument's namespace, so a failure shows the row's name, not raw
// bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

void Bytes(const fs::path& path, std::size_t size) { std::ofstream(path, std::ios::binary) << std::string(size, 'x'); }

// Sizes 8 and 9 mark the edge: both give 8 bytes, but only 9 sets longer. The link is followed, so
// the reason names the device behind it.
const KindCase kKinds[] = {
    {"Missing", [](const fs::path&) {}, FileFault::kMissing, "No such file or directory", 0, false},
    {"Empty", [](const fs::path& p) { Bytes(p, 0); }, FileFault::kNone, "", 0, false},
    {"Shorter", [](const fs::path& p) { Bytes(p, 5); }, FileFault::kNone, "", 5, false},
    {"Exact", [](const fs::path& p) { Bytes(p, 8); }, FileFault::kNone, "", 8, false},
    {"Longer", [](const fs::path& p) { Bytes(p, 9); }, FileFault::kNone, "", 8, true},
    {"Folder", [](const fs::path& p) { fs::create_directory(p); }, FileFault::kNotRegular,
     "a folder, not a regular file", 0, false},
    {"Fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, FileFault::kNotRegular,
     "a FIFO, not a regular file", 0, false},
    {"LinkToADevice", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, FileFault::kNotRegular,
     "a device, not a regular file", 0, false},
    {"UnderAFile", nullptr, FileFault::kMissing, "Not a directory", 0, false},
};

class FileKinds : public ::testing::TestWithParam<KindCase> {
 protected:
  TestSupport::TempFolder m_folder{"velora-regular"};
};

TEST_P(FileKinds, OpenAndReadAnswerWithoutWaiting) {
  const KindCase& c = GetParam();
  fs::path path = m_folder.Path() / "file";
  if (c.make != nullptr) {
    c.make(path);
  } else {
    Bytes(path, 1);
    path /= "inside";
  }
  // One byte more than the capacity passed below. In the Longer row the ninth byte of the file is
  // an x, so an overrun would change out[8] from 0.
  std::array<std::uint8_t, 9> out{};
  const PrefixRead read = ReadFilePrefix(path.string(), out.data(), 8);
  EXPECT_EQ(read.fault, c.fault);
  EXPECT_EQ(read.reason, c.reason);
  EXPECT_EQ(read.bytesRead, c.bytesRead);
  EXPECT_EQ(read.longer, c.longer);
  EXPECT_EQ(out[8], 0) << "read past the capacity";

  const OpenedFile opened = OpenRegularFile(path.string());
  EXPECT_EQ(opened.fault, c.fault);
  // The descriptor is open exactly when there is no fault. Empty and overlong files open normally.
  EXPECT_EQ(opened.fd.IsOpen(), c.fault == FileFault::kNone);
}

// The same kinds through the whole-file reader with a limit of 8 bytes: a longer
// file is refused, never cut.
TEST_P(FileKinds, WholeFileReadTakesTheFileOrSaysWhyNot) {
  const KindCase& c = GetParam();
  fs::path path = m_folder.Path() / "file";
  if (c.make != nullptr) {
    c.make(path);
  } else {
    Bytes(path, 1);
    path /= "inside";
  }
  const WholeFileRead read = ReadWholeFile(path.string(), 8);
  // The table describes a prefix read, where a longer file is no fault. Here the same row must be
  // refused, so it has its own expectations and leaves early.
  if (c.longer) {
    EXPECT_EQ(read.fault, FileFault::kTooLarge);
    EXPECT_EQ(read.reason, "larger than 8 bytes");
    EXPECT_TRUE(read.bytes.empty());
    return;
  }
  EXPECT_EQ(read.fault, c.fault);
  EXPECT_EQ(read.reason, c.reason);
  // For a fault the count is 0, which makes this an empty vector.
  EXPECT_EQ(read.bytes, std::vector<std::uint8_t>(c.bytesRead, 'x'));
}

INSTANTIATE_TEST_SUITE_P(Paths, FileKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegularFile, UnreadableForThisUser) {
  // Permission bits do not stop root, so the read would succeed and the test would fail.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TestSupport::TempFolder folder("velora-regular");
  const fs::path path = folder.Path() / "file";
  Bytes(path, 4);
  // The folder can still be removed later, since deleting a file needs rights on its folder, not
  // on the file.
  fs::permissions(path, fs::perms::none);
  std::array<std::uint8_t, 4> out{};
  const PrefixRead read = ReadFilePrefix(path.string(), out.data(), out.size());
  EXPECT_EQ(read.fault, FileFault::kError);
  EXPECT_EQ(read.reason, "Permission denied");
}

}  // namespace
}  // namespace Platform
