#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>

#include "data_name_providers.h"

namespace {

namespace fs = std::filesystem;

// Names the game's code will use whose library has not got its provider yet;
// each moves into that library's name function when it arrives.
constexpr const char* kNamesAwaitingTheirLibrary[] = {
    // videos between chapters and their sound tracks
    "cs1.ogv", "cs2.ogv", "cs3.ogv", "cs5.ogv", "cs6.ogv", "cs7.ogv", "cs8.ogv", "cs9.ogv", "cs10.ogv", "cs11.ogv",
    "cs12.ogv", "cs13.ogv", "cs14.ogv", "cs5.ogg", "cs7.ogg", "cs10.ogg", "cs12.ogg",
};

constexpr const char* kLanguageLetters = "efigsd";
constexpr int kVoicedVideos[] = {1, 2, 3, 6, 8, 9, 11, 13, 14};

struct Named {
  std::string name;
  std::string library;
};

std::vector<Named> AllNames() {
  std::vector<Named> names;
  for (const char* name : kNamesAwaitingTheirLibrary) names.push_back({name, "(awaiting its library)"});
  for (const char* letter = kLanguageLetters; *letter; ++letter) {
    for (int video : kVoicedVideos) {
      names.push_back({std::string(1, *letter) + "_cs" + std::to_string(video) + ".ogg", "(awaiting its library)"});
    }
  }
  for (const auto& provider : DataNames::Providers()) {
    for (auto& name : provider.names()) names.push_back({std::move(name), provider.library});
  }
  return names;
}

// The game finds a file by its lower-cased name.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::set<std::string> BuiltFiles() {
  std::set<std::string> files;
  std::error_code error;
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
