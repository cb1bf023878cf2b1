/*
 * Reads a manifest and turns its lines into a list of jobs and a list of errors. Load reads a file
 * and passes its text to Parse, which splits each line into arguments and options and hands it to
 * ExpandRule; the rule kinds then call back into AddJob, Error, ResolveSource and Include. Include
 * leads to Load again, so m_including works as the stack of files now open. A bad line is recorded
 * and reading goes on, so callers must look at Errors() before they use Jobs().
 */
#include "tools/databuild/manifest.h"

#include <algorithm>

#include "tools/databuild/line_reader.h"
#include "tools/databuild/rule_kinds.h"
#include "tools/writers/file_output.h"

namespace Tools::DataBuild {

namespace {

constexpr std::size_t kMaxNameLength = 96;
constexpr std::size_t kMaxIncludeDepth = 8;
constexpr std::uintmax_t kMaxManifestBytes = 16u << 20;

}  // namespace

// Quotes may open and close inside a word: label="Two words" becomes the one word label=Two words,
// and "" gives an empty word. On false, words still holds what was split so far.
bool SplitWords(std::string_view line, std::vector<std::string>& words) {
  words.clear();
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word.push_back(c);
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return !quoted;
}

bool IsValidOutputName(std::string_view name, std::string_view extension) {
  // The extension alone (".ttf") is no name. As '/' is not among the allowed letters either, an
  // output cannot land in a subfolder.
  if (name.size() <= extension.size() || name.size() > kMaxNameLength || name.front() == '.') return false;
  if (name.substr(name.size() - extension.size()) != extension) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
  });
}

void Manifest::Load(const std::filesystem::path& path) {
  const auto bytes = ReadWholeFile(path, kMaxManifestBytes);
  if (!bytes) {
    Error(path.string(), "cannot read the file");
    return;
  }
  // The canonical path makes two spellings of one file compare equal in Include. It is popped
  // after Parse, so a file may be included twice in turn, though not from within itself.
  m_including.push_back(std::filesystem::weakly_canonical(path));
  Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), path.string(),
        path.parent_path());
  m_including.pop_back();
}

void Manifest::Include(const ManifestLine& line, const std::filesystem::path& path) {
  const auto canonical = std::filesystem::weakly_canonical(path);
  if (std::find(m_including.begin(), m_including.end(), canonical) != m_including.end()) {
    Error(line.where, "'" + path.string() + "' includes itself");
    return;
  }
  // The first manifest counts too: with eight files open, a ninth is refused.
  if (m_including.size() >= kMaxIncludeDepth) {
    Error(line.where, "includes nest deeper than " + std::to_string(kMaxIncludeDepth));
    return;
  }
  Load(path);
}

void Manifest::Parse(std::string_view text, const std::string& fileName, const std::filesystem::path& folder) {
  LineReader lines(text);
  std::string_view raw;
  std::vector<std::string> words;
  while (lines.Next(raw)) {
    ManifestLine line;
    line.where = fileName + ":" + std::to_string(lines.LineNumber());
    const std::size_t hash = raw.find('#');
    const std::string_view content = raw.substr(0, hash);
    if (!SplitWords(content, words)) {
      Error(line.where, "a quote is not closed");
      continue;
    }
    if (words.empty()) continue;
    bool ok = true;
    for (const std::string& word : words) {
      const std::size_t equals = word.find('=');
      // The first word is the kind even if it holds '=', so a line that reaches ExpandRule has at
      // least one argument. Later words split at their first '=': label=a=b is the option label
      // with the value a=b.
      if (equals == std::string::npos || line.arguments.empty()) {
        line.arguments.push_back(word);
        continue;
      }
      const std::string key = word.substr(0, equals);
      // emplace keeps the first value and reports a repeated key, so neither value wins silently.
      if (key.empty() || !line.options.emplace(key, word.substr(equals + 1)).second) {
        Error(line.where, key.empty() ? "an option without a name" : "option '" + key + "' given twice");
        ok = false;
      }
    }
    if (ok) ExpandRule(*this, line, folder);
  }
}

void Manifest::AddJob(Job job) {
  // The map remembers which line made each output first, so that a second claim can name it. The
  // refused job is not added.
  const auto [it, fresh] = m_outputs.emplace(job.output, job.where);
  if (!fresh) {
    Error(job.where, "'" + job.output + "' is already made by " + it->second);
    return;
  }
  m_jobs.push_back(std::move(job));
}

void Manifest::Error(const std::string& where, const std::string& message) {
  m_errors.push_back(where + ": " + message);
}

bool Manifest::ResolveSource(const ManifestLine& line, const std::filesystem::path& folder,
                             const std::string& relative, std::filesystem::path& out) {
  const std::filesystem::path path(relative);
  bool ok = !relative.empty() && path.is_relative();
  // Any ".." part is refused, even in a/../b, which would stay inside the folder.
  for (const auto& part : path) ok = ok && part != "..";
  if (!ok) {
    Error(line.where, "'" + relative + "' must be a relative path inside the manifest's folder");
    return false;
  }
  out = folder / path;
  return true;
}

}  // namespace Tools::DataBuild
