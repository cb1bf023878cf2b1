// Any bytes as a replay's expectation file: the reader either takes them, giving
// velora_replay only options it knows, each with its number, or names the line
// that is wrong.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/replay/replay_expectation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReplayExpectation expectation;
  std::string error;
  if (!expectation.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.expected", error)) {
    if (error.rfind("fuzz.expected:", 0) != 0) std::abort();
    return 0;
  }
  const std::vector<std::string> arguments = expectation.GetArguments();
  if (arguments.size() % 2 != 0) std::abort();
  for (std::size_t i = 0; i < arguments.size(); i += 2) {
    const std::string& option = arguments[i];
    if (option != "--state" && option != "--frames" && option != "--seed" && option != "--expect-state") std::abort();
    if (arguments[i + 1].empty() || arguments[i + 1].find_first_not_of("0123456789") != std::string::npos)
      std::abort();
  }
  if (expectation.checksum.find_first_of(" \t\n") != std::string::npos) std::abort();
  return 0;
}
