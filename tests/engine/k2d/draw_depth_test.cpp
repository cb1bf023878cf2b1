/*
 * Depth is multiplied by -4096, so 96 becomes -393216 and larger depths sort behind; 0x80000
 * negates to itself in 32 bits.
 */
#include "engine/k2d/draw_depth.h"

#include <gtest/gtest.h>

namespace {

TEST(DrawDepth, LargerDepthLiesFurtherBack) {
  EXPECT_EQ(DrawDepthConversion, &DrawDepthToFixed);
  EXPECT_EQ(DrawDepthConversion(0), 0);
  EXPECT_EQ(DrawDepthConversion(96), -393216);
  EXPECT_EQ(DrawDepthConversion(185), -757760);
  // 32-bit wrap-around, never undefined.
  EXPECT_EQ(DrawDepthConversion(0x80000), static_cast<Fixed>(0x80000000u));
}

}  // namespace
