// Checks a screenshot of the running program's debug screen:
//   screenshot_check <screenshot.png> <golden.png>
// The title lines ("Velora Zolt", "Debug Menu") are compared with the software
// renderer's golden frame at a tolerance (the window may draw through OpenGL, whose
// glyph edges differ a little); the build lines, whose date changes with every
// build, must show red text where they stand. Exits 0 when both hold.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/png_image.h"

namespace {

struct Rect {
  int left, top, right, bottom;  // pixels, top-left origin, right and bottom excluded
};

// The header font is 20 pixels; its lines are about 23 apart from the top.
constexpr Rect kTitleLines{120, 0, 270, 48};
constexpr Rect kBuildLines{0, 48, 460, 120};
constexpr int kChannelTolerance = 64;
constexpr int kShift = 1;
constexpr double kMostDifferingShare = 0.03;
constexpr int kLeastTextPixels = 150;

int Channel(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

bool IsRed(std::uint32_t p) { return Channel(p, 16) > 128 && Channel(p, 8) < 64 && Channel(p, 0) < 64; }
bool IsBlue(std::uint32_t p) { return Channel(p, 0) > 128 && Channel(p, 16) < 64 && Channel(p, 8) < 64; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <screenshot.png> <golden.png>\n", argv[0]);
    return 2;
  }
  TestSupport::Image shot, golden;
  std::string error;
  if (!TestSupport::ReadPng(argv[1], shot, error)) {
    std::fprintf(stderr, "screenshot %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!TestSupport::ReadPng(argv[2], golden, error)) {
    std::fprintf(stderr, "golden %s: %s\n", argv[2], error.c_str());
    return 1;
  }
  if (shot.height != 480 || (shot.width != 640 && shot.width != 854) || golden.width < kBuildLines.right) {
    std::fprintf(stderr, "unexpected sizes: screenshot %dx%d, golden %dx%d\n", shot.width, shot.height, golden.width,
                 golden.height);
    return 1;
  }
  auto at = [](const TestSupport::Image& image, int x, int y) {
    return image.pixels[static_cast<std::size_t>(y) * image.width + x];
  };

  auto close = [](std::uint32_t a, std::uint32_t b) {
    int diff = 0;
    for (int shift = 0; shift < 24; shift += 8) diff = std::max(diff, std::abs(Channel(a, shift) - Channel(b, shift)));
    return diff <= kChannelTolerance;
  };
  // A pixel matches when the other image has a close one within kShift pixels:
  // the two renderers may place the glyphs a pixel apart.
  auto explained = [&](const TestSupport::Image& from, const TestSupport::Image& in, int x, int y) {
    for (int dy = -kShift; dy <= kShift; ++dy)
      for (int dx = -kShift; dx <= kShift; ++dx)
        if (close(at(from, x, y), at(in, x + dx, std::max(0, y + dy)))) return true;
    return false;
  };
  int differing = 0, titlePixels = 0, total = 0;
  for (int y = kTitleLines.top; y < kTitleLines.bottom; ++y) {
    for (int x = kTitleLines.left; x < kTitleLines.right; ++x) {
      if (!explained(shot, golden, x, y) || !explained(golden, shot, x, y)) ++differing;
      if (IsBlue(at(shot, x, y))) ++titlePixels;
      ++total;
    }
  }
  int redPixels = 0;
  for (int y = kBuildLines.top; y < kBuildLines.bottom; ++y)
    for (int x = kBuildLines.left; x < kBuildLines.right; ++x) redPixels += IsRed(at(shot, x, y)) ? 1 : 0;

  std::printf("title lines: %d of %d pixels differ from the golden frame, %d blue; build lines: %d red pixels\n",
              differing, total, titlePixels, redPixels);
  const bool ok = differing <= static_cast<int>(kMostDifferingShare * total) && titlePixels >= kLeastTextPixels &&
                  redPixels >= kLeastTextPixels;
  if (!ok) std::fprintf(stderr, "the debug screen's header is not where it belongs\n");
  return ok ? 0 : 1;
}
