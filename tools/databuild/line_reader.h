// Splits text into lines (LF or CRLF), counting from 1 for error messages.
#pragma once

#include <string_view>

namespace Tools::DataBuild {

class LineReader {
 public:
  explicit LineReader(std::string_view text) : m_rest(text) {}
  bool Next(std::string_view& line) {
    if (m_done) return false;
    const std::size_t end = m_rest.find('\n');
    line = m_rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++m_line;
    if (end == std::string_view::npos) {
      m_done = true;
      return !line.empty();
    }
    m_rest.remove_prefix(end + 1);
    return true;
  }
  int LineNumber() const { return m_line; }

 private:
  std::string_view m_rest;
  int m_line = 0;
  bool m_done = false;
};

}  // namespace Tools::DataBuild
