// Whether anything will honour a full-screen request. Under X without a window
// manager nobody does: SDL would take the window for desktop-sized while it stays
// as it was, and the picture would be laid out for a screen it does not have.
#pragma once

struct SDL_Window;

namespace Platform {

// False only where we know no window manager runs (X without one); asked afresh
// each time, since one may start later.
bool WindowManagerHonoursFullScreen(SDL_Window* window);

// The client size the window really has: under X as the server has it, which
// can differ from SDL's idea after a full-screen request nobody honoured.
bool ShownWindowSize(SDL_Window* window, int& width, int& height);

}  // namespace Platform
