#include "runtime/base/letterbox.h"

#include <gtest/gtest.h>

namespace {

TEST(Letterbox, BarsOnTheLongSide) {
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
  EXPECT_FALSE(DrawableToLogical(ComputeLetterbox(0, 0, 640, 480), 1, 1, lx, ly));
}

}  // namespace
