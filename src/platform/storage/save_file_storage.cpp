#include "platform/storage/save_file_storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/paths/paths.h"
#include "runtime/base/assert.h"

namespace Platform {
namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return m_fd; }
  bool IsOpen() const { return m_fd >= 0; }
  // Answers 0 or the errno of close().
  int Close() {
    if (m_fd < 0) return 0;
    const int result = ::close(m_fd);
    m_fd = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int m_fd;
};

std::string ErrorText(int error) { return std::strerror(error); }

int OpenForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

// Answers 0 or an errno.
int WriteFully(int fd, const std::uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return ENOSPC;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace

std::string SaveFileStorage::DefaultFolder() { return UserDataFolder() + "/" + kFolderName; }

SaveFileStorage::SaveFileStorage(std::string folder)
    : m_folder(std::move(folder)), m_path(m_folder + "/" + kFileName) {}

bool SaveFileStorage::Exists() {
  FileDescriptor fd(OpenForReading(m_path));
  return fd.IsOpen();
}

SaveStorage::ReadResult SaveFileStorage::ReadAll(std::uint8_t* out, std::size_t capacity) {
  ReadResult result;
  FileDescriptor fd(OpenForReading(m_path));
  if (!fd.IsOpen()) {
    const int error = errno;
    result.status = error == ENOENT ? ReadStatus::kMissing : ReadStatus::kUnreadable;
    result.error = ErrorText(error);
    return result;
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    result.status = ReadStatus::kIoError;
    result.error = "not a regular file";
    return result;
  }
  result.status = ReadStatus::kOk;
  while (result.bytesRead < capacity) {
    const ssize_t got = ::read(fd.Get(), out + result.bytesRead, capacity - result.bytesRead);
    if (got < 0) {
      if (errno == EINTR) continue;
      result.status = ReadStatus::kIoError;
      result.error = ErrorText(errno);
      return result;
    }
    if (got == 0) return result;
    result.bytesRead += static_cast<std::size_t>(got);
  }
  // One byte more tells a long file from an exact one.
  std::uint8_t extra = 0;
  ssize_t got;
  do {
    got = ::read(fd.Get(), &extra, 1);
  } while (got < 0 && errno == EINTR);
  result.longer = got > 0;
  return result;
}

int SaveFileStorage::RenameFile(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

SaveStorage::WriteResult SaveFileStorage::WriteAll(const std::uint8_t* bytes, std::size_t size) {
  // A folder that exists already, or cannot be made, shows up when the file is created.
  MakeFolders(m_folder);

  std::string temporary = m_path + ".XXXXXX";
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  FileDescriptor fd(::mkostemp(name.data(), O_CLOEXEC));
  if (!fd.IsOpen()) return {WriteStatus::kCannotCreate, ErrorText(errno)};
  temporary.assign(name.data());

  auto fail = [&temporary](int error) {
    ::unlink(temporary.c_str());
    return WriteResult{WriteStatus::kIncomplete, ErrorText(error)};
  };
  if (int error = WriteFully(fd.Get(), bytes, size)) return fail(error);
  if (::fsync(fd.Get()) != 0) return fail(errno);
  if (int error = fd.Close()) return fail(error);
  if (int error = RenameFile(temporary, m_path)) return fail(error);

  // The rename is only durable once the folder itself is on disk.
  FileDescriptor folder(::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.IsOpen() || ::fsync(folder.Get()) != 0) {
    DebugPrintf("SaveFileStorage: could not sync folder %s: %s\n", m_folder.c_str(), ErrorText(errno).c_str());
  }
  return {};
}

void SaveFileStorage::Remove() { ::unlink(m_path.c_str()); }

}  // namespace Platform
