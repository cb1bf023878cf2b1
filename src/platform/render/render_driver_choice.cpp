/*
 * Settles on a drawing driver and composes the debug line that explains it. A setting that names a
 * driver decides at once; otherwise the GL renderer string is searched for known software
 * rasterisers. A refused setting falls back to that same machine choice, with the refusal put
 * ahead of the reason. No state is kept, so each call decides afresh.
 */
#include "platform/render/render_driver_choice.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace Platform {
namespace {

std::string Lower(std::string text) {
  // tolower is undefined for negative values other than EOF, so bytes above 0x7F must go in as
  // unsigned char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Outside text goes into one debug line: control bytes become '?'.
std::string Printable(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

const char* Describe(RenderDriver driver) {
  return driver == RenderDriver::kOpenGL ? "OpenGL" : "the software renderer";
}

// Leaves only the bare reason in debugLine; ChooseRenderDriver puts the prefix and the driver in
// front.
RenderDriverChoice ByMachine(const std::string& glRenderer) {
  RenderDriverChoice choice;
  if (glRenderer.empty()) {
    choice.driver = RenderDriver::kSoftware;
    choice.debugLine = "no GL renderer answers";
  } else {
    choice.driver = IsSoftwareRasterizer(glRenderer) ? RenderDriver::kSoftware : RenderDriver::kOpenGL;
    choice.debugLine = "the GL renderer is " + Printable(glRenderer);
  }
  return choice;
}

}  // namespace

const char* RenderDriverName(RenderDriver driver) {
  return driver == RenderDriver::kOpenGL ? "opengl" : "software";
}

DriverRequest ParseDriverSetting(const char* setting) {
  if (setting == nullptr) return DriverRequest::kMachine;
  const std::string value = Lower(setting);
  if (value.empty() || value == "auto") return DriverRequest::kMachine;
  if (value == "opengl") return DriverRequest::kOpenGL;
  if (value == "software") return DriverRequest::kSoftware;
  return DriverRequest::kRefused;
}

bool IsSoftwareRasterizer(const std::string& glRenderer) {
  const std::string name = Lower(glRenderer);
  for (const char* rasterizer : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (name.find(rasterizer) != std::string::npos) return true;
  return false;
}

RenderDriverChoice ChooseRenderDriver(const char* setting, const std::function<std::string()>& probeGlRenderer) {
  const DriverRequest request = ParseDriverSetting(setting);
  RenderDriverChoice choice;
  if (request == DriverRequest::kOpenGL || request == DriverRequest::kSoftware) {
    choice.driver = request == DriverRequest::kOpenGL ? RenderDriver::kOpenGL : RenderDriver::kSoftware;
    choice.debugLine = std::string("Renderer: drawing with ") + Describe(choice.driver) + ", as " +
                       kRenderDriverSetting + " asks";
    return choice;
  }
  // Calling an empty std::function throws, so a missing probe counts as no GL answer and gives the
  // software renderer.
  choice = ByMachine(probeGlRenderer ? probeGlRenderer() : std::string());
  std::string line = std::string("Renderer: drawing with ") + Describe(choice.driver) + "; " + choice.debugLine;
  // A null setting parses as kMachine, so setting can be read here. The substr drops the prefix
  // line already has, so "vulkan" gives one "Renderer: " and then the refusal, the driver and the
  // reason.
  if (request == DriverRequest::kRefused)
    line = std::string("Renderer: ") + kRenderDriverSetting + "=" + Printable(setting) + " is not a driver we draw with; " +
           line.substr(std::strlen("Renderer: "));
  choice.debugLine = line;
  return choice;
}

}  // namespace Platform
