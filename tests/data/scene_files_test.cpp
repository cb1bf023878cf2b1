// Every scene of the sample data set names layer files that exist and read, and
// each of those layers names a tileset (and, when it has one, a typeset) that exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/formats/layer_file.h"
#include "engine/formats/scene_file.h"

namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty vector, which is left for FindProblem to judge.
std::vector<std::uint8_t> Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A folder of that name does not count, only a regular file.
bool Exists(const std::string& name) { return fs::is_regular_file(fs::path(VELORA_TEST_DATA_DIR) / name); }

TEST(SampleScenes, NameLayersTilesetsAndTypesetsThatExist) {
  int scenes = 0;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(VELORA_TEST_DATA_DIR, error)) {
    if (entry.path().extension() != ".scn") continue;
    ++scenes;
    const std::string scene = entry.path().filename().string();
    const auto bytes = Read(entry.path());
    char problem[128] = "";
    // Here true means a problem was found and described in the buffer. The assertion stops the
    // test before Check and the layer loop use bad bytes.
    ASSERT_FALSE(SceneFile::FindProblem(bytes.data(), bytes.size(), problem, sizeof problem)) << scene << ": " << problem;
    const SceneFile file = SceneFile::Check(bytes.data(), bytes.size(), scene.c_str());
    for (int i = 0; i < 10; ++i) {
      if (file.IsEntryEmpty(i)) continue;
      const std::string layer = file.GetLayerName(i);
      // Asserted rather than expected, because the layer's bytes are read next.
      ASSERT_TRUE(Exists(layer)) << scene << " names the missing layer " << layer;
      const auto layerBytes = Read(fs::path(VELORA_TEST_DATA_DIR) / layer);
      // Unlike the scene version, this returns the description itself, with null for a sound file.
      // The message below streams it only when it is not null.
      const char* bad = LayerFile::FindProblem(layerBytes.data(), layerBytes.size());
      ASSERT_EQ(bad, nullptr) << layer << ": " << bad;
      const LayerFile layerFile = LayerFile::Check(layerBytes.data(), layerBytes.size(), layer.c_str());
      EXPECT_TRUE(Exists(layerFile.GetTilesetName())) << layer << " names the missing tileset " << layerFile.GetTilesetName();
      // A layer may go without a typeset. An empty name would lead to the data folder itself,
      // which is not a regular file, so it must be skipped.
      if (layerFile.GetTypesetName()[0] != 0) {
        EXPECT_TRUE(Exists(layerFile.GetTypesetName())) << layer << " names the missing typeset "
                                                        << layerFile.GetTypesetName();
      }
    }
  }
  // Without this the test would pass on a missing or empty folder, where the loop has nothing to
  // check.
  EXPECT_GT(scenes, 0) << "no scenes in " << VELORA_TEST_DATA_DIR << " (build target velora_data)";
}

}  // namespace
