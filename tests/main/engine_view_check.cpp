// Checks a screenshot of the running program started in the engine view:
//   engine_view_check <screenshot.png>
// The view's own frame is compared in the test of the view; here the picture must be
// the view and not the debug screen's black page: the sample sky over most of the
// top half, ground along the bottom, and the white caption in the top-left corner.
#include <cstdio>
#include <string>

#include "support/png_image.h"

namespace {

struct Rect {
  int left, top, right, bottom;  // pixels, top-left origin, right and bottom excluded
};

constexpr Rect kCaption{0, 0, 300, 32};
constexpr int kLeastCaptionPixels = 150;
constexpr double kLeastSkyShare = 0.5;
constexpr double kLeastGroundShare = 0.6;
constexpr int kGroundRows = 40;

int Channel(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }
bool IsSky(std::uint32_t p) { return Channel(p, 0) > 150 && Channel(p, 0) > Channel(p, 16) + 40; }
bool IsWhite(std::uint32_t p) { return Channel(p, 16) > 220 && Channel(p, 8) > 220 && Channel(p, 0) > 220; }
bool IsBlack(std::uint32_t p) { return Channel(p, 16) < 16 && Channel(p, 8) < 16 && Channel(p, 0) < 16; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <screenshot.png>\n", argv[0]);
    return 2;
  }
  TestSupport::Image shot;
  std::string error;
  if (!TestSupport::ReadPng(argv[1], shot, error)) {
    std::fprintf(stderr, "screenshot %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (shot.height != 480 || (shot.width != 640 && shot.width != 854)) {
    std::fprintf(stderr, "unexpected size %dx%d\n", shot.width, shot.height);
    return 1;
  }
  auto at = [&](int x, int y) { return shot.pixels[static_cast<std::size_t>(y) * shot.width + x]; };
  int sky = 0, ground = 0, caption = 0;
  for (int y = 0; y < shot.height / 2; ++y)
    for (int x = 0; x < shot.width; ++x) sky += IsSky(at(x, y)) ? 1 : 0;
  for (int y = shot.height - kGroundRows; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) ground += !IsBlack(at(x, y)) && !IsSky(at(x, y)) ? 1 : 0;
  for (int y = kCaption.top; y < kCaption.bottom; ++y)
    for (int x = kCaption.left; x < kCaption.right; ++x) caption += IsWhite(at(x, y)) ? 1 : 0;
  const double skyShare = static_cast<double>(sky) / (shot.width * shot.height / 2);
  const double groundShare = static_cast<double>(ground) / (shot.width * kGroundRows);
  std::printf("sky %.2f of the top half, ground %.2f of the bottom rows, %d caption pixels\n", skyShare, groundShare,
              caption);
  if (skyShare < kLeastSkyShare || groundShare < kLeastGroundShare || caption < kLeastCaptionPixels) {
    std::fprintf(stderr, "the screenshot does not show the engine view\n");
    return 1;
  }
  return 0;
}
