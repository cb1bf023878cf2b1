// Source lines from arbitrary text whose includes name more of the same text
// ("include a.txt" .. "include z.txt" read the input again): self-includes, deep
// nests and includes that multiply are refused with a message, never followed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/databuild/source_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Tools::DataBuild::SourceReader reader = [&text](const std::filesystem::path& path) -> std::optional<std::string> {
    const std::string name = path.filename().string();
    if (name.size() == 5 && name[0] >= 'a' && name[0] <= 'z' && name.substr(1) == ".txt") return text;
    return std::nullopt;
  };
  std::vector<Tools::DataBuild::SourceLine> lines;
  std::vector<std::string> errors;
  const bool good = Tools::DataBuild::ReadSourceLines(text, "fuzz.txt", "src", &reader, lines, errors);
  if (good != errors.empty()) std::abort();
  // Past the limit only the file being read when it was reached adds its lines.
  if (lines.size() > Tools::DataBuild::kMaxSourceLines + size + 1) std::abort();
  for (const auto& line : lines) {
    if (line.line < 1 || line.file.empty()) std::abort();
  }
  return 0;
}
