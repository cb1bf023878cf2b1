/*
 * Scans a data name one component at a time to refuse rooted and climbing names, and spells the
 * path in a separate pass that checks nothing itself.
 */
#include "runtime/files/data_path.h"

namespace FileManager {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

DataNameError CheckDataName(const char* name) {
  if (IsSeparator(name[0])) return DataNameError::Absolute;
  const char* component = name;
  for (const char* p = name;; ++p) {
    if (*p == '\0' || IsSeparator(*p)) {
      // Only a component of exactly two dots is refused: "a/../b" fails at its second separator,
      // while "..a" is three long and passes.
      if (p - component == 2 && component[0] == '.' && component[1] == '.') return DataNameError::ParentComponent;
      if (*p == '\0') return DataNameError::None;
      component = p + 1;
    }
  }
}

std::string JoinDataPath(const std::string& folder, const char* name) {
  std::string path = folder;
  path += '/';
  for (const char* p = name; *p; ++p) {
    char c = *p;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '\\') c = '/';
    path += c;
  }
  return path;
}

}  // namespace FileManager
