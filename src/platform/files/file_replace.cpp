/*
 * Writes a file by filling a temporary one beside it and renaming that over the target, and clears
 * away temporaries that were left behind. ReplaceFile goes through create, permissions, write,
 * sync, close and rename in that order, and a failure on the way removes the temporary and leaves
 * the target alone. RemoveStaleTemporaries finds leftovers by name through IsTemporaryName, so the
 * suffix it checks must stay in step with the one ReplaceFile adds.
 */
#include "platform/files/file_replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/files/file_descriptor.h"

namespace Platform {
namespace {

// Answers 0 or an errno.
int WriteFully(int fd, const std::uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // Without this a write that makes no progress would keep the loop going forever.
    if (written == 0) return ENOSPC;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

// mkostemp's six characters.
constexpr std::size_t kTemporarySuffixSize = 6;
constexpr const char* kTemporarySuffix = ".XXXXXX";

// "a" gives ".", "/a" gives "/" and "dir/a" gives "dir", so the result can be opened as a folder
// in each case.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

int RenamePath(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

ReplaceResult ReplaceFile(const std::string& path, const void* bytes, std::size_t size, unsigned mode,
                          const RenameStep& rename) {
  std::string temporary = path + kTemporarySuffix;
  // mkostemp writes the chosen name over the X characters, so it needs a writable buffer with a
  // closing NUL.
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  FileDescriptor fd(::mkostemp(name.data(), O_CLOEXEC));
  if (!fd.IsOpen()) return {ReplaceError::kCannotCreate, errno};
  temporary.assign(name.data());

  // The error arrives by value, read from errno before unlink has a chance to change it.
  auto fail = [&temporary](int error) {
    ::unlink(temporary.c_str());
    return ReplaceResult{ReplaceError::kIncomplete, error};
  };
  // The temporary file starts out private; a file meant for others opens up here.
  if (::fchmod(fd.Get(), static_cast<mode_t>(mode)) != 0) return fail(errno);
  if (int error = WriteFully(fd.Get(), static_cast<const std::uint8_t*>(bytes), size)) return fail(error);
  // Must precede the rename: otherwise a crash could leave the new name on disk with its data not
  // yet written.
  if (::fsync(fd.Get()) != 0) return fail(errno);
  // Closed by hand because a late write error may show up only here, where the old file can still
  // be kept.
  if (int error = fd.Close()) return fail(error);
  if (int error = rename(temporary, path)) return fail(error);

  // The rename is only durable once the folder itself is on disk.
  ReplaceResult result;
  FileDescriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The error field stays kNone, as the new file is already in place by now.
  if (!folder.IsOpen() || ::fsync(folder.Get()) != 0) result.folderSyncError = errno;
  return result;
}

bool IsTemporaryName(const std::string& name, const std::string& base) {
  // For base "save.dat" the name must have 8 + 1 + 6 = 15 characters, as "save.dat.aB3x9Z" does.
  // The length test comes first, so the index of the dot is within the name.
  if (name.size() != base.size() + 1 + kTemporarySuffixSize || name.compare(0, base.size(), base) != 0 ||
      name[base.size()] != '.')
    return false;
  for (std::size_t i = base.size() + 1; i < name.size(); ++i)
    if (!IsLetterOrDigit(name[i])) return false;
  return true;
}

int RemoveStaleTemporaries(const std::string& path, int staleSeconds) {
  const std::string folder = FolderOf(path);
  const std::string base = BaseNameOf(path);
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) return 0;
  const std::time_t now = std::time(nullptr);
  int removed = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (!IsTemporaryName(name, base)) continue;
    struct stat info {};
    // Links are not followed, so a symbolic link with a matching name is skipped whatever it
    // points to.
    if (::fstatat(::dirfd(dir.get()), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
      continue;
    // A clock set back makes every file look fresh: it is then kept, never lost.
    if (now - info.st_mtime < staleSeconds) continue;
    // With a limit of 60 seconds a file aged 59 is kept and one aged 60 goes. A file that cannot
    // be removed is not counted.
    if (::unlinkat(::dirfd(dir.get()), name.c_str(), 0) == 0) ++removed;
  }
  return removed;
}

}  // namespace Platform
