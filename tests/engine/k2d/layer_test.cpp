/*
 * Checks the layer base class through a minimal subclass that supplies a file and empty drawing
 * hooks. The defaults and flags need no file on disk; the size test writes a real layer file and
 * reads its dimensions back through the base class.
 */
#include "engine/k2d/layer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/formats/layer_fixtures.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/files_fixture.h"
#include "tools/writers/layer_writer.h"

namespace {

// The least a layer class must give: its file.
class FileOnlyLayer : public K2d::Layer {
 public:
  explicit FileOnlyLayer(FileRef file) : m_file(std::move(file)) {}
  void Draw() override {}
  // The subclass defines no size methods, so the base class has to find the width and height from
  // the file handed out here or named below.
  void GetLayerFileRef(FileRef& out) const override { out = m_file; }
  const char* GetLayerFileName() const override { return m_file.GetFileName(); }
  void MarkDirty() override {}

 private:
  FileRef m_file;
};

using LayerTest = TestSupport::DataFolderTest;

TEST_F(LayerTest, StartsVisibleAtOriginFollowingTheCamera) {
  const FileOnlyLayer layer{FileRef()};
  EXPECT_TRUE(layer.IsVisible());
  EXPECT_EQ(layer.GetOffset(), Vec2Fx::kZero);
  EXPECT_EQ(layer.GetParallax(), Vec2Fx::kOne);
  EXPECT_EQ(layer.GetScrollPosition(), Vec2Fx::kZero);
  EXPECT_EQ(layer.GetDepth(), 0u);
  EXPECT_EQ(layer.GetFlags(), 0u);
  EXPECT_EQ(layer.GetTransform().m00, kFxOne);
  EXPECT_EQ(layer.GetTransform().m01, 0);
}

TEST_F(LayerTest, FlagsAreSetAndClearedByMask) {
  FileOnlyLayer layer{FileRef()};
  // Sets 0xC0 in one call; clearing 0x80 must leave the other bit, 0x40, as it was.
  layer.SetFlag(0x40 | 0x80, true);
  layer.SetFlag(0x80, false);
  EXPECT_EQ(layer.GetFlags(), 0x40u);
}

TEST_F(LayerTest, SizeInBlocksComesFromTheLayerFile) {
  const auto bytes = Tools::WriteLayerFile(TestSupport::NumberedLayer(5, 3, 2));
  Write("size.lyb", std::string(bytes.begin(), bytes.end()));
  const FileOnlyLayer layer{FileManager::MakeRef("size.lyb")};
  EXPECT_EQ(layer.GetWidthInBlocks(), 5);
  EXPECT_EQ(layer.GetHeightInBlocks(), 3);
  EXPECT_STREQ(layer.GetLayerFileName(), "size.lyb");
}

}  // namespace
