/*
 * Checks how the stored language is found in the settings files under the XDG configuration
 * folders. The fixture points the XDG variables at temporary folders, each test writes files
 * there, and Read returns what the lookup left in its buffer. The first file that holds the key in
 * its General section wins, with the user's file ahead of the system ones.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/registry/language_value.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A user and a system configuration folder of the test's own; the real ones are
// never looked at.
class LanguageFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_root = TestSupport::MakeTempFolder("velora-language");
    fs::create_directories(m_root / "user/Zendrik");
    fs::create_directories(m_root / "system1/Zendrik");
    fs::create_directories(m_root / "system2/Zendrik");
    setenv("XDG_CONFIG_HOME", (m_root / "user").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", ((m_root / "system1").string() + ":" + (m_root / "system2").string()).c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_CONFIG_DIRS");
    TestSupport::RemoveTempFolder(m_root);
  }
  void Write(const char* folder, const std::string& text) {
    std::ofstream(m_root / folder / "Zendrik/VeloraZolt.conf") << text;
  }
  std::string Read(std::size_t size = 16) {
    // The buffer is filled with x first, so a missing terminator shows up as a wrong string. The
    // size passed in must not exceed 64.
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    m_found = Platform::ReadLanguageValue(buffer, size);
    return buffer;
  }

  fs::path m_root;
  bool m_found = false;
};

TEST_F(LanguageFilesTest, UserFileFirstThenEachSystemFolderInOrder) {
  const auto files = Platform::LanguageFiles();
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0], (m_root / "user/Zendrik/VeloraZolt.conf").string());
  EXPECT_EQ(files[2], (m_root / "system2/Zendrik/VeloraZolt.conf").string());

  // Files are written from the lowest priority to the highest, so each new one must override the
  // answer before it.
  Write("system2", "[General]\nlanguage=1040\n");
  EXPECT_EQ(Read(), "1040");
  Write("system1", "[General]\nlanguage=1036\n");
  EXPECT_EQ(Read(), "1036");
  Write("user", "[General]\nlanguage=1031\n");
  EXPECT_EQ(Read(), "1031");
  EXPECT_TRUE(m_found);
}

TEST_F(LanguageFilesTest, AFileWithoutTheKeyIsPassedOver) {
  // A language key in another section does not count. The next file shows that case and the spaces
  // around the equals sign do not matter.
  Write("user", "[General]\nother=5\n[Elsewhere]\nlanguage=7\n");
  Write("system1", "[general]\nLanguage = 1043\n");
  EXPECT_EQ(Read(), "1043");
}

TEST_F(LanguageFilesTest, NothingStoredAnswersFalseAndAnEmptyBuffer) {
  EXPECT_EQ(Read(), "");
  EXPECT_FALSE(m_found);
  // The explicit length keeps the leading zero byte, which would otherwise end the string at once
  // and leave an empty file.
  Write("user", std::string("\0\x01garbage\xff", 11));
  EXPECT_EQ(Read(), "");
  EXPECT_FALSE(m_found);
}

TEST_F(LanguageFilesTest, ALongValueIsCutToTheBuffer) {
  Write("user", "[General]\nlanguage=" + std::string(100, '7') + "\n");
  // A buffer of 16 holds 15 digits and the terminator, and a cut value still counts as found.
  EXPECT_EQ(Read(16), std::string(15, '7'));
  EXPECT_TRUE(m_found);
  EXPECT_FALSE(Platform::ReadLanguageValue(nullptr, 16));
}

TEST_F(LanguageFilesTest, AFileTooLargeForASettingsFileIsRefused) {
  // The padding alone is 2 MiB, so this file is passed over even though its key stands at the very
  // start.
  Write("user", "[General]\nlanguage=1031\n" + std::string(2u << 20, ';'));
  Write("system1", "[General]\nlanguage=1036\n");
  EXPECT_EQ(Read(), "1036");
}

}  // namespace
