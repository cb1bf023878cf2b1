// Renderer::SetPlatform takes plain functions: a headless software device of a fixed size.
#pragma once

#include <memory>
#include <string>

#include "desktop_sizes.h"
#include "platform/render/sdl_graphics_device.h"

namespace TestSupport {

template <int kWidth, int kHeight>
std::unique_ptr<Platform::GraphicsDevice> HeadlessDevice(int, int, std::string& error) {
  return Platform::CreateHeadlessGraphicsDevice(kWidth, kHeight, error);
}

}  // namespace TestSupport
