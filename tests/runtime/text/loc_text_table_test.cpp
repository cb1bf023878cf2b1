/*
 * Builds text tables in memory with the writer, relocates them in place and checks the texts that
 * lookups answer by key and language. A table has to go through Relocate before it is queried,
 * since GetText dies on raw writer output. The damage cases break one field of an unrelocated
 * table, then expect Check to name it and Relocate to die with the same wording. The last test
 * runs the same steps on the sample data files through FileManager.
 */
#include "runtime/text/loc_text_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/base/lookup2.h"
#include "runtime/files/file_manager.h"
#include "runtime/text/data_files.h"
#include "support/death.h"
#include "tools/writers/loctext_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each entry lists its texts in the order of the languages list. The empty German text of boss1 is
// a missing translation, and level1 reads the same in English and German.
Tools::LocTextSource SmallSource() {
  Tools::LocTextSource source;
  source.languages = {"English", "French", "German"};
  // The German room name is split after \x9c because a hex escape takes in all hex digits that
  // follow, and the b of the next part is one.
  source.entries = {
      {"level1", {"Level 1", "Niveau 1", "Level 1"}},
      {"boss1", {"First boss", "Premier boss", ""}},
      {"training", {"Training room", "Salle d'entra\xc3\xaenement", "\xc3\x9c" "bungsraum"}},
  };
  return source;
}

// memcpy copes with any alignment inside the byte buffer. The range is not checked here, so at + 4
// must not exceed the size.
void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) { std::memcpy(bytes.data() + at, &value, 4); }
std::uint32_t Get32(const Bytes& bytes, std::size_t at) {
  std::uint32_t value;
  std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

class LocTextTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_bytes = Tools::WriteLocText(SmallSource());
    // Relocation writes into the buffer itself, so the tests go on with m_bytes and not with fresh
    // writer output.
    LocTextTable::Relocate(m_bytes.data(), static_cast<std::uint32_t>(m_bytes.size()), "small.loctext");
  }
  const char* Text(const char* key, const char* language) { return LocTextTable::GetText(m_bytes.data(), key, language); }
  Bytes m_bytes;
};

TEST_F(LocTextTableTest, AnswersEveryKeyInEveryLanguage) {
  const Tools::LocTextSource source = SmallSource();
  for (const auto& entry : source.entries) {
    for (std::size_t j = 0; j < source.languages.size(); ++j) {
      // An empty source text comes back as the placeholder, as for boss1 in German.
      const std::string expected = entry.texts[j].empty() ? LocTextTable::kNoTranslation : entry.texts[j];
      // The right side is a std::string, so this compares characters and not addresses.
      EXPECT_EQ(Text(entry.key.c_str(), source.languages[j].c_str()), expected) << entry.key << " " << j;
    }
  }
  // The key form answers the same, from the language keys start-up stores.
  EXPECT_STREQ(LocTextTable::GetTextByLanguageKey(m_bytes.data(), "level1", LanguageKey(1)), "Niveau 1");
  // German is language 3 in the program's numbering but column 2 in this table: the key is matched
  // with the stored languages, not used as a column number.
  EXPECT_STREQ(LocTextTable::GetTextByLanguageKey(m_bytes.data(), "training", LanguageKey(3)),
               "\xc3\x9c" "bungsraum");
}

TEST_F(LocTextTableTest, FallbackTexts) {
  EXPECT_STREQ(Text("nosuchkey", "English"), "<String id not found>");
  // The key is searched first, so a missing key wins over a missing language.
  EXPECT_STREQ(Text("nosuchkey", "Dutch"), "<String id not found>");
  EXPECT_STREQ(Text("level1", "Dutch"), "<Localization not found>");
  // Key and language are both found here; only the text is empty, which gives a third answer
  // beside the two not-found ones.
  EXPECT_STREQ(Text("boss1", "German"), ".No translation.");
  EXPECT_STREQ(Text("level1", "english"), "<Localization not found>");  // names are hashed as they are
}

