// Feeds SDL's keyboard, mouse, window and game-controller events into the input
// hub. Everything here runs on the program's first thread, which pumps the events.
#pragma once

#include <SDL.h>

#include "platform/input/input_devices.h"
#include "platform/input/input_hub.h"

namespace Platform {

// The main window: its size, drawable size and the cursor's current place.
void AttachInputWindow(SDL_Window* window);
// Every event the first thread pumps; events of no interest are ignored.
void HandleInputEvent(const SDL_Event& event);
// For a pump that tracks the sizes itself (window units and drawable pixels).
void SetInputWindowGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

// The pad button number each SDL controller button stands for (-1: not read; the
// direction pad is the hat). Triggers, being axes, count as buttons past half way.
int ControllerButtonToPadButton(int sdlButton);
// How a pad is recognised when it comes back: GUID, then serial number or device path.
std::string PadIdentity(SDL_GameController* controller);

}  // namespace Platform
