// velora_replay run as a child process, its output split into lines and the end
// of its stderr kept for messages.
#pragma once

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tools/replay/child_process.h"

namespace ReplayTest {

struct RunOutput {
  std::vector<std::string> lines;
  std::string errors;  // the end of what the program wrote to stderr
  std::string firstError;  // its first line
  int exitCode = -1;
};

inline RunOutput RunReplay(const std::vector<std::string>& arguments, const std::string& errorFile) {
  RunOutput output;
  const ReplayTools::ChildRun run = ReplayTools::RunChild(VELORA_REPLAY_PROGRAM, arguments, true, errorFile);
  if (!run.started) return output;
  output.exitCode = run.exitCode;
  std::ifstream errors(errorFile);
  output.errors.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
  output.firstError = output.errors.substr(0, output.errors.find('\n'));
  if (output.errors.size() > 2000) output.errors = "..." + output.errors.substr(output.errors.size() - 2000);
  std::remove(errorFile.c_str());
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) output.lines.push_back(line);
  return output;
}

}  // namespace ReplayTest