TEST_F(LocTextTableTest, RelocatingTwiceChangesNothing) {
  EXPECT_TRUE(LocTextTable::IsRelocated(m_bytes.data()));
  EXPECT_EQ(m_bytes[0], 1);
  // A second pass that changed any word again would show up against this copy.
  const Bytes once = m_bytes;
  LocTextTable::Relocate(m_bytes.data(), static_cast<std::uint32_t>(m_bytes.size()), "small.loctext");
  EXPECT_EQ(m_bytes, once);
  EXPECT_STREQ(Text("level1", "French"), "Niveau 1");
}

TEST(LocTextTable, ManyKeysShareBuckets) {
  Tools::LocTextSource source;
  source.languages.assign(kLanguageNames, kLanguageNames + kLanguageCount);
  for (int i = 0; i < 700; ++i) {
    Tools::LocTextSource::Entry entry{"key" + std::to_string(i), {}};
    // Key number plus language name, so a text taken from another key of the same bucket or from
    // another language does not match.
    for (int j = 0; j < kLanguageCount; ++j) entry.texts.push_back(std::to_string(i) + kLanguageNames[j]);
    source.entries.push_back(entry);
  }
  Bytes bytes = Tools::WriteLocText(source);
  LocTextTable::Relocate(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "many.loctext");
  // Every seventh key gives 100 samples, key0 to key693, each looked up in all languages.
  for (int i = 0; i < 700; i += 7) {
    for (int j = 0; j < kLanguageCount; ++j) {
      EXPECT_EQ(LocTextTable::GetText(bytes.data(), ("key" + std::to_string(i)).c_str(), kLanguageNames[j]),
                std::to_string(i) + kLanguageNames[j]);
    }
  }
}

// The table has no languages either, but the key is searched first, so the answer is the one for a
// missing id.
TEST(LocTextTable, EmptyTableAnswersNotFound) {
  Bytes bytes = Tools::WriteLocText(Tools::LocTextSource{});
  LocTextTable::Relocate(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "empty.loctext");
  EXPECT_STREQ(LocTextTable::GetText(bytes.data(), "level1", "English"), "<String id not found>");
}

TEST(LocTextTable, NotReadyBeforeRelocation) {
  Bytes bytes = Tools::WriteLocText(SmallSource());
  EXPECT_FALSE(LocTextTable::IsRelocated(bytes.data()));
  // A null pointer is a valid question here and simply counts as not relocated.
  EXPECT_FALSE(LocTextTable::IsRelocated(nullptr));
  EXPECT_DEATH(LocTextTable::GetText(bytes.data(), "level1", "English"), "not relocated");
}

// Damage done to a good table, and the field the report must name.
struct Damage {
  const char* name;
  // Works on the table before relocation, while the offsets stored in it still count from its
  // first byte.
  void (*apply)(Bytes&);
  // Needs to be only a part of the reported text.
  const char* problem;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }


