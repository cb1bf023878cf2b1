#include "platform/storage/save_file_storage.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/files/file_replace.h"
#include "platform/paths/paths.h"
#include "runtime/base/assert.h"

namespace Platform {
namespace {

// The save file is the user's alone.
constexpr unsigned kFileMode = 0600;

std::string ErrorText(int error) { return std::strerror(error); }

// File systems that cannot link a second name to a file.
bool LinksUnsupported(int error) {
  return error == EPERM || error == EXDEV || error == EMLINK || error == ENOTSUP || error == EOPNOTSUPP ||
         error == ENOSYS;
}

}  // namespace

std::string SaveFileStorage::DefaultFolder() { return UserDataFolder() + "/" + kFolderName; }

SaveFileStorage::SaveFileStorage(std::string folder)
    : m_folder(std::move(folder)), m_path(m_folder + "/" + kFileName) {}

bool SaveFileStorage::Exists() {
  struct stat info {};
  if (::stat(m_path.c_str(), &info) == 0) return true;
  // Only "nothing there" is missing; a path that cannot even be looked at is not.
  return errno != ENOENT && errno != ENOTDIR;
}

PrefixRead SaveFileStorage::ReadPrefix(const std::string& path, void* out, std::size_t capacity) {
  return ReadFilePrefix(path, out, capacity);
}

SaveStorage::ReadResult SaveFileStorage::ReadAll(std::uint8_t* out, std::size_t capacity) {
  const PrefixRead read = ReadPrefix(m_path, out, capacity);
  ReadResult result;
  result.bytesRead = read.bytesRead;
  result.longer = read.longer;
  result.error = read.reason;
  switch (read.fault) {
    case FileFault::kNone: result.status = ReadStatus::kOk; break;
    case FileFault::kMissing: result.status = ReadStatus::kMissing; break;
    case FileFault::kNotRegular:
    case FileFault::kTooLarge:  // a prefix read never answers it
    case FileFault::kError: result.status = ReadStatus::kUnreadable; break;
  }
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

SaveStorage::KeepResult SaveFileStorage::KeepCopy() {
  const std::string kept = KeptPath();
  // One kept copy, the newest: the older one goes first.
  if (::unlink(kept.c_str()) != 0 && errno != ENOENT) return {false, kept, ErrorText(errno)};
  // A second name keeps the old file where it is until the new one replaces it.
  if (::link(m_path.c_str(), kept.c_str()) == 0) return {true, kept, ""};
  const int error = errno;
  if (!LinksUnsupported(error)) return {false, kept, ErrorText(error)};
  if (int moved = RenamePath(m_path, kept)) return {false, kept, ErrorText(moved)};
  return {true, kept, ""};
}

void SaveFileStorage::Remove() { ::unlink(m_path.c_str()); }

void SaveFileStorage::RemoveStaleTemporaries() {
  if (const int removed = Platform::RemoveStaleTemporaries(m_path))
    DebugPrintf("SaveFileStorage: removed %d unfinished save file(s) of an earlier run in %s\n", removed,
                m_folder.c_str());
}

}  // namespace Platform
