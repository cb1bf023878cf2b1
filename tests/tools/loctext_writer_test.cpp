/*
 * Builds localization tables as bytes and checks them by walking the layout with a small reader.
 * TableReader starts from offsets in the header, uses the low bits of a hash to pick a bucket,
 * then scans the range that bucket names; keys and languages are found the same way, and the two
 * indexes together select a text. Most tests go through that path from SampleTable or a generated
 * source, while the rest check header fields, the bucket size rule and the inputs that make the
 * writer abort.
 */
#include "tools/writers/loctext_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "runtime/base/lookup2.h"

namespace {

// A reader that follows the documented lookup word by word, checking every
// offset against the size, so a layout fault shows as a wrong answer.
class TableReader {
 public:
  // Keeps a reference, so the vector must outlive the reader; the tests pass a named local rather
  // than the result of WriteLocText directly.
  explicit TableReader(const std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}

  // Assembles four bytes, lowest first, so the result does not depend on the host's byte order or
  // on alignment. A read past the end records a failure and yields 0, and the lookup carries on
  // with that 0.
  std::uint32_t Word(std::size_t at) const {
    if (at + 4 > m_bytes.size()) {
      ADD_FAILURE() << "read past the end at " << at;
      return 0;
    }
    std::uint32_t value = 0;
    // The cast comes before the shift because a byte promoted to int could otherwise be shifted
    // into the sign bit.
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(m_bytes[at + i]) << (8 * i);
    return value;
  }
  std::string String(std::size_t at) const {
    std::string text;
    while (at < m_bytes.size() && m_bytes[at] != 0) text.push_back(static_cast<char>(m_bytes[at++]));
    if (at >= m_bytes.size()) ADD_FAILURE() << "string without its 0";
    return text;
  }
  // Resolves the key before the language, so when both are missing the answer is the one for the
  // missing key. The MissingKeyAndLanguage case depends on this order.
  std::string GetText(const char* key, const char* language) const {
    const std::uint32_t h = Math::HashString(key);
    // Byte 1 holds the number of bucket bits: with 2 the mask is 3 and the hash's low two bits
    // choose one of four buckets. With 0 the mask is 0 and bucket 0 is used.
    const std::uint32_t idWord = Word(Word(4) + 4 * (h & ((1u << m_bytes[1]) - 1)));
    const std::uint32_t count = Word(12);
    std::uint32_t id = UINT32_MAX;
    // A bucket word packs the first index above bit 10 and the count in the low 10 bits. For
    // example 3074 is 3 * 1024 + 2, so indexes 3 and 4 are scanned; a count of 0 skips the loop.
    for (std::uint32_t i = idWord >> 10; i < (idWord >> 10) + (idWord & 1023); ++i) {
      if (Word(Word(16) + 4 * i) == h) {
        id = i;
        break;
      }
    }
    if (id == UINT32_MAX) return "<String id not found>";
    const std::uint32_t k = Math::HashString(language);
    const std::uint32_t langWord = Word(Word(8) + 4 * (k & ((1u << m_bytes[2]) - 1)));
    std::uint32_t lang = UINT32_MAX;
    for (std::uint32_t j = langWord >> 10; j < (langWord >> 10) + (langWord & 1023); ++j) {
      // Language records are 8 bytes, the name's offset followed by its hash, hence the extra 4 to
      // reach the hash.
      if (Word(Word(24) + 8 * j + 4) == k) {
        lang = j;
        break;
      }
    }
    if (lang == UINT32_MAX) return "<Localization not found>";
    // Text offsets are stored one language after another, each with one slot per id. With 3 ids,
    // language index 1 and id index 2 give slot 1 * 3 + 2 = 5, which is 20 bytes into the array.
    const std::string text = String(Word(Word(28) + 4 * (lang * count + id)));
    return text.empty() ? ".No translation." : text;
  }

