// The drawing driver of the window's device, chosen on the first thread before the
// window is made (SDL's hints for it must be set by then).
#pragma once

#include "platform/render/render_driver_choice.h"

namespace Platform {

// Starts the choice: when the setting leaves it to the machine, a child process
// asks GL for its renderer, so the GL driver's libraries never load into the game
// unless it draws with them. Call while the program has one thread, before SDL starts.
void StartRenderDriverChoice();

// The choice, made the first time it is asked for (waiting for the child), with
// its hints set and its one debug line printed.
RenderDriver ChosenRenderDriver();

}  // namespace Platform
