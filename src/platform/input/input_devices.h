// The program's side of the input devices, without SDL's headers: the game
// controllers, and the main window's events into the input hub.
#pragma once

namespace Platform {

// Starts SDL's game-controller support (mappings from SDL_GAMECONTROLLERCONFIG
// included); pads already attached then arrive as device-added events. False on failure.
bool InitInputDevices();
// Closes the pads that are open and stops the game-controller support.
void ShutdownInputDevices();

// The hub follows the main window from now on: its sizes, the cursor over it and
// every event its pump hands out. A second call only takes the sizes again.
void AttachInputToMainWindow();
// The pump's events no longer reach the hub.
void DetachInputFromMainWindow();

}  // namespace Platform
