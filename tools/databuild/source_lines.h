// The lines of a readable source with the file and line each came from, 'include'
// lines replaced by the lines of the file they name, so a message can point at the
// line a designer has to change.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tools::DataBuild {

struct SourceLine {
  std::string text;
  std::string file;
  int line = 0;
  std::string Where() const { return file + ":" + std::to_string(line); }
};

// Reads an included file, or answers nothing when it cannot.
using SourceReader = std::function<std::optional<std::string>(const std::filesystem::path&)>;

// A source reader over the disk (files up to a few megabytes).
SourceReader DiskSourceReader();

// The most lines a source may grow to with its includes.
inline constexpr std::size_t kMaxSourceLines = 200'000;

// Splits text into lines. A line whose first word is 'include' (anywhere, also
// inside a map) is replaced by the lines of the file it names: a relative path
// inside folder, without '..'. Without a reader includes are refused. Appends
// "file:line: message" for a bad include and answers whether there was none; the
// files read go to inputs when given. An include is refused once the lines read pass
// kMaxSourceLines.
bool ReadSourceLines(std::string_view text, const std::string& fileName, const std::filesystem::path& folder,
                     const SourceReader* reader, std::vector<SourceLine>& out, std::vector<std::string>& errors,
                     std::vector<std::filesystem::path>* inputs = nullptr);

}  // namespace Tools::DataBuild
