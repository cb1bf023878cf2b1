/*
 * Thin wrappers over the POSIX file calls that turn errno into the result types of the header.
 * They share no state: a handle is a plain descriptor, and ReadAt takes its offset as an argument,
 * so reads do not depend on or move the file position.
 */
#include "platform/files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

namespace Platform {
namespace {

constexpr std::uint32_t kDefaultBlockSize = 512;
constexpr std::uint32_t kLargestBlockSize = 64 * 1024;

}  // namespace

OpenResult OpenForRead(const char* path) {
  OpenResult result;
  int fd;
  do {
    // O_CLOEXEC keeps the descriptor from leaking into a program started later by exec.
    fd = ::open(path, O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    result.code = errno;
    result.error = (errno == ENOENT || errno == ENOTDIR) ? OpenError::NotFound : OpenError::Other;
    return result;
  }
  result.handle = fd;
  return result;
}

OpenError QueryRegularFile(const char* path, std::int64_t* size, int* code) {
  struct stat info;
  if (::stat(path, &info) != 0) {
    if (code) *code = errno;
    return (errno == ENOENT || errno == ENOTDIR) ? OpenError::NotFound : OpenError::Other;
  }
  // stat follows symbolic links, so a link to a regular file passes. *code stays untouched here,
  // since no call failed.
  if (!S_ISREG(info.st_mode)) return OpenError::NotRegular;
  *size = static_cast<std::int64_t>(info.st_size);
  return OpenError::None;
}

void CloseFile(FileHandle handle) {
  if (handle != kNoFile) ::close(handle);
}

std::int64_t FileSizeOf(FileHandle handle) {
  struct stat info;
  if (::fstat(handle, &info) != 0) return -1;
  return static_cast<std::int64_t>(info.st_size);
}

std::int64_t ReadAt(FileHandle handle, std::uint64_t offset, void* buffer, std::size_t capacity, int* code) {
  auto* out = static_cast<unsigned char*>(buffer);
  std::uint64_t done = 0;
  while (done < capacity) {
    // Asks for what is still lacking: with capacity 100 and a first read of 60, the next asks for
    // 40 at offset + 60. An error after that gives -1, and the 60 bytes are not reported.
    const ssize_t n = ::pread(handle, out + done, capacity - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      if (code) *code = errno;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<std::uint64_t>(n);
  }
  return static_cast<std::int64_t>(done);
}

bool RegularFileExists(const char* path) {
  struct stat info;
  return ::stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

std::uint32_t VolumeBlockSize(const char* folder) {
  struct statvfs info;
  // Zero has to be ruled out by itself, as it would pass the power-of-two test. 4096 & 4095 is 0
  // and is accepted; 3000 & 2999 is not, so 3000 gives the default.
  if (::statvfs(folder, &info) != 0 || info.f_bsize == 0 || info.f_bsize > kLargestBlockSize ||
      (info.f_bsize & (info.f_bsize - 1)) != 0)
    return kDefaultBlockSize;
  return static_cast<std::uint32_t>(info.f_bsize);
}

}  // namespace Platform
