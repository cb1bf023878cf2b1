#include "platform/input/sdl_input.h"

#include <map>
#include <memory>
#include <string>

#include "platform/input/scancode_table.h"
#include "platform/window/window_manager.h"
#include "platform/window/window_sdl.h"

namespace Platform {

namespace {

struct ControllerCloser {
  void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
};
using ControllerPtr = std::unique_ptr<SDL_GameController, ControllerCloser>;

struct OpenPad {
  ControllerPtr controller;
  Input::DeviceId device;
};

// SDL's controller buttons as the pad button numbers the game's bits stand for.
// Face buttons by position, so the bottom one jumps wherever its label says.
constexpr int kButtonMap[SDL_CONTROLLER_BUTTON_MAX] = {
    2,   // A, bottom: 0x0040, jump, confirm in dialogue, back in menus
    1,   // B, right: 0x0020, gesture, back in dialogue, confirm in menus
    0,   // X, left: 0x0010, attack
    3,   // Y, top: 0x0080, the cat
    8,   // BACK: 0x8000, pause
    -1,  // GUIDE: the system's own
    7,   // START: 0x0800, pause
    10,  // LEFTSTICK: 0x0400
    11,  // RIGHTSTICK: 0x2000
    4,   // LEFTSHOULDER: 0x0200, previous girl
    5,   // RIGHTSHOULDER: 0x1000, next girl
    -1, -1, -1, -1,  // DPAD up, down, left, right: the hat, 0x0001 0x0004 0x0008 0x0002
    -1,              // MISC1
    -1, -1, -1, -1,  // PADDLE1..4
    -1,              // TOUCHPAD
};
// The triggers are axes; past half way they count as these buttons.
constexpr int kLeftTriggerButton = 6;   // 0x0100
constexpr int kRightTriggerButton = 9;  // 0x4000
constexpr int kTriggerDown = 16384;  // half of the trigger's travel
constexpr int kWheelStep = 120;      // one notch, as the classic mouse reports it

std::map<SDL_JoystickID, OpenPad>& OpenPads() {
  static std::map<SDL_JoystickID, OpenPad> pads;
  return pads;
}

bool s_controllersStarted = false;
// The main window's listener while the hub follows it, else -1.
int s_windowListener = -1;

Input::DeviceId DeviceOf(SDL_JoystickID instance) {
  const auto it = OpenPads().find(instance);
  return it == OpenPads().end() ? 0 : it->second.device;
}

void UpdateGeometry(SDL_Window* window) {
  if (!window) return;
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  if (dw <= 0 || dh <= 0) {
    dw = w;
    dh = h;
  }
  // The picture is laid out for the size the window really has (see the device).
  int rw = 0, rh = 0;
  if (ShownWindowSize(window, rw, rh) && (rw < dw || rh < dh)) {
    w = dw = rw;
    h = dh = rh;
  }
  GetInputHub().OnWindowGeometry(w, h, dw, dh);
}

void SetDirection(Input::DeviceId device, int sdlButton, bool down) {
  switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: GetInputHub().OnPadDirection(device, kPadUp, down); break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: GetInputHub().OnPadDirection(device, kPadRight, down); break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: GetInputHub().OnPadDirection(device, kPadDown, down); break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: GetInputHub().OnPadDirection(device, kPadLeft, down); break;
    default: break;
  }
}

void OnButton(Input::DeviceId device, int sdlButton, bool down) {
  const int button = ControllerButtonToPadButton(sdlButton);
  if (button >= 0)
    GetInputHub().OnPadButton(device, button, down);
  else
    SetDirection(device, sdlButton, down);
}

void OnAxis(Input::DeviceId device, int axis, int value) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: GetInputHub().OnPadAxis(device, 0, value); break;
    case SDL_CONTROLLER_AXIS_LEFTY: GetInputHub().OnPadAxis(device, 1, value); break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: GetInputHub().OnPadButton(device, kLeftTriggerButton, value >= kTriggerDown); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      GetInputHub().OnPadButton(device, kRightTriggerButton, value >= kTriggerDown);
      break;
    default: break;
  }
}

