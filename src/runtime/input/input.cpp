#include "runtime/input/input.h"

#include <cstddef>

#include "runtime/base/assert.h"

namespace Input {

namespace {

Backend* s_directInput = NULL;  // the device layer, null until Init
Pad* s_pads[kPadChannels] = {};
DeviceId s_padDevices[kPadChannels] = {};
Mouse* s_mouse = nullptr;
Keyboard* s_keyboard = nullptr;
int s_searchCountdown = 0;

bool IsKnownPad(DeviceId device) {
  for (int channel = 0; channel < kPadChannels; ++channel)
    if (s_pads[channel] && s_padDevices[channel] == device) return true;
  return false;
}

EnumAnswer VisitPad(DeviceId device, void*) {
  // A known pad is skipped rather than ending the search, so a pad plugged in
  // later and listed after it is still found.
  if (IsKnownPad(device)) return EnumAnswer::Continue;
  bool anyFree = false;
  for (int channel = 0; channel < kPadChannels; ++channel) {
    if (s_pads[channel]) continue;
    anyFree = true;
    if (!SUCCEEDED(s_directInput->CreateDevice(device))) continue;  // try again on the next free channel
    s_pads[channel] = new Pad(*s_directInput, device);
    s_padDevices[channel] = device;
    return EnumAnswer::Continue;
  }
  // A pad that cannot be opened must not hide the ones listed after it.
  return anyFree ? EnumAnswer::Continue : EnumAnswer::Stop;
}

Result SearchPads() { return s_directInput->EnumeratePads(VisitPad, nullptr); }

}  // namespace

void Init(Backend& backend) {
  Assert(s_directInput == NULL);
  Result result = backend.Open();
  Assert(SUCCEEDED( result ));
  s_directInput = &backend;
  s_searchCountdown = 0;

  result = SearchPads();
  Assert(SUCCEEDED( result ));

  bool succeeded = SUCCEEDED(backend.CreateDevice(kMouseDevice));
  Assert(succeeded);
  s_mouse = new Mouse(backend);

  succeeded = SUCCEEDED(backend.CreateDevice(kKeyboardDevice));
  Assert(succeeded);
  s_keyboard = new Keyboard(backend);
}

void Shutdown() {
  if (!s_directInput) return;
  for (int channel = 0; channel < kPadChannels; ++channel) {
    delete s_pads[channel];
    s_pads[channel] = nullptr;
    s_padDevices[channel] = 0;
  }
  delete s_mouse;
  s_mouse = nullptr;
  delete s_keyboard;
  s_keyboard = nullptr;
  s_directInput->Close();
  s_directInput = NULL;
}

void Update() {
  Assert(s_directInput != NULL);
  s_directInput->BeginFrame();
  if (--s_searchCountdown <= 0) {
    static_cast<void>(SearchPads());
    s_searchCountdown = kPadSearchInterval;
  }
  for (Pad* pad : s_pads)
    if (pad) pad->Update();
  s_mouse->Update();
  s_keyboard->Update();
}

Pad* GetPad(int channel) {
  Assert(channel >= 0 && channel < 4);
  return s_pads[channel];
}

Mouse* GetMouse() { return s_mouse; }
Keyboard* GetKeyboard() { return s_keyboard; }

}  // namespace Input
