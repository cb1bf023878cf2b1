// The installer's language value: any settings-file text, the value found in it
// read as the game reads it. The pick is always one of the six languages.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/config/profile_file.h"
#include "runtime/app/language.h"
#include "runtime/base/lookup2.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto value = Platform::ProfileFile::Parse(text).Get("General", "language");
  // Read as the start-up reads it (InitLanguage, without its debug line).
  char buffer[kLanguageValueSize] = {};
  if (value) std::memcpy(buffer, value->data(), std::min(value->size(), sizeof buffer - 1));
  const int index = Game::LanguageIndexForId(Game::LanguageIdFromText(buffer));
  Game::SetGameLanguage(index);
  if (index < 0 || index >= kLanguageCount || g_languageIndex != index || g_languageKey != kLanguageKeys[index])
    std::abort();
  // The raw bytes as the value itself, embedded zeros and all.
  std::string raw(text);
  (void)Game::LanguageIndexForId(Game::LanguageIdFromText(raw.c_str()));
  return 0;
}
