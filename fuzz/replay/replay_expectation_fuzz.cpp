// Any bytes as a replay's expectation file: the reader either takes them, giving
// velora_replay only options it knows, each number in its range, a save file only
// beside the expectation and switches without a value, or names the line that is
// wrong.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tools/replay/replay_expectation.h"

namespace {

bool IsDecimal(const std::string& text) {
  return !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReplayExpectation expectation;
  std::string error;
  if (!expectation.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "folder/fuzz.expected", error)) {
    if (error.rfind("folder/fuzz.expected:", 0) != 0) std::abort();
    return 0;
  }
  const std::vector<std::string> arguments = expectation.GetArguments();
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option == "--unlock-all" || option == "--no-mouse") continue;
    if (i + 1 >= arguments.size()) std::abort();
    const std::string& value = arguments[++i];
    if (option == "--save") {
      if (value.rfind("folder/", 0) != 0 || value.find('/', 7) != std::string::npos || value.size() == 7) std::abort();
      continue;
    }
    if (option != "--state" && option != "--frames" && option != "--seed" && option != "--expect-state") std::abort();
    if (!IsDecimal(value)) std::abort();
    const unsigned long number = std::strtoul(value.c_str(), nullptr, 10);
    if ((option == "--state" || option == "--expect-state") && number > 60) std::abort();
    if (option == "--frames" && (number < 1 || number > 10'000'000)) std::abort();
  }
  if (expectation.checksum.find_first_of(" \t\n") != std::string::npos) std::abort();
  return 0;
}
