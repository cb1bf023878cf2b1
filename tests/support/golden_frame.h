// The golden-frame check of the drawing tests: the device's logical screen against
// <folder>/<name>.png within a tolerance per channel. On failure the actual frame is
// written beside it as <name>.actual.png; VELORA_REGENERATE_GOLDEN=1 rewrites the
// golden image instead (and skips the test).
#pragma once

#include <string>

#include "runtime/render/graphics_device.h"

namespace TestSupport {

struct GoldenTolerance {
  int channel = 3;
  // Pixels allowed past the channel tolerance (glyph edges may differ by a rounding step).
  int strayPixels = 0;
};

void ExpectFrameMatchesGolden(Platform::GraphicsDevice& device, int width, int height, const std::string& folder,
                              const std::string& name, GoldenTolerance tolerance = {});

}  // namespace TestSupport
