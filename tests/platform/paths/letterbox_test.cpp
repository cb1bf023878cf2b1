/*
 * Checks the arithmetic that fits a logical picture into an output of another shape, centred and
 * with its aspect ratio kept. The plain form uses the whole output, and its box also serves to map
 * a pointer back to logical coordinates. The shown form fits the picture into the part of the
 * output that the window really displays, which may lie at the top or the bottom.
 */
#include "runtime/base/letterbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(Letterbox, BarsOnTheLongSide) {
  // The smaller ratio wins: 1920/640 is 3 and 1080/480 is 2.25, so the picture is 1440 wide and
  // (1920 - 1440) / 2 = 240 is left on each side.
  const LetterboxRect wide = ComputeLetterbox(1920, 1080, 640, 480);  // pillarbox
  EXPECT_FLOAT_EQ(wide.scale, 2.25f);
  EXPECT_FLOAT_EQ(wide.x, 240.0f);
  EXPECT_FLOAT_EQ(wide.y, 0.0f);
  const LetterboxRect tall = ComputeLetterbox(854, 960, 854, 480);  // letterbox
  EXPECT_FLOAT_EQ(tall.scale, 1.0f);
  EXPECT_FLOAT_EQ(tall.y, 240.0f);
}

TEST(Letterbox, PointerMapsBackAndBarsAreOutside) {
  const LetterboxRect box = ComputeLetterbox(1920, 1080, 640, 480);
  float lx = 0, ly = 0;
  EXPECT_TRUE(DrawableToLogical(box, 240.0f + 2.25f * 320, 2.25f * 240, lx, ly));
  EXPECT_FLOAT_EQ(lx, 320.0f);
  EXPECT_FLOAT_EQ(ly, 240.0f);
  EXPECT_FALSE(DrawableToLogical(box, 100.0f, 500.0f, lx, ly));
  // An output of size zero gives a box that no point falls into, so the mapping must answer false.
  EXPECT_FALSE(DrawableToLogical(ComputeLetterbox(0, 0, 640, 480), 1, 1, lx, ly));
}

// SDL takes the window for 1920x1080 while it stays 854x480: the whole picture
// must land in the part of the output the window shows.
struct ShownCase {
  const char* name;
  // A shown size of 0 means not known yet, and the output size is used in its place.
  int outputWidth, outputHeight, shownWidth, shownHeight, logicalWidth;
  bool fromBottom;
  float x, y, width, scale;
};

class ShownLetterbox : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownLetterbox, FitsThePartTheWindowShows) {
  const ShownCase& c = GetParam();
  const LetterboxRect box = ComputeShownLetterbox(c.outputWidth, c.outputHeight, c.shownWidth, c.shownHeight,
                                                  c.logicalWidth, 480, c.fromBottom);
  EXPECT_FLOAT_EQ(box.x, c.x);
  EXPECT_FLOAT_EQ(box.y, c.y);
  EXPECT_FLOAT_EQ(box.width, c.width);
  EXPECT_FLOAT_EQ(box.scale, c.scale);
  // Every corner of the picture lies inside the shown part of the output.
  const int shownW = c.shownWidth > 0 ? std::min(c.shownWidth, c.outputWidth) : c.outputWidth;
  const int shownH = c.shownHeight > 0 ? std::min(c.shownHeight, c.outputHeight) : c.outputHeight;
  // With the shown part at the bottom, it starts at 1080 - 480 = 600 for a window 480 high. The
  // 0.01 below allows for float rounding.
  const float shownTop = c.fromBottom ? float(c.outputHeight - shownH) : 0.0f;
  EXPECT_GE(box.y, shownTop);
  EXPECT_LE(box.y + box.height, shownTop + float(shownH) + 0.01f);
  EXPECT_LE(box.x + box.width, float(shownW) + 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownLetterbox,
    ::testing::Values(
        ShownCase{"NotYetKnownUsesTheOutput", 1920, 1080, 0, 0, 640, true, 240.0f, 0.0f, 1440.0f, 2.25f},
        ShownCase{"AllShown", 1920, 1080, 1920, 1080, 640, true, 240.0f, 0.0f, 1440.0f, 2.25f},
        ShownCase{"RefusedFullScreenWindowSurfaceShowsTheTop", 1920, 1080, 854, 480, 854, false, 0.0f, 0.0f, 854.0f, 1.0f},
        ShownCase{"RefusedFullScreenGlShowsTheBottom", 1920, 1080, 854, 480, 854, true, 0.0f, 600.0f, 854.0f, 1.0f},
        ShownCase{"NarrowPictureInAResizedWindow", 1920, 1080, 1000, 600, 640, false, 100.0f, 0.0f, 800.0f, 1.25f},
        ShownCase{"WindowLargerThanSdlKnowsUsesTheOutput", 854, 480, 1920, 1080, 854, true, 0.0f, 0.0f, 854.0f, 1.0f}),
    [](const ::testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

}  // namespace
