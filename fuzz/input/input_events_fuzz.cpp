// Arbitrary device reports, window sizes and SDL events, mixed with frames: the
// layer and the service must take any of them without reading out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/input/input_hub.h"
#include "platform/input/sdl_input.h"
#include "runtime/input/input.h"

namespace {

// Each run drives a fresh hub with a stream of operations: one byte modulo 14 picks a device
// report, an update, an SDL event or a read of the mouse and pads, and the bytes after it supply
// the arguments. Once the input is used up, Bytes returns zeros, so an operation cut short still
// completes and the loop ends. Input::Init receives the hub before any report, and Input::Shutdown
// runs while the hub still exists.
struct Bytes {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool Empty() const { return at >= size; }
  std::uint8_t U8() { return at < size ? data[at++] : 0; }
  std::int16_t I16() { return static_cast<std::int16_t>(U8() | (U8() << 8)); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Platform::InputHub hub;
  Input::Init(hub);
  Bytes in{data, size};
  Input::DeviceId lastPad = 0;
  while (!in.Empty()) {
    switch (in.U8() % 14) {
      case 0: Input::Update(); break;
      case 1: hub.OnKey(in.I16(), in.U8() & 1); break;
      case 2: hub.OnMouseMotion(in.I16(), in.I16(), in.I16(), in.I16()); break;
      case 3: hub.OnMouseButton(in.I16(), in.U8() & 1, in.I16(), in.I16()); break;
      case 4: hub.OnFocus(in.U8() & 1); break;
      case 5: hub.OnWindowGeometry(in.I16(), in.I16(), in.I16(), in.I16()); break;
      // Only 24 one-character names are possible, so repeated names come up often.
      case 6: lastPad = hub.OnPadAttached(std::string(1, static_cast<char>(in.U8() % 24))); break;
      // The offset of 0 to 2 also tries ids other than the last one attached.
      case 7: hub.OnPadRemoved(lastPad + in.U8() % 3); break;
      case 8: hub.OnPadButton(lastPad, in.I16(), in.U8() & 1); break;
      case 9: hub.OnPadDirection(lastPad, static_cast<Platform::PadDirection>(in.U8() % 6), in.U8() & 1); break;
      case 10: hub.OnPadAxis(lastPad, in.U8() % 4, in.I16()); break;
      case 11: hub.OnMouseWheel(in.I16()); break;
      case 12: {
        SDL_Event event;
        // Zero-filled, so an input that ends early leaves the rest of the event zero.
        std::uint8_t raw[sizeof event] = {};
        for (std::size_t i = 0; i < sizeof raw && !in.Empty(); ++i) raw[i] = in.U8();
        std::memcpy(&event, raw, sizeof event);
        // Only the event kinds the layer reads; device-added needs a live subsystem.
        static constexpr Uint32 kTypes[] = {SDL_KEYDOWN, SDL_KEYUP, SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN,
                                            SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_CONTROLLERBUTTONDOWN,
                                            SDL_CONTROLLERBUTTONUP, SDL_CONTROLLERAXISMOTION,
                                            SDL_CONTROLLERDEVICEREMOVED};
        // The fuzzed type only selects a table entry: with ten entries, 23 becomes index 3,
        // SDL_MOUSEBUTTONDOWN.
        event.type = kTypes[event.type % (sizeof kTypes / sizeof kTypes[0])];
        Platform::HandleInputEvent(event);
        break;
      }
      default: {
        Input::Mouse* mouse = Input::GetMouse();
        const Vec2 p = mouse->GetPosition();
        static_cast<void>(p);
        for (int channel = 0; channel < Input::kPadChannels; ++channel)
          if (Input::Pad* pad = Input::GetPad(channel)) static_cast<void>(pad->m_pressed);
        break;
      }
    }
  }
  // Gives reports made after the last update a frame of their own before shutdown.
  Input::Update();
  Input::Shutdown();
  return 0;
}
