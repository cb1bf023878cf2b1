// Helpers for death tests that check a fatal report's exact text.
#pragma once

#include <string>

namespace TestSupport {

// The text as a regular expression that matches it literally (gtest's POSIX regex).
inline std::string Literal(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace TestSupport
