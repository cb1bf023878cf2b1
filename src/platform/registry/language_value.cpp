/*
 * Builds the list of candidate files anew on each call, the user's first, and stops at the first
 * one that yields the key.
 */
#include "platform/registry/language_value.h"

#include <algorithm>
#include <cstring>

#include "platform/config/profile_file.h"
#include "platform/paths/paths.h"

namespace Platform {

std::vector<std::string> LanguageFiles() {
  std::vector<std::string> files;
  const std::string user = UserConfigFolder();
  if (!user.empty()) files.push_back(user + "/" + kLanguageFile);
  for (const std::string& folder : SystemConfigFolders()) files.push_back(folder + "/" + kLanguageFile);
  return files;
}

bool ReadLanguageValue(char* buffer, std::size_t size) {
  if (buffer == nullptr || size == 0) return false;
  buffer[0] = 0;
  for (const std::string& path : LanguageFiles()) {
    ProfileFile file;
    if (!file.Load(path)) continue;
    const auto value = file.Get(kLanguageSection, kLanguageKey);
    // Only a missing value passes the search on; an empty one copies nothing and still answers
    // true.
    if (!value) continue;
    // Keeps a byte for the terminator: with size 4, "german" becomes "ger".
    const std::size_t length = std::min(value->size(), size - 1);
    std::memcpy(buffer, value->data(), length);
    buffer[length] = 0;
    return true;
  }
  return false;
}

}  // namespace Platform
