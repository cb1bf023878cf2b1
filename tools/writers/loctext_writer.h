// Writes localized text tables (.loctext): per text key, one UTF-8 string per language.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tools {

struct LocTextSource {
  std::vector<std::string> languages;  // language names, e.g. kLanguageNames
  struct Entry {
    std::string key;
    std::vector<std::string> texts;  // one per language; empty means "no translation"
  };
  std::vector<Entry> entries;
};

// Lays the table out as the game's reader expects: id hashes and language
// records ordered by bucket, bucket tables sized to the counts.
std::vector<std::uint8_t> WriteLocText(const LocTextSource& source);

// Bucket bits for a count: the smallest b with 2^b >= count, so buckets stay short.
int LocTextBucketBits(std::size_t count);

}  // namespace Tools
