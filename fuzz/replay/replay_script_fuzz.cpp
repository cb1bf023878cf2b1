// Any bytes as a replay script, read with and without a pointer device: the reader
// either takes them or names the line that is wrong; a taken script's frames never
// go back, each line names what the runner can press (an action or key it knows,
// a pointer button, the pointer on the screen), and a run without a pointer takes
// no pointer line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/replay/replay_script.h"

namespace {

void Check(std::string_view text, bool pointerAllowed) {
  using Device = ReplayScript::Device;
  using Kind = ReplayScript::Kind;
  ReplayScript script;
  script.SetPointerAllowed(pointerAllowed);
  std::string error;
  if (!script.Parse(text, "fuzz.txt", error)) {
    if (error.rfind("fuzz.txt:", 0) != 0 || !script.GetLines().empty()) std::abort();
    return;
  }
  std::uint32_t previous = 0;
  for (const ReplayScript::Line& line : script.GetLines()) {
    if (line.frame < previous || line.frame > ReplayScript::kMaxFrame) std::abort();
    previous = line.frame;
    if (line.kind == Kind::kEndLevel) continue;
    if (line.kind == Kind::kPointer) {
      if (!pointerAllowed) std::abort();
      if (line.x >= ReplayScript::kScreenWidth || line.y >= ReplayScript::kScreenHeight) std::abort();
      continue;
    }
    switch (line.device) {
      case Device::kAction:
        if (ReplayScript::GetActionName(line.action) == nullptr) std::abort();
        break;
      case Device::kKey:
        if (ReplayScript::GetKeyName(line.code) == nullptr) std::abort();
        break;
      case Device::kMouseButton:
        if (!pointerAllowed) std::abort();
        if (line.code != ReplayScript::kLeftButton && line.code != ReplayScript::kRightButton) std::abort();
        break;
      case Device::kPadBits: break;  // any 16-bit word
      default: std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(text, true);
  Check(text, false);
  return 0;
}
