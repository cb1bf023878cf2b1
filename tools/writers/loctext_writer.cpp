/*
 * Builds a text table in memory: a header, bucket tables for keys and languages, their hashes, a
 * grid of text offsets and then the zero-terminated texts. Keys and languages are hashed and
 * checked for collisions, then ordered by the low bits of the hash so that each bucket is one
 * contiguous run. All array positions are worked out before anything is written, because the texts
 * are appended behind the arrays while the arrays are being filled.
 */
#include "tools/writers/loctext_writer.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "runtime/base/assert.h"
#include "runtime/base/lookup2.h"

namespace Tools {

namespace {

constexpr std::size_t kHeaderSize = 36;
// A bucket word keeps its entry count in the low 10 bits and its first index in the upper 22;
// these two limits are the largest values that fit.
constexpr std::uint32_t kMaxBucketEntries = 1023;
constexpr std::uint32_t kMaxFirstIndex = (1u << 22) - 1;
constexpr int kMaxBucketBits = 16;

// Overwrites four bytes that must already exist, low byte first; it never grows the buffer.
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t Offset(std::size_t at) {
  Assert(at <= 0xffffffffu, "loctext writer: table larger than 4 GiB");
  return static_cast<std::uint32_t>(at);
}

// Orders indices by bucket (stable, so equal buckets keep the source order) and
// returns the bucket words.
std::vector<std::uint32_t> OrderByBucket(const std::vector<std::uint32_t>& hashes, int bits,
                                         std::vector<std::size_t>& order) {
  // Zero bits give mask 0, which puts every entry in bucket 0.
  const std::uint32_t mask = (1u << bits) - 1;
  order.resize(hashes.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return (hashes[a] & mask) < (hashes[b] & mask); });
  std::vector<std::uint32_t> words(std::size_t{1} << bits, 0);
  std::vector<std::uint32_t> counts(words.size(), 0);
  std::vector<std::uint32_t> firsts(words.size(), 0);
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::uint32_t bucket = hashes[order[i]] & mask;
    // After the sort a bucket's entries are adjacent, so the first one met marks where its run
    // starts.
    if (counts[bucket] == 0) firsts[bucket] = static_cast<std::uint32_t>(i);
    ++counts[bucket];
  }
  for (std::size_t b = 0; b < words.size(); ++b) {
    Assert(counts[b] <= kMaxBucketEntries, "loctext writer: bucket %zu holds %u entries", b, counts[b]);
    Assert(firsts[b] <= kMaxFirstIndex, "loctext writer: too many entries");
    // A run of 2 entries starting at index 3 becomes 3 * 1024 + 2 = 3074. An empty bucket stays 0.
    words[b] = (firsts[b] << 10) | counts[b];
  }
  return words;
}

}  // namespace

// Counts of 0 and 1 give 0 bits and 5 gives 3 bits. Above 65536 entries the result stays at 16, so
// buckets then hold more than one entry on average.
int LocTextBucketBits(std::size_t count) {
  int bits = 0;
  while (bits < kMaxBucketBits && (std::size_t{1} << bits) < count) ++bits;
  return bits;
}

