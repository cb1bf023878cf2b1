// What a stored replay asks for, read from the NAME.expected beside NAME.txt:
// "<key> <value>" lines (state, frames, seed, expect-state, checksum) with '#'
// comments. The tests and the benchmarks run a script the same way through it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ReplayExpectation {
 public:
  // False with "path: what is wrong" in error.
  bool ReadFile(const std::string& path, std::string& error);
  // The same over text already read; name goes into the messages.
  bool Parse(std::string_view text, const std::string& name, std::string& error);

  // velora_replay's options for the run (without --script).
  std::vector<std::string> GetArguments() const;

  std::optional<std::uint32_t> state, frames, seed, expectState;
  std::string checksum;  // "0x........", empty when none is stored yet
  std::vector<std::string> lines;  // the file as read, for rewriting the checksum
};
