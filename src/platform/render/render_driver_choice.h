// Which of SDL's drawing drivers the window's device uses. OpenGL where a real GPU
// answers; SDL's software renderer where the GL renderer is itself a software
// rasteriser (it costs several times the CPU and memory for the same picture) or
// where no GL answers. opengles2 is never used: made on the game thread it
// re-creates the window under the first thread's event pump.
#pragma once

#include <functional>
#include <string>

namespace Platform {

enum class RenderDriver { kOpenGL, kSoftware };

// SDL's name of the driver.
const char* RenderDriverName(RenderDriver driver);

// The environment setting that overrides the machine's choice.
inline constexpr const char* kRenderDriverSetting = "VELORA_RENDER_DRIVER";

enum class DriverRequest { kMachine, kOpenGL, kSoftware, kRefused };
// Empty or "auto": the machine's choice; "opengl", "software"; anything else is refused.
DriverRequest ParseDriverSetting(const char* setting);

// Mesa's and others' CPU rasterisers, by the GL renderer string.
bool IsSoftwareRasterizer(const std::string& glRenderer);

struct RenderDriverChoice {
  RenderDriver driver = RenderDriver::kSoftware;
  std::string debugLine;  // one line saying what was chosen and why
};

// probeGlRenderer answers the GL renderer string of this machine's display, empty
// when no GL context can be made; it is called only when the setting leaves the
// choice to the machine.
RenderDriverChoice ChooseRenderDriver(const char* setting, const std::function<std::string()>& probeGlRenderer);

}  // namespace Platform
