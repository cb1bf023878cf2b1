/*
 * Turns settings text into a list of lines, looks up or changes keys in that list, and joins it
 * into text again. Load hands a whole file to Parse, which fills m_lines; Get and Set then walk
 * those lines with the same helpers, SectionName and SplitKey, so both agree on which line holds a
 * key. There is no index: a lookup scans from the top. The two free functions at the end load the
 * file afresh on each call, so nothing is cached between calls.
 */
#include "platform/config/profile_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/file_replace.h"
#include "platform/files/regular_file.h"

namespace Platform {
namespace {

constexpr std::string_view kBlanks = " \t\r\v\f";

// The result is a view into s and lives no longer than the text behind it. Input of blanks alone
// gives an empty view.
std::string_view Trim(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const std::size_t last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

// Works without the C locale, so names match the same way whatever language the system is set to.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// "[name]" with anything after the bracket ignored; a line without the closing
// bracket still names a section up to its end, as the Windows reader takes it.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  const std::size_t close = line.find(']');
  return Trim(close == std::string_view::npos ? line : line.substr(0, close));
}

struct KeyValue {
  std::string_view key;
  std::string_view value;
};

std::optional<KeyValue> SplitKey(std::string_view line) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const std::string_view key = Trim(line.substr(0, eq));
  // A line such as "; volume=3" has an '=' but is a comment, so it must not match as a key.
  if (key.empty() || key.front() == ';') return std::nullopt;
  std::string_view value = Trim(line.substr(eq + 1));
  // The size test keeps a lone quote from counting as both ends of a pair. For ` Name = "a b" `
  // the key is `Name` and the value `a b`; blanks inside the quotes survive because trimming came
  // first.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return KeyValue{key, value};
}

// Settings are readable by everyone, as a plain file of the program's folder would be.
constexpr unsigned kFileMode = 0644;

}  // namespace

ProfileFile ProfileFile::Parse(std::string_view text) {
  ProfileFile file;
  std::size_t start = 0;
  // A final '\n' adds no empty line: for "a\n" start becomes 2, the size of the text, and the loop
  // ends.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A stray NUL would cut the line short in C string calls further on.
    std::string kept(line);
    for (char& c : kept) {
      if (c == '\0') c = ' ';
    }
    file.m_lines.push_back(std::move(kept));
    start = end + 1;
  }
  return file;
}

bool ProfileFile::Load(const std::string& path) {
  // Cleared before the read, so a failed load cannot leave the lines of an earlier file behind.
  m_lines.clear();
  // A FIFO or a device in the settings' place is refused rather than waited on.
  const WholeFileRead read = ReadWholeFile(path, kMaxFileSize);
  if (read.fault != FileFault::kNone) return false;
  *this = Parse(std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size()));
  return true;
}

std::optional<std::string> ProfileFile::Get(std::string_view section, std::string_view key) const {
  bool inSection = false;
  for (const std::string& line : m_lines) {
    // Tested before SplitKey, so a line like "[a=b]" opens a section and is not taken for a key.
    if (const auto name = SectionName(line)) {
      // Only the first section of that name is read.
      if (inSection) return std::nullopt;
      inSection = SameName(*name, Trim(section));
      continue;
    }
    if (!inSection) continue;
    if (const auto kv = SplitKey(line); kv && SameName(kv->key, Trim(key))) return std::string(kv->value);
  }
  return std::nullopt;
}

void ProfileFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  // The value goes in as given. Get trims outer blanks, so a caller who needs them kept must pass
  // the value in quotes.
  const std::string entry = std::string(Trim(key)) + "=" + std::string(value);
  bool inSection = false;
  std::size_t insertAt = 0;  // after the last non-blank line of the section
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    const std::string& line = m_lines[i];
    if (const auto name = SectionName(line)) {
      if (inSection) break;
      inSection = SameName(*name, Trim(section));
      insertAt = i + 1;
      continue;
    }
    if (!inSection) continue;
    if (const auto kv = SplitKey(line); kv && SameName(kv->key, Trim(key))) {
      m_lines[i] = entry;
      return;
    }
    // Keeps a new key above the blank lines that part two sections. With "[A]", "x=1", "", "[B]",
    // insertAt goes to 1, then 2, and stays there, so the key lands right below "x=1".
    if (!Trim(line).empty()) insertAt = i + 1;
  }
  if (inSection) {
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
    return;
  }
  if (!m_lines.empty() && m_lines.back().empty()) m_lines.pop_back();
  m_lines.push_back("[" + std::string(Trim(section)) + "]");
  m_lines.push_back(entry);
}

std::string ProfileFile::Text() const {
  std::string text;
  for (const std::string& line : m_lines) {
    // Lines get "\r\n" whatever ended them when read, so saving a file with bare '\n' ends
    // converts it.
    text += line;
    text += "\r\n";
  }
  return text;
}

bool ProfileFile::Save(const std::string& path) const {
  const std::string text = Text();
  return ReplaceFile(path, text.data(), text.size(), kFileMode).error == ReplaceError::kNone;
}

std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view fallback,
                                    std::size_t bufferSize, const std::string& path) {
  // Must come first: bufferSize - 1 below would wrap around for 0.
  if (bufferSize == 0) return {};
  ProfileFile file;
  std::string value(fallback);
  if (file.Load(path)) {
    // A key that is present with an empty value still replaces the fallback.
    if (auto found = file.Get(section, key)) value = std::move(*found);
  }
  if (value.size() > bufferSize - 1) value.resize(bufferSize - 1);
  return value;
}

bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::string& path) {
  ProfileFile file;
  // A file that exists but cannot be read is not overwritten.
  if (!file.Load(path) && ::access(path.c_str(), F_OK) == 0) return false;
  file.Set(section, key, value);
  return file.Save(path);
}

}  // namespace Platform
