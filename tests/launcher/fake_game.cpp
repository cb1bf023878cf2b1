// A stand-in for the game: writes how it was started (session, folder, arguments,
// open descriptors) to the file named by VELORA_FAKE_GAME_REPORT.

#include <cstdio>
#include <cstdlib>
#include <string>

#include <dirent.h>
#include <unistd.h>

int main(int argc, char** argv) {
  const char* report = std::getenv("VELORA_FAKE_GAME_REPORT");
  if (!report) return 1;
  const std::string temporary = std::string(report) + ".tmp";

  std::string fds;
  if (DIR* folder = opendir("/proc/self/fd")) {
    const int own = dirfd(folder);
    while (const dirent* entry = readdir(folder)) {
      if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == own) continue;
      fds += std::string(fds.empty() ? "" : " ") + entry->d_name;
    }
    closedir(folder);
  }
  char cwd[4096] = {};
  if (!getcwd(cwd, sizeof cwd)) return 1;

  // Counted before the report is opened, so its descriptor is not listed.
  FILE* out = std::fopen(temporary.c_str(), "w");
  if (!out) return 1;
  std::fprintf(out, "pid=%d\nsid=%d\nargc=%d\nargv0=%s\ncwd=%s\nfds=%s\n", int(getpid()),
               int(getsid(0)), argc, argv[0], cwd, fds.c_str());
  std::fclose(out);
  return std::rename(temporary.c_str(), report) == 0 ? 0 : 1;
}
