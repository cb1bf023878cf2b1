/*
 * Starts a program with redirected output, collects what it writes when asked, and then waits for
 * its exit status and memory peak. The redirections are queued as file actions that take effect in
 * the child, so the parent's own streams stay as they are. Output is read to its end before the
 * wait, because a child blocked on a full pipe would not exit.
 */
#include "tools/replay/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace ReplayTools {

ChildRun RunChild(const std::string& program, const std::vector<std::string>& arguments, bool captureOut,
                  const std::string& errorPath) {
  ChildRun run;
  int pipeEnds[2] = {-1, -1};
  if (captureOut && pipe(pipeEnds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (captureOut) {
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  if (errorPath.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }
  // argv needs writable strings; its pointers hold because neither these copies nor name change
  // afterwards.
  std::vector<std::string> copies = arguments;
  std::string name = program;
  std::vector<char*> argv{name.data()};
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (captureOut) {
    // While the parent holds a write end, read cannot report end of file. After a failed spawn
    // this close lets the loop end at once.
    close(pipeEnds[1]);
    char buffer[65536];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
      if (got < 0) {
        if (errno == EINTR) continue;
        break;
      }
      run.out.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeEnds[0]);
  }
  if (spawned != 0) return run;
  run.started = true;
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  // A child killed by signal 9 gives 137.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.peakKiB = usage.ru_maxrss;
  return run;
}

}  // namespace ReplayTools
