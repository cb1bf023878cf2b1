/*
 * Validates a localized text table and looks texts up directly in its bytes. Check proves that the
 * counts, offsets and terminators stay inside the file, and Relocate then sets the mark that a
 * look-up insists on. A look-up hashes the key, finds its index through one bucket table, finds
 * the language's index through another, and uses the pair to pick a text offset from a grid. It
 * does no range tests of its own, so Relocate must come first.
 */
#include "runtime/text/loc_text_table.h"

#include <cstring>

#include "runtime/base/assert.h"
#include "runtime/base/lookup2.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref.h"

namespace LocTextTable {

namespace {

constexpr std::uint32_t kHeaderSize = 32;
// Offsets 0 to 2 are single bytes; the header fields from 4 on are 32-bit words.
constexpr std::uint32_t kRelocatedAt = 0;
constexpr std::uint32_t kIdBucketBitsAt = 1;
constexpr std::uint32_t kLanguageBucketBitsAt = 2;
constexpr std::uint32_t kIdBucketsAt = 4;
constexpr std::uint32_t kLanguageBucketsAt = 8;
constexpr std::uint32_t kIdCountAt = 12;
constexpr std::uint32_t kIdHashesAt = 16;
constexpr std::uint32_t kLanguageCountAt = 20;
constexpr std::uint32_t kLanguageRecordsAt = 24;
constexpr std::uint32_t kStringTableAt = 28;
// Two words: the offset of the language's name, then at +4 the language key that look-ups compare.
constexpr std::uint32_t kLanguageRecordSize = 8;
// 2^30 four-byte words could never fit in a 32-bit sized file.
constexpr unsigned kMaxBucketBits = 30;
// A bucket word packs a count in its low 10 bits and the first entry's index above them: 0x1403
// means 3 entries starting at 5, so 5, 6 and 7. One bucket holds at most 1023 entries.
constexpr std::uint32_t kBucketCountMask = 0x3ff;
constexpr unsigned kBucketFirstShift = 10;

const std::uint8_t* Bytes(const void* data) { return static_cast<const std::uint8_t*>(data); }

// Copies the bytes because nothing guarantees that an offset is aligned. The 64-bit position keeps
// base plus index from wrapping; the caller answers for the range.
std::uint32_t Read32(const void* data, std::uint64_t at) {
  std::uint32_t value;
  std::memcpy(&value, Bytes(data) + at, sizeof value);
  return value;  // little-endian host, as the file
}

// The fields of a table whose header has been checked.
struct Layout {
  unsigned idBits, languageBits;
  std::uint32_t idBuckets, languageBuckets, idCount, idHashes, languageCount, languageRecords, strings;
};

// Reads the header without judging it, so the data must already be known to hold 32 bytes.
Layout ReadLayout(const void* data) {
  Layout t;
  t.idBits = Bytes(data)[kIdBucketBitsAt];
  t.languageBits = Bytes(data)[kLanguageBucketBitsAt];
  t.idBuckets = Read32(data, kIdBucketsAt);
  t.languageBuckets = Read32(data, kLanguageBucketsAt);
  t.idCount = Read32(data, kIdCountAt);
  t.idHashes = Read32(data, kIdHashesAt);
  t.languageCount = Read32(data, kLanguageCountAt);
  t.languageRecords = Read32(data, kLanguageRecordsAt);
  t.strings = Read32(data, kStringTableAt);
  return t;
}

// The test of at against size comes before the subtraction, which would wrap otherwise. Four
// 4-byte entries at offset 32 fit a file of 48 bytes but not one of 47.
bool ArrayFits(std::uint32_t at, std::uint64_t count, std::uint64_t entrySize, std::uint32_t size) {
  return at >= kHeaderSize && at <= size && count * entrySize <= size - at;
}

// A bucket word's entries must lie inside the array they index.
bool BucketsFit(const void* data, std::uint32_t at, unsigned bits, std::uint32_t entries) {
  // Needs bits within kMaxBucketBits and a table that has passed ArrayFits, since every word of it
  // is read here.
  const std::uint32_t buckets = 1u << bits;
  for (std::uint32_t b = 0; b < buckets; ++b) {
    const std::uint32_t word = Read32(data, at + std::uint64_t{4} * b);
    const std::uint64_t first = word >> kBucketFirstShift;
    // An empty bucket passes too, as long as its first index is not past the end of the array.
    if (first + (word & kBucketCountMask) > entries) return false;
  }
  return true;
}

// A text offset must start inside the file and find its terminator there.
bool TextFits(std::uint32_t offset, std::int64_t lastZero) { return std::int64_t{offset} <= lastZero; }

const char* Text(const void* data, std::uint32_t offset) {
  return reinterpret_cast<const char*>(Bytes(data) + offset);
}

}  // namespace

// The order matters: each test makes the reads and the arithmetic of the later ones valid. The
// first fault ends the check; on success problem is left as it was.
bool Check(const void* data, std::uint32_t size, const char** problem) {
  auto fail = [&](const char* what) {
    if (problem != nullptr) *problem = what;
    return false;
  };
  if (data == nullptr) return fail("no data");
  if (size < kHeaderSize) return fail("file shorter than its 32-byte header");
  const Layout t = ReadLayout(data);
  if (t.idBits > kMaxBucketBits) return fail("id bucket bits (byte 1) too large");
  if (t.languageBits > kMaxBucketBits) return fail("language bucket bits (byte 2) too large");
  if (!ArrayFits(t.idBuckets, std::uint64_t{1} << t.idBits, 4, size))
    return fail("id bucket table (offset 4) outside the file");
  if (!ArrayFits(t.languageBuckets, std::uint64_t{1} << t.languageBits, 4, size))
    return fail("language bucket table (offset 8) outside the file");
  if (!ArrayFits(t.idHashes, t.idCount, 4, size)) return fail("id hash array (offset 16, count 12) outside the file");
  if (!ArrayFits(t.languageRecords, t.languageCount, kLanguageRecordSize, size))
    return fail("language records (offset 24, count 20) outside the file");
  // Must follow the two array tests above: they hold idCount below 2^30 and languageCount below
  // 2^29, so the product times 4 cannot wrap 64 bits.
  if (!ArrayFits(t.strings, std::uint64_t{t.idCount} * t.languageCount, 4, size))
    return fail("string table (offset 28) outside the file");
  if (!BucketsFit(data, t.idBuckets, t.idBits, t.idCount)) return fail("id bucket word past the id hash array");
  if (!BucketsFit(data, t.languageBuckets, t.languageBits, t.languageCount))
    return fail("language bucket word past the language records");

  // One backward scan serves all texts: an offset at or before the last zero byte is sure to meet
  // a terminator. If that byte is at 98, offset 98 is a valid empty text and 99 is refused.
  // Without any zero byte lastZero ends at -1 and every offset fails.
  std::int64_t lastZero = std::int64_t{size} - 1;
  while (lastZero >= 0 && Bytes(data)[lastZero] != 0) --lastZero;
  for (std::uint32_t j = 0; j < t.languageCount; ++j) {
    if (!TextFits(Read32(data, t.languageRecords + std::uint64_t{kLanguageRecordSize} * j), lastZero))
      return fail("language name offset outside the file or unterminated");
  }
  const std::uint64_t strings = std::uint64_t{t.idCount} * t.languageCount;
  for (std::uint64_t i = 0; i < strings; ++i) {
    if (!TextFits(Read32(data, t.strings + 4 * i), lastZero)) return fail("text offset outside the file or unterminated");
  }
  return true;
}

void Relocate(void* data, std::uint32_t size, const char* fileName) {
  const char* problem = "";
  // Checked on every call: a file could arrive with its byte 0 already set.
  Assert(Check(data, size, &problem), "LocTextTable: \"%s\" is not a valid text table: %s\n",
         fileName != nullptr ? fileName : "<null>", problem);
  static_cast<std::uint8_t*>(data)[kRelocatedAt] = 1;
}

void Relocate(const FileRef& file) {
  Relocate(file.GetData(), FileManager::GetFileSize(file.GetFileName()), file.GetFileName());
}

bool IsRelocated(const void* data) { return data != nullptr && Bytes(data)[kRelocatedAt] != 0; }

// Hashes the language name on each call; a caller with many look-ups can hash it once and use
// GetTextByLanguageKey.
const char* GetText(const void* data, const char* key, const char* languageName) {
  return GetTextByLanguageKey(data, key, Math::HashString(languageName));
}

const char* GetTextByLanguageKey(const void* data, const char* key, std::uint32_t languageKey) {
  Assert(IsRelocated(data), "LocTextTable: look-up in a table that is not relocated");
  const Layout t = ReadLayout(data);

  const std::uint32_t h = Math::HashString(key);
  // The low idBits bits of the hash choose the bucket: with 3 bits the mask is 7 and there are 8
  // buckets.
  const std::uint32_t idWord = Read32(data, t.idBuckets + std::uint64_t{4} * (h & ((1u << t.idBits) - 1)));
  // Valid indexes lie below idCount, so idCount itself stands for not found.
  std::uint32_t idIndex = t.idCount;
  for (std::uint32_t i = idWord >> kBucketFirstShift, end = i + (idWord & kBucketCountMask); i < end; ++i) {
    // Only hashes are compared, as the key's own text is not consulted: two keys with the same
    // hash would get the same entry.
    if (Read32(data, t.idHashes + std::uint64_t{4} * i) == h) {
      idIndex = i;
      break;
    }
  }
  if (idIndex == t.idCount) return kStringIdNotFound;

  // The same scheme for the language, except that the entries are 8-byte records with the key in
  // their second word.
  const std::uint32_t languageWord =
      Read32(data, t.languageBuckets + std::uint64_t{4} * (languageKey & ((1u << t.languageBits) - 1)));
  std::uint32_t language = t.languageCount;
  for (std::uint32_t j = languageWord >> kBucketFirstShift, end = j + (languageWord & kBucketCountMask); j < end;
       ++j) {
    if (Read32(data, t.languageRecords + std::uint64_t{kLanguageRecordSize} * j + 4) == languageKey) {
      language = j;
      break;
    }
  }
  if (language == t.languageCount) return kLocalizationNotFound;

  // The grid holds all texts of one language side by side: with 10 ids, language 2 and id 3 give
  // entry 23, 92 bytes into the string table.
  const char* text =
      Text(data, Read32(data, t.strings + 4 * (std::uint64_t{language} * t.idCount + idIndex)));
  // An empty text counts as untranslated, so the caller does not get an empty string.
  return text[0] == 0 ? kNoTranslation : text;
}

}  // namespace LocTextTable
