#include "platform/files/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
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
    if (written == 0) return ENOSPC;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

int RenamePath(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

ReplaceResult ReplaceFile(const std::string& path, const void* bytes, std::size_t size, unsigned mode,
                          const RenameStep& rename) {
  std::string temporary = path + ".XXXXXX";
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  FileDescriptor fd(::mkostemp(name.data(), O_CLOEXEC));
  if (!fd.IsOpen()) return {ReplaceError::kCannotCreate, errno};
  temporary.assign(name.data());

  auto fail = [&temporary](int error) {
    ::unlink(temporary.c_str());
    return ReplaceResult{ReplaceError::kIncomplete, error};
  };
  // The temporary file starts out private; a file meant for others opens up here.
  if (::fchmod(fd.Get(), static_cast<mode_t>(mode)) != 0) return fail(errno);
  if (int error = WriteFully(fd.Get(), static_cast<const std::uint8_t*>(bytes), size)) return fail(error);
  if (::fsync(fd.Get()) != 0) return fail(errno);
  if (int error = fd.Close()) return fail(error);
  if (int error = rename(temporary, path)) return fail(error);

  // The rename is only durable once the folder itself is on disk.
  ReplaceResult result;
  FileDescriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.IsOpen() || ::fsync(folder.Get()) != 0) result.folderSyncError = errno;
  return result;
}

}  // namespace Platform
