/*
 * Reads a device's screen and compares it pixel by pixel with a stored PNG, or rewrites that PNG
 * when the environment asks for it. The ASSERT macros leave only this helper, so the calling test
 * carries on after it.
 */
#include "support/golden_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdint>

#include "support/png_image.h"

namespace TestSupport {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

// The largest gap among the three colour bytes; alpha, at shift 24, is left out. For 0x102030
// against 0x102533 the gaps are 3, 5 and 0, giving 5.
int ChannelDifference(std::uint32_t a, std::uint32_t b) {
  int diff = 0;
  for (int shift = 0; shift < 24; shift += 8)
    diff = std::max(diff, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return diff;
}

}  // namespace

void ExpectFrameMatchesGolden(Platform::GraphicsDevice& device, int width, int height, const std::string& folder,
                              const std::string& name, GoldenTolerance tolerance) {
  Image actual;
  actual.width = width;
  actual.height = height;
  actual.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  ASSERT_TRUE(device.ReadPixels(actual.pixels.data(), width, height));
  for (auto& p : actual.pixels) p |= kOpaque;  // the screen's alpha is never shown

  const std::string base = folder + "/" + name;
  const char* regen = std::getenv("VELORA_REGENERATE_GOLDEN");
  // Only the exact value "1" counts. This comes before the golden file is read, so a new test can
  // create its first image.
  if (regen != nullptr && std::string(regen) == "1") {
    ASSERT_TRUE(WritePng(base + ".png", actual));
    GTEST_SKIP() << "regenerated " << base << ".png";
  }
  Image expected;
  std::string error;
  ASSERT_TRUE(ReadPng(base + ".png", expected, error)) << error;
  // The loop below indexes both images by the actual frame's pixel count, so the sizes must match
  // first.
  ASSERT_EQ(expected.width, width);
  ASSERT_EQ(expected.height, height);
  int worst = 0, bad = 0;
  for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
    const int diff = ChannelDifference(actual.pixels[i], expected.pixels[i]);
    worst = std::max(worst, diff);
    if (diff > tolerance.channel) ++bad;
  }
  if (bad > tolerance.strayPixels) WritePng(base + ".actual.png", actual);
  EXPECT_LE(bad, tolerance.strayPixels) << "worst channel difference " << worst << "; actual frame in " << base
                                        << ".actual.png";
}

}  // namespace TestSupport
