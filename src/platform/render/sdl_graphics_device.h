// The drawing devices over SDL_Renderer: on the main window, or into memory.
#pragma once

#include <memory>
#include <string>

#include "runtime/render/graphics_device.h"

namespace Platform {

// A device on the main window; null with the reason in error when none can be made.
std::unique_ptr<GraphicsDevice> CreateWindowGraphicsDevice(int logicalWidth, int logicalHeight,
                                                           std::string& error);
// A device drawing into memory through SDL's software renderer; needs no display.
std::unique_ptr<GraphicsDevice> CreateHeadlessGraphicsDevice(int logicalWidth, int logicalHeight,
                                                             std::string& error);

}  // namespace Platform
