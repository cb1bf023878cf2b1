/*
 * Asks the X server directly for two things SDL may have wrong: whether a window manager announces
 * itself, and how large the window really is. Outside X11 the first answer is true and the second
 * comes from SDL.
 */
#include "platform/window/window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace Platform {

bool WindowManagerHonoursFullScreen(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL fills the structure only if its version field is set beforehand.
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // An EWMH window manager names its check window on the root window.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data);
  // The property must hold exactly one window id; a missing one comes back with type None.
  const bool present = status == Success && type == XA_WINDOW && count == 1 && data != nullptr;
  if (data != nullptr) XFree(data);
  return present;
}

bool ShownWindowSize(SDL_Window* window, int& width, int& height) {
  if (window == nullptr) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    XWindowAttributes attributes;
    // Xlib answers zero here on failure, and SDL's own sizes are used instead.
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0 &&
        attributes.width > 0 && attributes.height > 0) {
      width = attributes.width;
      height = attributes.height;
      return true;
    }
  }
  SDL_GL_GetDrawableSize(window, &width, &height);
  if (width <= 0 || height <= 0) SDL_GetWindowSize(window, &width, &height);
  return width > 0 && height > 0;
}

}  // namespace Platform
