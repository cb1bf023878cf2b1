// A text table from arbitrary bytes: the check must refuse what the look-ups
// could not read safely, and every answer of an accepted table ends inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/base/lookup2.h"
#include "runtime/text/loc_text_table.h"

namespace {

const char* const kKeys[] = {"level1", "boss1", "training", "yes", "no", "back", "", "CSLvl1Intro_1"};

void ExpectInside(const char* text, const std::vector<std::uint8_t>& bytes) {
  const auto* at = reinterpret_cast<const std::uint8_t*>(text);
  const bool inTable = at >= bytes.data() && at < bytes.data() + bytes.size();
  const bool fallback = text == LocTextTable::kStringIdNotFound || text == LocTextTable::kLocalizationNotFound ||
                        text == LocTextTable::kNoTranslation;
  if (!inTable && !fallback) std::abort();
  if (inTable && std::memchr(at, 0, bytes.data() + bytes.size() - at) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0xffffffffu) return 0;
  // An exact-size copy, so any read past the end is caught.
  std::vector<std::uint8_t> bytes(data, data + size);
  const char* problem = nullptr;
  if (!LocTextTable::Check(bytes.data(), static_cast<std::uint32_t>(size), &problem)) {
    if (problem == nullptr) std::abort();
    return 0;
  }
  LocTextTable::Relocate(bytes.data(), static_cast<std::uint32_t>(size), "fuzz.loctext");
  for (const char* key : kKeys) {
    for (int language = 0; language < kLanguageCount; ++language)
      ExpectInside(LocTextTable::GetText(bytes.data(), key, kLanguageNames[language]), bytes);
  }
  // Keys and languages taken from the input itself find its own entries.
  if (size >= 40) {
    std::uint32_t languageKey;
    std::memcpy(&languageKey, data + 36, 4);
    ExpectInside(LocTextTable::GetTextByLanguageKey(bytes.data(), "level1", languageKey), bytes);
  }
  return 0;
}