 private:
  const std::vector<std::uint8_t>& m_bytes;
};

// Each row lists its texts in the order of the languages. The empty third text of "training" is
// there for the EmptyTranslation case.
Tools::LocTextSource SampleTable() {
  Tools::LocTextSource source;
  source.languages.assign(std::begin(kLanguageNames), std::end(kLanguageNames));
  source.entries = {
      {"level1", {"Level 1", "Niveau 1", "Livello 1", "Stufe 1", "Nivel 1", "Niveau 1"}},
      {"boss1", {"First boss", "Premier boss", "Primo boss", "Erster Boß", "Primer jefe", "Eerste baas"}},
      {"training", {"Training", "Entraînement", "", "Übung", "Práctica", "Oefening"}},
  };
  return source;
}

struct LookupCase {
  const char* name;
  const char* key;
  const char* language;
  const char* expected;
};

// GoogleTest picks this overload up by argument-dependent lookup and prints the case name instead
// of the raw bytes of the struct.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class LocTextLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(LocTextLookup, AnswersAsTheGameReadsIt) {
  const std::vector<std::uint8_t> bytes = Tools::WriteLocText(SampleTable());
  EXPECT_EQ(TableReader(bytes).GetText(GetParam().key, GetParam().language), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LocTextLookup,
    testing::Values(LookupCase{"EnglishText", "level1", "English", "Level 1"},
                    LookupCase{"FrenchAccents", "training", "French", "Entraînement"},
                    LookupCase{"GermanUmlauts", "boss1", "German", "Erster Boß"},
                    LookupCase{"LastLanguage", "boss1", "Dutch", "Eerste baas"},
                    LookupCase{"EmptyTranslation", "training", "Italian", ".No translation."},
                    LookupCase{"MissingKey", "level2", "English", "<String id not found>"},
                    LookupCase{"MissingKeyAndLanguage", "level2", "Klingon", "<String id not found>"},
                    LookupCase{"MissingLanguage", "level1", "Klingon", "<Localization not found>"}),
    [](const testing::TestParamInfo<LookupCase>& info) { return info.param.name; });

TEST(LocTextWriter, HeaderAsTheFormatWantsIt) {
  const std::vector<std::uint8_t> bytes = Tools::WriteLocText(SampleTable());
  const TableReader reader(bytes);
  // A fatal check, since the lines after it index the first bytes directly.
  ASSERT_GE(bytes.size(), 36u);
  EXPECT_EQ(bytes[0], 0) << "relocated flag is 0 in the file";
  // The bit count is the smallest that gives at least one bucket per id: 1 bit makes 2 buckets,
  // too few for 3 ids, so 2 bits are used.
  EXPECT_EQ(bytes[1], 2) << "4 id buckets for 3 ids";
  EXPECT_EQ(bytes[2], 3) << "8 language buckets for 6 languages";
  EXPECT_EQ(reader.Word(12), 3u);
  EXPECT_EQ(reader.Word(20), 6u);
  // The language records carry each name and its documented key.
  for (std::uint32_t j = 0; j < 6; ++j) {
    const std::string name = reader.String(reader.Word(reader.Word(24) + 8 * j));
    const std::uint32_t key = reader.Word(reader.Word(24) + 8 * j + 4);
    EXPECT_EQ(key, Math::HashString(name.c_str())) << name;
    bool known = false;
    // The key may match at any position, so the check does not rely on the records keeping the
    // order of the source.
    for (int i = 0; i < kLanguageCount; ++i) known = known || (kLanguageKeys[i] == key);
    EXPECT_TRUE(known) << name;
  }
}

TEST(LocTextWriter, ManyKeysAllFoundThroughTheirBuckets) {
  Tools::LocTextSource source;
  source.languages = {"English", "German"};
  constexpr int kKeys = 3000;
  for (int i = 0; i < kKeys; ++i) {
    // The two columns differ in the case of their first letter, so a lookup that lands in the
    // wrong language gives a different string.
    source.entries.push_back({"key" + std::to_string(i), {"text " + std::to_string(i), "Text " + std::to_string(i)}});
  }
  const std::vector<std::uint8_t> bytes = Tools::WriteLocText(source);
  EXPECT_EQ(bytes[1], 12) << "2^12 buckets for 3000 ids";
  const TableReader reader(bytes);
  // Steps by 7 to sample 429 of the 3000 keys, from key0 to key2996.
  for (int i = 0; i < kKeys; i += 7) {
    const std::string key = "key" + std::to_string(i);
    ASSERT_EQ(reader.GetText(key.c_str(), "German"), "Text " + std::to_string(i));
  }
  // Buckets cover the id array exactly once, in order.
  std::uint32_t expectedFirst = 0;
  for (std::uint32_t b = 0; b < (1u << bytes[1]); ++b) {
    const std::uint32_t word = reader.Word(reader.Word(4) + 4 * b);
    // An empty bucket covers no ids, so its first index is left unchecked.
    if ((word & 1023) == 0) continue;
    EXPECT_EQ(word >> 10, expectedFirst);
    // A bucket starting at 5 with 2 ids moves the expected start to 7; a gap or an overlap then
    // shows at the next bucket that is not empty.
    expectedFirst += word & 1023;
  }
  EXPECT_EQ(expectedFirst, static_cast<std::uint32_t>(kKeys));
}

// With no ids the reader still loads a bucket word, so the table needs one with a count of 0 for
// the scan to end without a match.
TEST(LocTextWriter, EmptyTableStillAnswers) {
  Tools::LocTextSource source;
  source.languages = {"English"};
  const std::vector<std::uint8_t> bytes = Tools::WriteLocText(source);
  EXPECT_EQ(TableReader(bytes).GetText("anything", "English"), "<String id not found>");
}

// The result is the smallest n with 2^n at least the count, and 0 for an empty table. 1024 fits 10
// bits exactly, while one more needs 11.
TEST(LocTextWriter, BucketBitsFitTheCount) {
  EXPECT_EQ(Tools::LocTextBucketBits(0), 0);
  EXPECT_EQ(Tools::LocTextBucketBits(1), 0);
  EXPECT_EQ(Tools::LocTextBucketBits(2), 1);
  EXPECT_EQ(Tools::LocTextBucketBits(6), 3);
  EXPECT_EQ(Tools::LocTextBucketBits(1024), 10);
  EXPECT_EQ(Tools::LocTextBucketBits(1025), 11);
}

// The lookup compares hashes and stops at the first match, so the second of two keys with equal
// hashes would be unreachable.
TEST(LocTextWriterDeathTest, RefusesAKeyThatCouldNeverBeFound) {
  Tools::LocTextSource source;
  source.languages = {"English"};
  source.entries = {{"same", {"a"}}, {"same", {"b"}}};
  EXPECT_DEATH(Tools::WriteLocText(source), "key 'same' hashes like 'same'");
}

// The slot formula assumes a text for each pair of language and id, so a short row has to be
// refused rather than shift the ones after it.
TEST(LocTextWriterDeathTest, RefusesAMissingColumn) {
  Tools::LocTextSource source;
  source.languages = {"English", "French"};
  source.entries = {{"short", {"only English"}}};
  EXPECT_DEATH(Tools::WriteLocText(source), "key 'short' has 1 texts for 2 languages");
}

}  // namespace
