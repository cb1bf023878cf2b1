/*
 * Writes tiny pixel arrays to PNG files in a temporary folder and reads them back, so the size,
 * the colours and the refusals are checked on what reached the disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/window/screenshot.h"
#include "support/png_image.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class ScreenshotTest : public ::testing::Test {
 protected:
  TestSupport::TempFolder m_temp{"velora-shot"};
};

TEST_F(ScreenshotTest, WritesOpaqueRgbThatReadsBackPixelForPixel) {
  // Alpha is dropped: the logical screen's alpha says nothing about what was shown.
  const std::uint32_t pixels[] = {0x00FF0000, 0x8000FF00, 0xFF0000FF, 0x12345678, 0xFFFFFFFF, 0x00000000};
  const std::string path = (m_temp.Path() / "shot.png").string();
  ASSERT_TRUE(Platform::WriteScreenshotPng(path, pixels, 3, 2));
  // A finished write must leave no file under the .part name beside the picture.
  EXPECT_FALSE(fs::exists(path + ".part"));
  TestSupport::Image image;
  std::string error;
  ASSERT_TRUE(TestSupport::ReadPng(path, image, error)) << error;
  ASSERT_EQ(image.width, 3);
  ASSERT_EQ(image.height, 2);
  // The mask leaves the three colour bytes, so 0x8000FF00 compares as 0x00FF00 whatever alpha the
  // reader gives back.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(image.pixels[i] & 0xFFFFFF, pixels[i] & 0xFFFFFF) << i;
}

TEST_F(ScreenshotTest, RefusesNothingToWriteAndAFolderThatIsNotThere) {
  const std::uint32_t pixel = 0;
  EXPECT_FALSE(Platform::WriteScreenshotPng((m_temp.Path() / "a.png").string(), nullptr, 1, 1));
  EXPECT_FALSE(Platform::WriteScreenshotPng((m_temp.Path() / "a.png").string(), &pixel, 0, 1));
  EXPECT_FALSE(Platform::WriteScreenshotPng("", &pixel, 1, 1));
  EXPECT_FALSE(Platform::WriteScreenshotPng((m_temp.Path() / "missing/a.png").string(), &pixel, 1, 1));
  // The four refusals may neither leave a file nor create the missing folder.
  EXPECT_TRUE(fs::is_empty(m_temp.Path()));
}

}  // namespace