std::vector<std::uint8_t> WriteLocText(const LocTextSource& source) {
  const std::size_t n = source.entries.size();
  const std::size_t l = source.languages.size();

  // A second key or language with an equal hash could never be found: refuse it.
  std::vector<std::uint32_t> idHashes;
  // The map points at the source's own strings, so that a clash can name both keys.
  std::map<std::uint32_t, const std::string*> seenIds;
  for (const auto& entry : source.entries) {
    Assert(entry.texts.size() == l, "loctext writer: key '%s' has %zu texts for %zu languages", entry.key.c_str(),
           entry.texts.size(), l);
    const std::uint32_t h = Math::HashString(entry.key.c_str());
    const auto [it, fresh] = seenIds.emplace(h, &entry.key);
    Assert(fresh, "loctext writer: key '%s' hashes like '%s'", entry.key.c_str(), it->second->c_str());
    idHashes.push_back(h);
  }
  std::vector<std::uint32_t> langHashes;
  std::map<std::uint32_t, const std::string*> seenLanguages;
  for (const auto& name : source.languages) {
    const std::uint32_t k = Math::HashString(name.c_str());
    const auto [it, fresh] = seenLanguages.emplace(k, &name);
    Assert(fresh, "loctext writer: language '%s' hashes like '%s'", name.c_str(), it->second->c_str());
    langHashes.push_back(k);
  }

  const int b1 = LocTextBucketBits(n);
  const int b2 = LocTextBucketBits(l);
  std::vector<std::size_t> idOrder;
  std::vector<std::size_t> langOrder;
  const std::vector<std::uint32_t> idBuckets = OrderByBucket(idHashes, b1, idOrder);
  const std::vector<std::uint32_t> langBuckets = OrderByBucket(langHashes, b2, langOrder);

  // For 3 keys and 2 languages there are 4 and 2 buckets, and the sections start at 36, 52, 60, 72
  // and 88, with the texts at 112.
  const std::size_t idBucketAt = kHeaderSize;
  const std::size_t langBucketAt = idBucketAt + 4 * idBuckets.size();
  const std::size_t idHashAt = langBucketAt + 4 * langBuckets.size();
  const std::size_t langRecordAt = idHashAt + 4 * n;
  const std::size_t stringTableAt = langRecordAt + 8 * l;
  const std::size_t textAt = stringTableAt + 4 * l * n;

  // Sized up to the first text, so the arrays can be filled in place while texts are appended at
  // the end.
  std::vector<std::uint8_t> out(textAt, 0);
  // Texts follow the arrays; equal texts share their bytes.
  std::map<std::string, std::uint32_t> placed;
  auto place = [&](const std::string& text) {
    // A text ends at its zero byte, so one inside it would cut it short.
    Assert(text.find('\0') == std::string::npos, "loctext writer: text with a 0 byte");
    const auto found = placed.find(text);
    // Empty texts also get a valid offset: they all share a single zero byte.
    if (found != placed.end()) return found->second;
    const std::uint32_t at = Offset(out.size());
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    placed.emplace(text, at);
    return at;
  };

  out[0] = 0;
  out[1] = static_cast<std::uint8_t>(b1);
  out[2] = static_cast<std::uint8_t>(b2);
  Put32(out, 4, Offset(idBucketAt));
  Put32(out, 8, Offset(langBucketAt));
  Put32(out, 12, Offset(n));
  Put32(out, 16, Offset(idHashAt));
  Put32(out, 20, Offset(l));
  Put32(out, 24, Offset(langRecordAt));
  Put32(out, 28, Offset(stringTableAt));
  for (std::size_t b = 0; b < idBuckets.size(); ++b) Put32(out, idBucketAt + 4 * b, idBuckets[b]);
  for (std::size_t b = 0; b < langBuckets.size(); ++b) Put32(out, langBucketAt + 4 * b, langBuckets[b]);
  for (std::size_t i = 0; i < n; ++i) Put32(out, idHashAt + 4 * i, idHashes[idOrder[i]]);
  for (std::size_t j = 0; j < l; ++j) {
    // Hashes, records and grid must all use the bucket order, since the bucket words index into
    // it.
    const std::size_t language = langOrder[j];
    Put32(out, langRecordAt + 8 * j, place(source.languages[language]));
    Put32(out, langRecordAt + 8 * j + 4, langHashes[language]);
  }
  for (std::size_t j = 0; j < l; ++j) {
    for (std::size_t i = 0; i < n; ++i) {
      const std::string& text = source.entries[idOrder[i]].texts[langOrder[j]];
      // The grid holds all keys of one language, then the next. With 3 keys, language 1 and key 2
      // use slot 1 * 3 + 2 = 5.
      Put32(out, stringTableAt + 4 * (j * n + i), place(text));
    }
  }
  return out;
}

}  // namespace Tools
