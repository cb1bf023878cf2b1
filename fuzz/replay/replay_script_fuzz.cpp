// Any bytes as a replay script: the reader either takes them or names the line
// that is wrong; a taken script's frames never go back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/replay/replay_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReplayScript script;
  std::string error;
  const bool taken = script.Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt", error);
  if (taken) {
    std::uint32_t previous = 0;
    for (const ReplayScript::Line& line : script.GetLines()) {
      if (line.frame < previous || line.frame > ReplayScript::kMaxFrame) std::abort();
      if (line.kind != ReplayScript::Kind::kEndLevel && ReplayScript::GetActionName(line.action) == nullptr)
        std::abort();
      previous = line.frame;
    }
  } else if (error.rfind("fuzz.txt:", 0) != 0 || !script.GetLines().empty()) {
    std::abort();
  }
  return 0;
}