void OpenController(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  if (instance < 0 || OpenPads().count(instance)) return;  // a second notice of the same pad
  ControllerPtr controller(SDL_GameControllerOpen(deviceIndex));
  if (!controller) return;
  const Input::DeviceId device = GetInputHub().OnPadAttached(PadIdentity(controller.get()));
  if (device == 0) return;
  // The pad may already be held when it arrives.
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
    if (SDL_GameControllerGetButton(controller.get(), static_cast<SDL_GameControllerButton>(b))) OnButton(device, b, true);
  for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a)
    OnAxis(device, a, SDL_GameControllerGetAxis(controller.get(), static_cast<SDL_GameControllerAxis>(a)));
  OpenPads()[instance] = OpenPad{std::move(controller), device};
}

void CloseController(SDL_JoystickID instance) {
  const auto it = OpenPads().find(instance);
  if (it == OpenPads().end()) return;
  GetInputHub().OnPadRemoved(it->second.device);
  OpenPads().erase(it);
}

// SDL numbers mouse buttons 1 left, 2 middle, 3 right, 4 and 5 the side buttons;
// the game's are 0 left, 1 right, 2 middle, then the rest.
int MouseButton(int sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return sdlButton >= SDL_BUTTON_X1 ? sdlButton - 1 : -1;
  }
}

}  // namespace

int ControllerButtonToPadButton(int sdlButton) {
  if (sdlButton < 0 || sdlButton >= SDL_CONTROLLER_BUTTON_MAX) return -1;
  return kButtonMap[sdlButton];
}

std::string PadIdentity(SDL_GameController* controller) {
  SDL_Joystick* joystick = SDL_GameControllerGetJoystick(controller);
  char guid[33] = {};
  SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), guid, sizeof guid);
  std::string identity = guid;
  const char* serial = SDL_GameControllerGetSerial(controller);
  const char* path = SDL_GameControllerPath(controller);
  if (serial && *serial) {
    identity += "/serial:";
    identity += serial;
  } else if (path && *path) {
    identity += "/path:";
    identity += path;
  }
  return identity;
}

bool InitInputDevices() {
  if (s_controllersStarted) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
  s_controllersStarted = true;
  return true;
}

void ShutdownInputDevices() {
  for (const auto& [instance, pad] : OpenPads()) GetInputHub().OnPadRemoved(pad.device);
  OpenPads().clear();
  if (s_controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  s_controllersStarted = false;
}

void AttachInputWindow(SDL_Window* window) {
  if (!window) return;
  UpdateGeometry(window);
  // Focus is left to the focus events: the game starts out active, and some
  // video drivers never report focus at all.
  if (SDL_GetMouseFocus() == window) {
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    GetInputHub().OnMouseMotion(static_cast<float>(x), static_cast<float>(y), 0, 0);
  }
}

void AttachInputToMainWindow() {
  AttachInputWindow(MainSdlWindow());
  if (s_windowListener < 0) s_windowListener = AddEventListener(&HandleInputEvent);
}

void DetachInputFromMainWindow() {
  if (s_windowListener < 0) return;
  RemoveEventListener(s_windowListener);
  s_windowListener = -1;
}

void SetInputWindowGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  GetInputHub().OnWindowGeometry(windowWidth, windowHeight, drawableWidth, drawableHeight);
}

void HandleInputEvent(const SDL_Event& event) {
  InputHub& hub = GetInputHub();
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (event.key.repeat) break;  // a held key is simply still down
      hub.OnKey(ScancodeToKeyCode(event.key.keysym.scancode), event.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      hub.OnMouseMotion(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), event.motion.xrel,
                        event.motion.yrel);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      hub.OnMouseButton(MouseButton(event.button.button), event.type == SDL_MOUSEBUTTONDOWN,
                        static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      break;
    case SDL_MOUSEWHEEL: {
      const int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      hub.OnMouseWheel(notches * kWheelStep);
      break;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: hub.OnFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: hub.OnFocus(false); break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED: UpdateGeometry(SDL_GetWindowFromID(event.window.windowID)); break;
        default: break;
      }
      break;
    case SDL_CONTROLLERDEVICEADDED: OpenController(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: CloseController(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (const Input::DeviceId device = DeviceOf(event.cbutton.which))
        OnButton(device, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (const Input::DeviceId device = DeviceOf(event.caxis.which)) OnAxis(device, event.caxis.axis, event.caxis.value);
      break;
    default: break;
  }
}

}  // namespace Platform
