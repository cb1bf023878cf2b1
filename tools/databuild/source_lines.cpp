/*
 * Turns a text into a flat list of lines, putting the lines of each included file in place of the
 * line that names it. Expand and Include call each other: Expand copies ordinary lines and hands
 * an include line to Include, which checks it, reads the file and calls Expand on its text. Both
 * append to the caller's vectors, so the output order is the reading order. A bad include adds an
 * error and is skipped, and the scan goes on, so one run can report several.
 */
#include "tools/databuild/source_lines.h"

#include <algorithm>

#include "tools/databuild/line_reader.h"
#include "tools/writers/file_output.h"

namespace Tools::DataBuild {

namespace {

constexpr std::size_t kMaxIncludeDepth = 8;
constexpr std::uintmax_t kMaxIncludedBytes = 8u << 20;

std::string_view Trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

class Expander {
 public:
  Expander(const std::filesystem::path& folder, const SourceReader* reader, std::vector<SourceLine>& out,
           std::vector<std::string>& errors, std::vector<std::filesystem::path>* inputs)
      : m_folder(folder), m_reader(reader), m_out(out), m_errors(errors), m_inputs(inputs) {}

  void Expand(std::string_view text, const std::string& fileName) {
    LineReader lines(text);
    std::string_view line;
    while (lines.Next(line)) {
      const std::string_view trimmed = Trim(line);
      // The size test comes first so that index 7 exists. A longer word such as 'includes' stays
      // an ordinary line.
      if (trimmed.rfind("include", 0) == 0 && (trimmed.size() == 7 || trimmed[7] == ' ' || trimmed[7] == '\t')) {
        Include(Trim(trimmed.substr(7)), fileName, lines.LineNumber());
        continue;
      }
      // The text is copied, because the view points into a file text that Include drops when it
      // returns.
      m_out.push_back(SourceLine{std::string(line), fileName, lines.LineNumber()});
    }
  }

 private:
  void Fail(const std::string& fileName, int line, const std::string& message) {
    m_errors.push_back(fileName + ":" + std::to_string(line) + ": " + message);
  }

  void Include(std::string_view argument, const std::string& fileName, int line) {
    const std::string_view name = argument.substr(0, argument.find('#'));
    const std::string_view path = Trim(name);
    if (path.empty() || path.find_first_of(" \t") != std::string_view::npos) {
      Fail(fileName, line, "'include' takes one file name");
      return;
    }
    const std::filesystem::path relative(path);
    // Parts are compared whole, so 'a..b/c.txt' passes and 'a/../c.txt' does not.
    bool inside = relative.is_relative();
    for (const auto& part : relative) inside = inside && part != "..";
    if (!inside) {
      Fail(fileName, line, "'" + std::string(path) + "' must be a relative path inside the manifest's folder");
      return;
    }
    if (m_reader == nullptr) {
      Fail(fileName, line, "'include' is not available here");
      return;
    }
    // Paths start at the one folder given to ReadSourceLines, also for an include found inside an
    // included file.
    const std::filesystem::path full = m_folder / relative;
    // The stack holds only the included files still being expanded, so a file may be included
    // twice in a row, but not from within itself.
    if (std::find(m_stack.begin(), m_stack.end(), full) != m_stack.end()) {
      Fail(fileName, line, "'" + std::string(path) + "' includes itself");
      return;
    }
    if (m_stack.size() >= kMaxIncludeDepth) {
      Fail(fileName, line, "includes nest deeper than " + std::to_string(kMaxIncludeDepth));
      return;
    }
    const std::optional<std::string> text = (*m_reader)(full);
    if (!text) {
      Fail(fileName, line, "cannot read '" + full.string() + "'");
      return;
    }
    // Files that include one another several times each multiply at every depth.
    if (m_out.size() >= kMaxSourceLines) {
      Fail(fileName, line, "the includes bring in more than " + std::to_string(kMaxSourceLines) + " lines");
      return;
    }
    // Recorded once per successful read, so a file included twice is listed twice.
    if (m_inputs != nullptr) m_inputs->push_back(full);
    m_stack.push_back(full);
    Expand(*text, full.string());
    m_stack.pop_back();
  }

  const std::filesystem::path& m_folder;
  const SourceReader* m_reader;
  std::vector<SourceLine>& m_out;
  std::vector<std::string>& m_errors;
  std::vector<std::filesystem::path>* m_inputs;
  std::vector<std::filesystem::path> m_stack;
};

}  // namespace

SourceReader DiskSourceReader() {
  return [](const std::filesystem::path& path) -> std::optional<std::string> {
    const auto bytes = ReadWholeFile(path, kMaxIncludedBytes);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
  };
}

bool ReadSourceLines(std::string_view text, const std::string& fileName, const std::filesystem::path& folder,
                     const SourceReader* reader, std::vector<SourceLine>& out, std::vector<std::string>& errors,
                     std::vector<std::filesystem::path>* inputs) {
  // The caller's vector may already hold errors; only those added here decide the answer.
  const std::size_t before = errors.size();
  Expander(folder, reader, out, errors, inputs).Expand(text, fileName);
  return errors.size() == before;
}

}  // namespace Tools::DataBuild
