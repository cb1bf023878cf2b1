// A temporary data folder the file manager is pointed at for one test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/files/file_manager.h"

namespace TestSupport {

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reading thread must not be forked away under a death test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* inherited = std::getenv(kFolderVariable);
    if (!GTEST_FLAG_GET(internal_run_death_test).empty() && inherited) {
      // A death test's child works in its parent's folder, which the parent removes.
      m_folder = inherited;
    } else {
      std::string pattern = (std::filesystem::temp_directory_path() / "velora-files-XXXXXX").string();
      ASSERT_NE(mkdtemp(pattern.data()), nullptr);
      m_folder = pattern;
      setenv(kFolderVariable, pattern.c_str(), 1);
    }
    FileManager::SetDataFolder(m_folder.string());
    FileManager::Init();
  }
  void TearDown() override {
    FileManager::Shutdown();
    std::filesystem::remove_all(m_folder);
  }

  // Bytes that differ from file to file and position to position.
  static std::string Pattern(std::size_t size, char seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7 + i / 251);
    return bytes;
  }

  void Write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = m_folder / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  static void Drain() {
    while (FileManager::HasQueuedLoads()) FileManager::Pump();
  }

  static constexpr const char* kFolderVariable = "VELORA_FILES_TEST_FOLDER";
  std::filesystem::path m_folder;
};

}  // namespace TestSupport
