// A temporary data folder the file manager is pointed at for one test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/files/file_manager.h"
#include "support/death_test_folder.h"

namespace TestSupport {

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reading thread must not be forked away under a death test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    m_folder = MakeDeathTestFolder("velora-files", kFolderVariable).path;
    FileManager::SetDataFolder(m_folder.string());
    FileManager::Init();
  }
  void TearDown() override {
    FileManager::Shutdown();
    TestSupport::RemoveTempFolder(m_folder);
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
