// A window manager that says it runs and honours nothing (a full-screen request
// stays unanswered), and the check of what the game's window really shows:
//   refusing_window_manager hold              claim the screen until killed
//   refusing_window_manager compare <frame>   the window's pixels against the frame the game drew
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/png_image.h"

namespace {

// A pixel counts as different once one channel is more than 48 steps of 255 away. In a 640x480
// frame, 3072 such pixels still pass and 3073 fail.
constexpr int kChannelTolerance = 48;
constexpr double kMostDifferingShare = 0.01;

// Puts the property on the root that programs look up to learn whether a window manager runs, then
// sleeps. It does not return, so the caller has to kill the process.
int Hold(Display* display) {
  const Window root = DefaultRootWindow(display);
  Window check = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
  const Atom atom = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  // Format 32 makes Xlib read an array of longs, which is what a Window is, so its address can be
  // passed as it stands.
  XChangeProperty(display, root, atom, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&check), 1);
  // The sync makes the server handle the request before "holding" is printed, so a reader of that
  // line can rely on the property being there. The flush is needed because output to a pipe is
  // buffered and this process does not exit normally.
  XSync(display, False);
  std::printf("holding\n");
  std::fflush(stdout);
  for (;;) pause();
}

// Without a real manager the game's window is the largest mapped child of the root.
bool FindGameWindow(Display* display, Window& found, XWindowAttributes& attributes) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return false;
  long best = 0;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes a;
    // A window may vanish between the query and this call; it is skipped like an unmapped one.
    if (XGetWindowAttributes(display, children[i], &a) == 0 || a.map_state != IsViewable) continue;
    const long area = static_cast<long>(a.width) * a.height;
    if (area > best) {
      best = area;
      found = children[i];
      attributes = a;
    }
  }
  if (children != nullptr) XFree(children);
  // An area of 1 or less is no game window. On false, the caller must not use the two output
  // arguments.
  return best > 1;
}

int Compare(Display* display, const char* framePath) {
  TestSupport::Image frame;
  std::string error;
  if (!TestSupport::ReadPng(framePath, frame, error)) {
    std::fprintf(stderr, "frame %s: %s\n", framePath, error.c_str());
    return 1;
  }
  Window window = 0;
  XWindowAttributes a;
  if (!FindGameWindow(display, window, a)) {
    std::fprintf(stderr, "no game window on the screen\n");
    return 1;
  }
  if (a.width != frame.width || a.height != frame.height) {
    std::fprintf(stderr, "window %dx%d, frame %dx%d\n", a.width, a.height, frame.width, frame.height);
    return 1;
  }
  XImage* image = XGetImage(display, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (image == nullptr) {
    std::fprintf(stderr, "cannot read the window's pixels\n");
    return 1;
  }
  long differing = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const unsigned long shown = XGetPixel(image, x, y);
      const std::uint32_t drawn = frame.pixels[static_cast<std::size_t>(y) * frame.width + x];
      for (int shift : {16, 8, 0}) {
        // Both pixels are read with red at bit 16, green at 8 and blue at 0, so the display needs
        // that layout too.
        const int s = static_cast<int>((shown >> shift) & 0xFF), d = static_cast<int>((drawn >> shift) & 0xFF);
        if (std::abs(s - d) > kChannelTolerance) {
          ++differing;
          // Leaving the channel loop here counts a pixel once, even when all three channels
          // differ.
          break;
        }
      }
    }
  }
  XDestroyImage(image);
  const double share = static_cast<double>(differing) / (static_cast<double>(a.width) * a.height);
  std::printf("%ld of %d pixels differ from the drawn frame\n", differing, a.width * a.height);
  return share <= kMostDifferingShare ? 0 : 1;
}

}  // namespace

// Exit code 1 means the comparison failed, 2 that there is no display or the arguments are wrong.
int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "hold" && argc == 2) return Hold(display);
  if (mode == "compare" && argc == 3) return Compare(display, argv[2]);
  std::fprintf(stderr, "usage: %s hold | compare <frame.png>\n", argv[0]);
  return 2;
}
