// The drawing-driver setting and the GL renderer string a child process answers:
// any bytes, split at the first zero into the two. The choice is always one of the
// two drivers and its debug output one printable line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/render/render_driver_choice.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = bytes.find('\0');
  const std::string setting = bytes.substr(0, split);
  const std::string renderer = split == std::string::npos ? std::string() : bytes.substr(split + 1);
  int probes = 0;
  const Platform::RenderDriverChoice choice = Platform::ChooseRenderDriver(setting.c_str(), [&] {
    ++probes;
    return renderer;
  });
  if (choice.driver != Platform::RenderDriver::kOpenGL && choice.driver != Platform::RenderDriver::kSoftware)
    std::abort();
  if (probes > 1) std::abort();
  for (const char c : choice.debugLine)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
  return 0;
}
