/*
 * Opens files only if they are regular ones and reads a prefix or the whole of them, reporting
 * failures as a fault, an errno and a text. OpenRegularFile does the checks for both readers,
 * which pass its fault on unchanged. Reading goes through ReadSome, and both readers ask for one
 * byte beyond what they expect in order to notice a longer file. The descriptor closes itself when
 * the OpenedFile goes out of scope.
 */
#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/files/file_io.h"

namespace Platform {
namespace {

FileFault FaultOf(int error) { return error == ENOENT || error == ENOTDIR ? FileFault::kMissing : FileFault::kError; }

OpenedFile Failed(int error) {
  OpenedFile result;
  result.fault = FaultOf(error);
  result.code = error;
  result.reason = std::strerror(error);
  return result;
}

OpenedFile NotRegular(unsigned mode) {
  OpenedFile result;
  result.fault = FileFault::kNotRegular;
  // No system call failed in this case, so code keeps its default and the reason names the kind
  // found.
  result.reason = std::string(FileKindName(mode)) + ", not a regular file";
  return result;
}

// Answers 0 or an errno.
int ReadSome(int fd, std::uint64_t offset, std::uint8_t* out, std::size_t size, std::size_t* got) {
  int code = 0;
  // A failed read reports 0 bytes in *got, even if part of the data had already arrived in out.
  const std::int64_t n = ReadAt(fd, offset, out, size, &code);
  *got = n > 0 ? static_cast<std::size_t>(n) : 0;
  return n < 0 ? code : 0;
}

}  // namespace

const char* FileKindName(unsigned mode) {
  switch (mode & S_IFMT) {
    case S_IFREG: return "a regular file";
    case S_IFDIR: return "a folder";
    case S_IFIFO: return "a FIFO";
    case S_IFCHR:
    case S_IFBLK: return "a device";
    case S_IFSOCK: return "a socket";
    case S_IFLNK: return "a symbolic link";
    default: return "an unknown kind of file";
  }
}

OpenedFile OpenRegularFile(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return Failed(errno);
  // Checked before the open, because merely opening a device can have side effects.
  if (!S_ISREG(info.st_mode)) return NotRegular(info.st_mode);
  // The path may have been swapped for a FIFO since: O_NONBLOCK keeps the open
  // from waiting for a writer, and the kind is checked again on what was opened.
  int fd;
  do {
    // O_NOCTTY keeps a terminal found at this path from becoming the controlling terminal of the
    // process.
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Failed(errno);
  OpenedFile result;
  // Owned from here on, so the early returns below close it.
  result.fd = FileDescriptor(fd);
  if (::fstat(fd, &info) != 0) return Failed(errno);
  if (!S_ISREG(info.st_mode)) return NotRegular(info.st_mode);
  // Regular files never block; reads wait for the disk as usual.
  const int flags = ::fcntl(fd, F_GETFL);
  // If the flags cannot be read they are left alone; the open still counts as a success.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return result;
}

PrefixRead ReadFilePrefix(const std::string& path, void* out, std::size_t capacity) {
  PrefixRead result;
  OpenedFile file = OpenRegularFile(path);
  if (file.fault != FileFault::kNone) {
    result.fault = file.fault;
    result.code = file.code;
    result.reason = std::move(file.reason);
    return result;
  }
  int error = ReadSome(file.fd.Get(), 0, static_cast<std::uint8_t*>(out), capacity, &result.bytesRead);
  // A shorter read has already met the end of the file, so the extra byte is asked for only when
  // the buffer is full. If that second read fails, bytesRead keeps its count while fault says
  // kError.
  if (error == 0 && result.bytesRead == capacity) {
    // One byte more tells a long file from an exact one.
    std::uint8_t extra = 0;
    std::size_t got = 0;
    error = ReadSome(file.fd.Get(), capacity, &extra, 1, &got);
    result.longer = got > 0;
  }
  if (error != 0) {
    result.fault = FileFault::kError;
    result.code = error;
    result.reason = std::strerror(error);
  }
  return result;
}

WholeFileRead ReadWholeFile(const std::string& path, std::size_t maxSize) {
  WholeFileRead result;
  OpenedFile file = OpenRegularFile(path);
  if (file.fault != FileFault::kNone) {
    result.fault = file.fault;
    result.code = file.code;
    result.reason = std::move(file.reason);
    return result;
  }
  const std::int64_t size = FileSizeOf(file.fd.Get());
  if (size < 0 || static_cast<std::uint64_t>(size) > maxSize) {
    result.fault = FileFault::kTooLarge;
    result.reason = "larger than " + std::to_string(maxSize) + " bytes";
    return result;
  }
  // One byte more than the size tells a file that grew while it was read.
  result.bytes.resize(static_cast<std::size_t>(size) + 1);
  std::size_t got = 0;
  const int error = ReadSome(file.fd.Get(), 0, result.bytes.data(), result.bytes.size(), &got);
  if (error != 0) {
    result.fault = FileFault::kError;
    result.code = error;
    result.reason = std::strerror(error);
    result.bytes.clear();
    return result;
  }
  // The size was checked before reading, but the file may have grown since. With a limit of 100
  // and a size of 100 the buffer holds 101 bytes: 100 read is accepted, 101 is refused.
  if (got > maxSize) {
    result.fault = FileFault::kTooLarge;
    result.reason = "larger than " + std::to_string(maxSize) + " bytes";
    result.bytes.clear();
    return result;
  }
  // Drops the spare byte, and more if the file shrank after its size was taken, so bytes holds
  // just what was read.
  result.bytes.resize(got);
  return result;
}

}  // namespace Platform