// Bytes 1 and 2 hold the bucket bits, the words at 12 and 20 hold counts, and those at 4, 8, 24
// and 28 hold section offsets. With 20 bucket bits the report names the table and not the bits,
// because 2^20 = 1048576 buckets cannot fit in so small a file. A text offset equal to the file
// size is the first one outside it. The last row overwrites the final byte, which ends the last
// text.
const Damage kDamages[] = {
    {"ShortHeader", [](Bytes& b) { b.resize(20); }, "shorter than its 32-byte header"},
    {"IdBucketBits", [](Bytes& b) { b[1] = 31; }, "id bucket bits"},
    {"LanguageBucketBits", [](Bytes& b) { b[2] = 40; }, "language bucket bits"},
    {"IdBucketsPastEnd", [](Bytes& b) { b[1] = 20; }, "id bucket table"},
    {"IdBucketOffset", [](Bytes& b) { Put32(b, 4, 0xfffffff0u); }, "id bucket table"},
    {"LanguageBucketOffset", [](Bytes& b) { Put32(b, 8, 3); }, "language bucket table"},
    {"IdCount", [](Bytes& b) { Put32(b, 12, 0x40000000u); }, "id hash array"},
    {"LanguageCount", [](Bytes& b) { Put32(b, 20, 0x20000000u); }, "language records"},
    {"StringTableOffset", [](Bytes& b) { Put32(b, 28, static_cast<std::uint32_t>(b.size()) - 4); }, "string table"},
    {"IdBucketWord", [](Bytes& b) { Put32(b, Get32(b, 4), (2u << 10) | 5); }, "id bucket word"},
    {"LanguageBucketWord", [](Bytes& b) { Put32(b, Get32(b, 8), 1023); }, "language bucket word"},
    {"LanguageNameOffset", [](Bytes& b) { Put32(b, Get32(b, 24), 0x7fffffffu); }, "language name offset"},
    {"TextOffset", [](Bytes& b) { Put32(b, Get32(b, 28) + 4, static_cast<std::uint32_t>(b.size())); }, "text offset"},
    {"LastTextUnterminated", [](Bytes& b) { b.back() = 'x'; }, "unterminated"},
};

class DamagedTable : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedTable, IsFatalNamingFileAndField) {
  Bytes bytes = Tools::WriteLocText(SmallSource());
  GetParam().apply(bytes);
  const char* problem = nullptr;
  EXPECT_FALSE(LocTextTable::Check(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &problem));
  // Stops on null, because building a std::string from it below would be undefined.
  ASSERT_NE(problem, nullptr);
  EXPECT_NE(std::string(problem).find(GetParam().problem), std::string::npos) << problem;
  // The call dies in a child process, and the expected message is built from what Check answered,
  // which ties the two reports together.
  EXPECT_DEATH(LocTextTable::Relocate(bytes.data(), static_cast<std::uint32_t>(bytes.size()), "bad.loctext"),
               TestSupport::Literal("\"bad.loctext\" is not a valid text table: " + std::string(problem)));
}

INSTANTIATE_TEST_SUITE_P(Fields, DamagedTable, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// The sample data set's tables, loaded as the menus and the dialogue layer load them.
class SampleTables : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FileManager::SetDataFolder(VELORA_TEST_DATA_DIR);
    FileManager::Init();
  }
  void TearDown() override { FileManager::Shutdown(); }
};

TEST_F(SampleTables, RelocateAndAnswer) {
  // The owners keep their references: a table lives as long as its file's record.
  std::vector<FileRef> files;
  for (const char* name : Text::DataFileNames()) {
    // The reference from emplace_back holds only until the vector grows again, so it is not used
    // beyond this pass.
    FileRef& file = files.emplace_back(FileManager::MakeRef(name));
    ASSERT_FALSE(file.IsNull()) << name;
    LocTextTable::Relocate(file);
    EXPECT_TRUE(LocTextTable::IsRelocated(file.GetData())) << name;
  }
  const FileRef& menus = files[1];
  EXPECT_STREQ(LocTextTable::GetText(menus.GetData(), "level1", LanguageName(1)), "Niveau 1");
  // Number 99 is outside the language list, and the name returned for it still leads to the
  // English text.
  EXPECT_STREQ(LocTextTable::GetText(menus.GetData(), "back", LanguageName(99)), "Back");
  const FileRef& dialogs = files[0];
  // The underscore comes back as it is stored; the lookup does not replace it.
  EXPECT_STREQ(LocTextTable::GetTextByLanguageKey(dialogs.GetData(), "CSGorvaldDefeated_2", LanguageKey(3)),
               "Los,_Freunde!");
  // The id is found, since a missing one would answer differently; only its English text is
  // absent.
  EXPECT_STREQ(LocTextTable::GetTextByLanguageKey(dialogs.GetData(), "CSLvl1Intro_4", LanguageKey(0)),
               ".No translation.");
}

}  // namespace
