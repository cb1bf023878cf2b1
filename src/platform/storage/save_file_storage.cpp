#include "platform/storage/save_file_storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/files/file_descriptor.h"
#include "platform/files/file_replace.h"
#include "platform/paths/paths.h"
#include "runtime/base/assert.h"

namespace Platform {
namespace {

// The save file is the user's alone.
constexpr unsigned kFileMode = 0600;

std::string ErrorText(int error) { return std::strerror(error); }

int OpenForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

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

int SaveFileStorage::RenameFile(const std::string& from, const std::string& to) { return RenamePath(from, to); }

SaveStorage::WriteResult SaveFileStorage::WriteAll(const std::uint8_t* bytes, std::size_t size) {
  // A folder that exists already, or cannot be made, shows up when the file is created.
  MakeFolders(m_folder);
  const ReplaceResult result = ReplaceFile(
      m_path, bytes, size, kFileMode, [this](const std::string& from, const std::string& to) { return RenameFile(from, to); });
  switch (result.error) {
    case ReplaceError::kNone:
      if (result.folderSyncError != 0) {
        DebugPrintf("SaveFileStorage: could not sync folder %s: %s\n", m_folder.c_str(),
                    ErrorText(result.folderSyncError).c_str());
      }
      return {};
    case ReplaceError::kCannotCreate: return {WriteStatus::kCannotCreate, ErrorText(result.code)};
    case ReplaceError::kIncomplete: break;
  }
  return {WriteStatus::kIncomplete, ErrorText(result.code)};
}

void SaveFileStorage::Remove() { ::unlink(m_path.c_str()); }

}  // namespace Platform
