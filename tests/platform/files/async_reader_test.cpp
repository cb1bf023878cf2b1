/*
 * Tests reads that run in the background while their completion callbacks wait for the starting
 * thread to ask for them. A test opens a file, starts a read with a Seen record as context, then
 * waits; Record notes what the callback was given and on which thread it ran. Buffers and records
 * are declared before the reader, so they are destroyed after it.
 */
#include "platform/files/async_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include "support/temp_folder.h"

namespace Platform {
namespace {

struct Seen {
  int calls = 0;
  // Starts at -1, so a 0 can only come from a callback that ran.
  int error = -1;
  std::uint32_t bytes = 0;
  std::thread::id thread;
};

void Record(int error, std::uint32_t bytes, void* context) {
  Seen& seen = *static_cast<Seen*>(context);
  ++seen.calls;
  seen.error = error;
  seen.bytes = bytes;
  seen.thread = std::this_thread::get_id();
}

class AsyncReaderTest : public ::testing::Test {
 protected:

  // The caller owns the returned handle and closes it. A second call in one test would overwrite
  // the same file.
  FileHandle OpenWith(const std::string& bytes) {
    const std::string path = (m_temp.Path() / "f.bin").string();
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const OpenResult opened = OpenForRead(path.c_str());
    EXPECT_NE(opened.handle, kNoFile);
    return opened.handle;
  }

  TestSupport::TempFolder m_temp{"velora-reader"};
};

TEST_F(AsyncReaderTest, CompletionRunsOnTheWaitingThreadOnly) {
  const std::string bytes(10000, 'q');
  const FileHandle handle = OpenWith(bytes);
  std::string buffer(16384, '\0');
  Seen seen;
  AsyncReader reader;
  reader.StartRead(handle, buffer.data(), static_cast<std::uint32_t>(buffer.size()), &Record, &seen);
  // Returns once the read has finished but runs no callback, so calls is still 0 and the read
  // still counts as outstanding. WaitAlertable then runs the callback and returns how many it ran.
  reader.WaitUntilPosted();
  EXPECT_EQ(seen.calls, 0);
  EXPECT_EQ(reader.Outstanding(), 1);
  EXPECT_EQ(reader.WaitAlertable(-1), 1);
  EXPECT_EQ(seen.calls, 1);
  EXPECT_EQ(seen.thread, std::this_thread::get_id());
  EXPECT_EQ(seen.error, 0);
  // The read stops at the end of the file, short of the buffer.
  EXPECT_EQ(seen.bytes, 10000u);
  EXPECT_EQ(buffer.substr(0, 10000), bytes);
  EXPECT_EQ(buffer[10000], '\0');
  EXPECT_EQ(reader.Outstanding(), 0);
  CloseFile(handle);
}

TEST_F(AsyncReaderTest, ReadStopsAtTheBuffersEnd) {
  const FileHandle handle = OpenWith(std::string(100, 'x'));
  // The 41st byte is a guard: the read is told 40, and the file has more to give.
  char buffer[41] = {};
  Seen seen;
  AsyncReader reader;
  reader.StartRead(handle, buffer, 40, &Record, &seen);
  reader.WaitAlertable(-1);
  EXPECT_EQ(seen.bytes, 40u);
  EXPECT_EQ(buffer[40], '\0');
  CloseFile(handle);
}

TEST_F(AsyncReaderTest, WaitsReturnAtOnceWithNothingOutstanding) {
  AsyncReader reader;
  // A wait that blocked here would hang the test, as no read exists to end it.
  EXPECT_EQ(reader.WaitAlertable(-1), 0);
  EXPECT_EQ(reader.RunPosted(), 0);
  reader.WaitUntilPosted();
}

TEST_F(AsyncReaderTest, ReadErrorArrivesAsErrno) {
  // A folder can be opened for reading, but read() on it fails with EISDIR, which makes a
  // dependable read error.
  const int fd = ::open(m_temp.Path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  char buffer[16];
  Seen seen;
  AsyncReader reader;
  reader.StartRead(fd, buffer, sizeof buffer, &Record, &seen);
  reader.WaitAlertable(-1);
  EXPECT_EQ(seen.error, EISDIR);
  EXPECT_EQ(seen.bytes, 0u);
  ::close(fd);
}

TEST_F(AsyncReaderTest, ReadsRunInTheOrderStarted) {
  const FileHandle handle = OpenWith("abcdef");
  char first[3], second[6];
  Seen a, b;
  AsyncReader reader;
  reader.StartRead(handle, first, sizeof first, &Record, &a);
  // Both reads begin at the start of the file, so the second gets abcdef and not the rest after
  // abc. One wait may run one callback or both, hence the loop on Outstanding.
  reader.StartRead(handle, second, sizeof second, &Record, &b);
  while (reader.Outstanding() > 0) reader.WaitAlertable(-1);
  EXPECT_EQ(std::string(first, 3), "abc");
  EXPECT_EQ(std::string(second, 6), "abcdef");
  EXPECT_EQ(a.calls + b.calls, 2);
  CloseFile(handle);
}

}  // namespace
}  // namespace Platform
