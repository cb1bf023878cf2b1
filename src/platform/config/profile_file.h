// Settings files in the Windows private-profile form ("[Section]" lines and
// "key=value" lines). Lines the reader does not understand are kept as they are,
// so writing a key never loses the rest of a hand-edited file.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class ProfileFile {
 public:
  // Larger files are not settings files; they are refused rather than read whole.
  static constexpr std::size_t kMaxFileSize = 1u << 20;

  ProfileFile() = default;
  static ProfileFile Parse(std::string_view text);
  // False when the file is missing, unreadable or larger than kMaxFileSize; the
  // object is then empty.
  bool Load(const std::string& path);

  // Section and key compare without regard to ASCII case; blanks around keys and
  // values are ignored and one pair of matching quotes around a value is removed.
  // The first matching section and key win.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Replaces the value of the first matching key, or adds the key at the end of the
  // first matching section, or adds the section at the end.
  void Set(std::string_view section, std::string_view key, std::string_view value);

  std::string Text() const;
  // Writes through a temporary file in the same folder and a rename, so a crash
  // mid-write leaves the old file whole.
  bool Save(const std::string& path) const;

 private:
  std::vector<std::string> m_lines;  // without line ends
};

// The two calls the game makes, with their rules: the answer is cut to
// bufferSize - 1 characters, and the default stands in for a missing file or key.
std::string GetPrivateProfileString(std::string_view section, std::string_view key, std::string_view fallback,
                                    std::size_t bufferSize, const std::string& path);
bool WritePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::string& path);

}  // namespace Platform
