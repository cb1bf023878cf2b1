/*
 * Compares the sample data folder with the file names that the libraries report through
 * DataNames::Providers. AllNames gathers the wanted names with their library, BuiltFiles lists
 * what is on disk, and the first test reports what is wanted but absent. The second test holds the
 * files to the lower-case spelling that this lookup depends on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>

#include "data_name_providers.h"

namespace {

namespace fs = std::filesystem;

struct Named {
  std::string name;
  std::string library;
};

std::vector<Named> AllNames() {
  std::vector<Named> names;
  for (const auto& provider : DataNames::Providers()) {
    // The returned vector lives until the loop ends, so its strings can be moved out.
    for (auto& name : provider.names()) names.push_back({std::move(name), provider.library});
  }
  return names;
}

// The game finds a file by its lower-cased name.
std::string Lower(std::string text) {
  // Taking unsigned char matters: std::tolower is undefined for negative values other than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::set<std::string> BuiltFiles() {
  std::set<std::string> files;
  std::error_code error;
  // With an error code a missing folder gives an empty set instead of an exception, and the
  // caller's assertion then names the folder.
  for (const auto& entry : fs::directory_iterator(VELORA_TEST_DATA_DIR, error)) {
    if (entry.is_regular_file()) files.insert(entry.path().filename().string());
  }
  return files;
}

TEST(SampleDataSet, HasEveryFileTheCodeNames) {
  const std::set<std::string> files = BuiltFiles();
  ASSERT_FALSE(files.empty()) << "no sample data set in " << VELORA_TEST_DATA_DIR << " (build target velora_data)";
  std::vector<std::string> missing;
  for (const Named& named : AllNames()) {
    if (!files.count(Lower(named.name))) missing.push_back(named.name + " " + named.library);
  }
  // The message is only built on failure, so front() is not called on an empty list.
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << missing.front();
}

TEST(SampleDataSet, FilesAreLowerCaseAndNotEmpty) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(VELORA_TEST_DATA_DIR, error)) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name, Lower(name));
    EXPECT_GT(entry.file_size(), 0u) << name;
  }
}

}  // namespace
