// A program run as a child process and waited for: the replay tests and the level
// benchmark need velora_replay's exit, its output or its own peak memory.
#pragma once

#include <string>
#include <vector>

namespace ReplayTools {

struct ChildRun {
  bool started = false;
  int exitCode = -1;  // 128 + the signal when it was killed
  std::string out;    // its standard output, when captured
  long peakKiB = 0;   // its peak resident memory (VmHWM)
};

// Runs program with arguments and waits for it. Its standard output is captured
// when captureOut, else dropped; its standard error goes to errorPath (made anew),
// or is dropped when errorPath is empty.
ChildRun RunChild(const std::string& program, const std::vector<std::string>& arguments, bool captureOut,
                  const std::string& errorPath);

}  // namespace ReplayTools
