// The renderer on a headless software device, as the drawing tests start it.
#pragma once

#include "headless_device.h"
#include "runtime/base/app_flags.h"
#include "runtime/render/renderer.h"

namespace TestSupport {

// Active and ready, with the first frame presented and cleared to `clear`.
template <int kWidth, int kHeight>
void StartHeadlessRenderer(Renderer::DesktopSizeQuery desktop, const Color& clear) {
  g_appActive = 1;
  g_deviceReady = 1;
  Renderer::SetPlatform(&HeadlessDevice<kWidth, kHeight>, desktop);
  Renderer::Init();
  Renderer::SetClearColor(clear, 1.0f);
  Renderer::CheckDevice();
  Renderer::PresentAndClear();
}

}  // namespace TestSupport
