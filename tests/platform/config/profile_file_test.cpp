/*
 * Checks a reader and writer of INI-style settings at three levels: looking a value up in parsed
 * text, editing that text in memory, and the calls that take a path. The first two are tables of
 * cases run through one test body each, so a new rule is usually a new row. The disk tests share a
 * fixture that makes an empty folder before a test and removes it afterwards. They compare the
 * bytes left on disk as well as the answers, because an edit must carry over the lines it does not
 * concern.
 */
#include "platform/config/profile_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Platform::ProfileFile;

// An empty expected string is not the same as null: the key was found and its value is empty.
struct LookupCase {
  const char* name;
  const char* text;
  const char* section;
  const char* key;
  const char* expected;  // null: not found
};

class ProfileLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(ProfileLookup, FindsValueAsWindowsReaderWould) {
  const LookupCase& c = GetParam();
  const auto value = ProfileFile::Parse(c.text).Get(c.section, c.key);
  if (c.expected == nullptr) {
    // The streamed message is evaluated only when the expectation fails, so the optional is
    // dereferenced only if it holds a value.
    EXPECT_FALSE(value.has_value()) << *value;
  } else {
    // ASSERT ends the test here, because the next line would dereference an empty optional.
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, c.expected);
  }
}

// Rows that are easy to misjudge: a header without its closing bracket still opens the section, a
// quote is stripped only as half of a pair, and a second section of the same name is not searched
// even when the first lacks the key. The name column becomes part of the test name, so it must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileLookup,
    testing::Values(
        LookupCase{"Plain", "[Sound]\nVolume=1\n", "Sound", "Volume", "1"},
        LookupCase{"CaseOfNamesIgnored", "[sOUND]\nvolume=0\n", "Sound", "VOLUME", "0"},
        LookupCase{"CrLfAndBlanks", "  [ Sound ]  \r\n  Volume  =  7  \r\n", "Sound", "Volume", "7"},
        LookupCase{"QuotesRemoved", "[Sound]\nVolume=\"1 2\"\n", "Sound", "Volume", "1 2"},
        LookupCase{"UnpairedQuoteKept", "[Sound]\nVolume=\"1\n", "Sound", "Volume", "\"1"},
        LookupCase{"EmptyValue", "[Sound]\nVolume=\n", "Sound", "Volume", ""},
        LookupCase{"FirstKeyWins", "[Sound]\nVolume=1\nVolume=0\n", "Sound", "Volume", "1"},
        LookupCase{"OnlyFirstSectionRead", "[Sound]\nx=1\n[Sound]\nVolume=0\n", "Sound", "Volume", nullptr},
        LookupCase{"OtherSectionIgnored", "[Video]\nVolume=1\n", "Sound", "Volume", nullptr},
        LookupCase{"KeyBeforeAnySection", "Volume=1\n[Sound]\n", "Sound", "Volume", nullptr},
        LookupCase{"CommentLine", "[Sound]\n;Volume=1\n", "Sound", "Volume", nullptr},
        LookupCase{"UnclosedBracket", "[Sound\nVolume=3\n", "Sound", "Volume", "3"},
        LookupCase{"LineWithoutEquals", "[Sound]\ngarbage\nVolume=4", "Sound", "Volume", "4"},
        LookupCase{"EqualsInValue", "[Sound]\nVolume=a=b\n", "Sound", "Volume", "a=b"},
        LookupCase{"EmptyText", "", "Sound", "Volume", nullptr}),
    [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

TEST(ProfileFile, NulBytesDoNotCutLines) {
  // The length is passed because a plain literal would end at the NUL. It counts 8 bytes for the
  // header, 10 for the line with the NUL and 9 for the last. The damaged name must not match, so
  // the answer is 2 from the line after it.
  const std::string text("[Sound]\nVol\0ume=1\nVolume=2\n", 27);
  EXPECT_EQ(ProfileFile::Parse(text).Get("Sound", "Volume"), "2");
}

// Both texts are whole files, so a line lost or moved by the edit shows up as a mismatch.
struct EditCase {
  const char* name;
  const char* before;
  const char* after;
};

class ProfileEdit : public testing::TestWithParam<EditCase> {};

TEST_P(ProfileEdit, SetKeepsTheRestOfTheFile) {
  ProfileFile file = ProfileFile::Parse(GetParam().before);
  // The same edit serves all rows; a row varies only the text that it meets.
  file.Set("Sound", "Volume", "0");
  EXPECT_EQ(file.Text(), GetParam().after);
}

// Line ends come out as CR LF even where the input had a bare LF. In ReplaceValue the header keeps
// its spelling [sound], while volume=1 is rewritten with the caller's spelling as Volume=0. A new
// key goes after the section's last filled line, ahead of the blank line that separates it from
// the next section.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileEdit,
    testing::Values(EditCase{"EmptyFile", "", "[Sound]\r\nVolume=0\r\n"},
                    EditCase{"ReplaceValue", "; mine\n[sound]\nvolume=1\nOther=x\n",
                             "; mine\r\n[sound]\r\nVolume=0\r\nOther=x\r\n"},
                    EditCase{"AppendToSectionBeforeBlankLines", "[Sound]\nA=1\n\n[Video]\nB=2\n",
                             "[Sound]\r\nA=1\r\nVolume=0\r\n\r\n[Video]\r\nB=2\r\n"},
                    EditCase{"NewSectionAtEnd", "[Video]\nB=2\n", "[Video]\r\nB=2\r\n[Sound]\r\nVolume=0\r\n"},
                    EditCase{"OddLinesKept", "junk line\n[Sound]\n=x\n", "junk line\r\n[Sound]\r\n=x\r\nVolume=0\r\n"}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

class ProfileOnDisk : public testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() /
            ("velora_profile_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             testing::UnitTest::GetInstance()->current_test_info()->name());
    // The folder name can repeat from run to run, so leftovers of an aborted run are cleared
    // first.
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    m_path = (m_dir / "vantorpc.ini").string();
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }
  // The unnamed stream is closed at the end of the statement, so the bytes are in the file before
  // the caller goes on.
  void WriteFile(const std::string& text) { std::ofstream(m_path, std::ios::binary) << text; }
  std::string ReadFile() {
    std::ifstream in(m_path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path m_dir;
  std::string m_path;
};

TEST_F(ProfileOnDisk, MissingFileGivesDefault) {
  EXPECT_EQ(Platform::GetPrivateProfileString("Sound", "Volume", "1", 50, m_path), "1");
}

TEST_F(ProfileOnDisk, AnswerIsCutToBufferSize) {
  WriteFile("[Sound]\nVolume=" + std::string(80, '9') + "\n");
  // A size of 50 leaves 49 characters of the 80, as one place is kept for the terminator. A size
  // of 0 gives an empty string, not the default.
  EXPECT_EQ(Platform::GetPrivateProfileString("Sound", "Volume", "1", 50, m_path), std::string(49, '9'));
  EXPECT_EQ(Platform::GetPrivateProfileString("Sound", "Volume", "1", 0, m_path), "");
}

TEST_F(ProfileOnDisk, OversizedFileIsNotReadAndDefaultStands) {
  // The 17 bytes of valid settings in front push the file past the limit. They hold 0 while the
  // default is 1, so an answer of 1 shows that nothing was read from it.
  WriteFile("[Sound]\nVolume=0\n" + std::string(ProfileFile::kMaxFileSize, 'x'));
  ProfileFile file;
  EXPECT_FALSE(file.Load(m_path));
  EXPECT_EQ(Platform::GetPrivateProfileString("Sound", "Volume", "1", 50, m_path), "1");
  // ...and it is not overwritten either.
  EXPECT_FALSE(Platform::WritePrivateProfileString("Sound", "Volume", "1", m_path));
  EXPECT_GT(std::filesystem::file_size(m_path), ProfileFile::kMaxFileSize);
}

// A FIFO without a writer in the settings' place would hold a blocking open forever.
TEST_F(ProfileOnDisk, FifoInTheFilesPlaceGivesTheDefaultAtOnce) {
  ASSERT_EQ(::mkfifo(m_path.c_str(), 0600), 0);
  ProfileFile file;
  EXPECT_FALSE(file.Load(m_path));
  EXPECT_EQ(Platform::GetPrivateProfileString("Sound", "Volume", "1", 50, m_path), "1");
}

TEST_F(ProfileOnDisk, WriteThenReadBackKeepsOtherLines) {
  WriteFile("[Other]\nName=Lea\n");
  ASSERT_TRUE(Platform::WritePrivateProfileString("Sound", "Volume", "0", m_path));
  // The first write adds the section at the end; this one must replace its value, not add a second
  // line.
  ASSERT_TRUE(Platform::WritePrivateProfileString("Sound", "Volume", "1", m_path));
  EXPECT_EQ(ReadFile(), "[Other]\r\nName=Lea\r\n[Sound]\r\nVolume=1\r\n");
  EXPECT_EQ(Platform::GetPrivateProfileString("Sound", "Volume", "x", 50, m_path), "1");
  EXPECT_FALSE(std::filesystem::exists(m_path + ".tmp"));
}

// A second writer (another copy of the program) must not share or steal the
// temporary file of the first.
TEST_F(ProfileOnDisk, WriteLeavesAnotherWritersTemporaryFileAlone) {
  std::ofstream(m_path + ".tmp", std::ios::binary) << "[Sound]\nVolume=half written";
  ASSERT_TRUE(Platform::WritePrivateProfileString("Sound", "Volume", "1", m_path));
  EXPECT_EQ(ReadFile(), "[Sound]\r\nVolume=1\r\n");
  std::ifstream other(m_path + ".tmp", std::ios::binary);
  std::stringstream text;
  text << other.rdbuf();
  EXPECT_EQ(text.str(), "[Sound]\nVolume=half written");
}

TEST_F(ProfileOnDisk, WriteIntoMissingFolderFails) {
  // The folder "no" does not exist, and the write reports failure.
  EXPECT_FALSE(Platform::WritePrivateProfileString("Sound", "Volume", "1", (m_dir / "no/such.ini").string()));
}

}  // namespace
