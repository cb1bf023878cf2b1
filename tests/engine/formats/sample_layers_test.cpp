// The sample layers are whole, and every file they name is in the sample set.
#include "engine/formats/sample_layers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/formats/layer_file.h"
#include "engine/formats/tileset_file.h"
#include "tools/writers/file_output.h"

namespace {

// A missing file is recorded as a failure and returned as an empty vector, because a gtest ASSERT
// cannot leave a function that returns a value. The caller's FindProblem assertion then stops the
// test on the empty data.
std::vector<std::uint8_t> ReadData(const std::string& name) {
  auto bytes = Tools::ReadWholeFile(std::filesystem::path(VELORA_TEST_DATA_DIR) / name);
  EXPECT_TRUE(bytes.has_value()) << name << " is not in the sample set";
  return bytes.value_or(std::vector<std::uint8_t>{});
}

class SampleLayerTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SampleLayerTest, IsWholeAndNamesFilesOfTheSampleSet) {
  const auto bytes = ReadData(GetParam());
  // Must come before Check, which ends the process on a damaged file.
  ASSERT_EQ(LayerFile::FindProblem(bytes.data(), bytes.size()), nullptr) << GetParam();
  const LayerFile layer = LayerFile::Check(bytes.data(), bytes.size(), GetParam());
  const auto tiles = ReadData(layer.GetTilesetName());
  ASSERT_EQ(TilesetFile::FindProblem(tiles.data(), tiles.size()), nullptr) << layer.GetTilesetName();
  const TilesetFile tileset = TilesetFile::Check(tiles.data(), tiles.size(), layer.GetTilesetName());
  // The test accepts a layer that names no typeset; then there is no file to look for.
  if (layer.GetTypesetName()[0] != 0) {
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(VELORA_TEST_DATA_DIR) / layer.GetTypesetName()))
        << layer.GetTypesetName();
  }
  // Every cell names a matrix of its tileset.
  for (std::size_t i = 0; i < std::size_t{layer.GetBlockCount()} * 256; ++i)
    ASSERT_LT(layer.GetBlocks()[i], tileset.GetMatrixCount()) << "cell " << i;
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleLayerTest, ::testing::ValuesIn(EngineSamples::LayerFileNames()),
                         [](const auto& info) {
                           // gtest takes no dot in a case name, so the extension is cut off. The
                           // sample names must therefore differ before their first dot.
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

// The instantiated suite above is registered as Samples/SampleLayerTest, so this plain test can
// share the name.
TEST(SampleLayerTest, PlayfieldIsSixteenByTwoBlocks) {
  const auto bytes = ReadData(EngineSamples::kPlayfieldLayer);
  const LayerFile layer = LayerFile::Check(bytes.data(), bytes.size(), EngineSamples::kPlayfieldLayer);
  EXPECT_EQ(layer.GetWidthInBlocks(), 16);
  EXPECT_EQ(layer.GetHeightInBlocks(), 2);
}

}  // namespace
