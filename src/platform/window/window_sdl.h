// For platform modules only: the SDL side of the main window and the one place
// where every SDL event of the first thread is handed out.
#pragma once

#include <SDL.h>

#include <functional>

namespace Platform {

SDL_Window* MainSdlWindow();

// Listeners get each event on the first thread before the window handles it.
using EventListener = std::function<void(const SDL_Event&)>;
int AddEventListener(EventListener listener);
void RemoveEventListener(int id);

}  // namespace Platform
