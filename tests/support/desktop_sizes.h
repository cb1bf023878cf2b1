// Fixed desktop sizes for Renderer::SetPlatform, so tests do not depend on the machine's screen.
#pragma once

namespace TestSupport {

inline bool SmallDesktop(int& w, int& h) {
  w = 640;
  h = 480;
  return true;
}
inline bool NarrowDesktop(int& w, int& h) {
  w = 1280;
  h = 1024;
  return true;
}
inline bool WideDesktop(int& w, int& h) {
  w = 1920;
  h = 1080;
  return true;
}

}  // namespace TestSupport
