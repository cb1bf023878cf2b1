// What a stored replay asks for, read from the NAME.expected beside NAME.txt:
// "<key> <value>" lines (state, frames, seed, expect-state, checksum, save with a
// file beside it) and the switches unlock-all and no-mouse alone on their lines,
// with '#' comments. The tests and the benchmarks run a script the same way
// through it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ReplayExpectation {
 public:
  static constexpr std::size_t kMaxFileBytes = 64u << 10;

  // False with "path: what is wrong" in error.
  bool ReadFile(const std::string& path, std::string& error);
  // The same over text already read; name goes into the messages, and a save
  // file is looked for in name's folder.
  bool Parse(std::string_view text, const std::string& name, std::string& error);

  // velora_replay's options for the run (without --script).
  std::vector<std::string> GetArguments() const;
  // The save file's path (beside the expectation), empty when none is named.
  std::string GetSavePath() const;

  std::optional<std::uint32_t> state, frames, seed, expectState;
  std::string save;  // a file name in the expectation's folder
  bool unlockAll = false;
  bool noMouse = false;
  std::string checksum;  // "0x........", empty when none is stored yet
  std::vector<std::string> lines;  // the file as read, for rewriting the checksum

 private:
  std::string m_folder;  // with its closing '/', empty for the working folder
};
