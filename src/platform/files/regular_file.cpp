#include "platform/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
  result.reason = std::string(FileKindName(mode)) + ", not a regular file";
  return result;
}

// Answers 0 or an errno.
int ReadSome(int fd, std::uint8_t* out, std::size_t size, std::size_t* got) {
  *got = 0;
  while (*got < size) {
    const ssize_t n = ::read(fd, out + *got, size - *got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    *got += static_cast<std::size_t>(n);
  }
  return 0;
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
  if (!S_ISREG(info.st_mode)) return NotRegular(info.st_mode);
  // The path may have been swapped for a FIFO since: O_NONBLOCK keeps the open
  // from waiting for a writer, and the kind is checked again on what was opened.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return Failed(errno);
  OpenedFile result;
  result.fd = FileDescriptor(fd);
  if (::fstat(fd, &info) != 0) return Failed(errno);
  if (!S_ISREG(info.st_mode)) return NotRegular(info.st_mode);
  // Regular files never block; reads wait for the disk as usual.
  const int flags = ::fcntl(fd, F_GETFL);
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
  int error = ReadSome(file.fd.Get(), static_cast<std::uint8_t*>(out), capacity, &result.bytesRead);
  if (error == 0 && result.bytesRead == capacity) {
    // One byte more tells a long file from an exact one.
    std::uint8_t extra = 0;
    std::size_t got = 0;
    error = ReadSome(file.fd.Get(), &extra, 1, &got);
    result.longer = got > 0;
  }
  if (error != 0) {
    result.fault = FileFault::kError;
    result.code = error;
    result.reason = std::strerror(error);
  }
  return result;
}

}  // namespace Platform
