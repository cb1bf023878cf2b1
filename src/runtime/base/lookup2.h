// The one hash of the program: file names, text keys, resource keys and the save checksum.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Math {

std::uint32_t lookup2(const void* bytes, std::uint32_t length, std::uint32_t initval = 0);
std::uint32_t HashString(const char* text);
std::uint32_t Lookup2Word(std::uint32_t word);

}  // namespace Math

// Language keys: lookup2 of each language's English name, in language-index order.
enum class Language : int { English = 0, French = 1, Italian = 2, German = 3, Spanish = 4, Dutch = 5 };
inline constexpr int kLanguageCount = 6;
inline constexpr const char* kLanguageNames[kLanguageCount] = {"English", "French", "Italian",
                                                               "German",  "Spanish", "Dutch"};
inline constexpr std::uint32_t kLanguageKeys[kLanguageCount] = {1365843835u, 1777371874u, 683412184u,
                                                                2580108651u, 1208583333u, 715038084u};
// Any index outside 0..5 is English.
constexpr const char* LanguageName(int index) {
  return index >= 0 && index < kLanguageCount ? kLanguageNames[index] : kLanguageNames[0];
}
constexpr std::uint32_t LanguageKey(int index) {
  return index >= 0 && index < kLanguageCount ? kLanguageKeys[index] : kLanguageKeys[0];
}
