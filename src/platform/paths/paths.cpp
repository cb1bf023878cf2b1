/*
 * Works out the folders for the program, its data and the user's files from /proc/self/exe and the
 * XDG environment variables, with fixed fallbacks. The lookups only build strings; MakeFolders is
 * what creates a folder on disk.
 */
#include "platform/paths/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "runtime/base/assert.h"

namespace Platform {
namespace {

// A relative value counts as unset, so callers take their fallback.
std::string AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string Home() {
  std::string home = AbsoluteEnv("HOME");
  return home.empty() ? std::string("/tmp") : home;
}

}  // namespace

const std::string& ProgramFolder() {
  static const std::string s_folder = [] {
    char path[PATH_MAX];
    // readlink writes no terminator, so one byte is kept back for the one added below.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    Assert(n > 0, "cannot find the program's folder through /proc/self/exe");
    path[n] = '\0';
    std::string full(path);
    return full.substr(0, full.rfind('/'));
  }();
  return s_folder;
}

std::string DataResourcesFolder() { return ProgramFolder() + "/data/resources"; }

std::string UserDataFolder() {
  std::string folder = AbsoluteEnv("XDG_DATA_HOME");
  return folder.empty() ? Home() + "/.local/share" : folder;
}

std::string UserConfigFolder() {
  std::string folder = AbsoluteEnv("XDG_CONFIG_HOME");
  return folder.empty() ? Home() + "/.config" : folder;
}

std::vector<std::string> SystemConfigFolders() {
  std::vector<std::string> folders;
  if (const char* dirs = std::getenv("XDG_CONFIG_DIRS")) {
    std::string list(dirs);
    std::size_t start = 0;
    while (start <= list.size()) {
      // Empty and relative entries are skipped: "/a::b:/c" yields "/a" and "/c".
      const std::size_t end = list.find(':', start);
      std::string item = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!item.empty() && item[0] == '/') folders.push_back(item);
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  if (folders.empty()) folders.push_back("/etc/xdg");
  return folders;
}

bool MakeFolders(const std::string& path) {
  if (path.empty()) return false;
  // Starting past the first character avoids an empty first part: "/a/b" makes "/a", then "/a/b".
  std::size_t at = 1;
  while (true) {
    const std::size_t slash = path.find('/', at);
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  // EEXIST is also reported when a plain file has the name, so the result is checked to be a
  // folder.
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace Platform
