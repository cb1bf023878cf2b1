// A scripted device layer: tests set what each device reports this frame.
#pragma once

#include <cstring>
#include <map>
#include <vector>

#include "runtime/input/input_backend.h"

namespace InputTest {

// Each override answers from a plain field that the test sets and logs the call in a counter or
// vector. Script the fields before calling the code under test and read the logs afterwards. The
// logs are not cleared between calls, so an expected vector must list the calls of the whole test
// in order.
struct FakeBackend : Input::Backend {
  struct PadInfo {
    // The hat starts centred because 0 means up: a zeroed state would report a pressed direction.
    Input::JoyState state{0, 0, Input::kPovCentred, {}};
    bool readable = true;
    bool creatable = true;
  };

  Input::Result Open() override { return openResult; }
  void Close() override { ++closes; }
  void BeginFrame() override { ++frames; }
  Input::Result EnumeratePads(Input::PadVisitor visit, void* context) override {
    ++searches;
    for (Input::DeviceId id : attached) {
      // Logged before the visitor answers, so the pad at which the visitor stops is the last
      // entry.
      visited.push_back(id);
      if (visit(id, context) == Input::EnumAnswer::Stop) break;
    }
    return enumerateResult;
  }
  Input::Result CreateDevice(Input::DeviceId device) override {
    created.push_back(device);
    if (device == Input::kMouseDevice) return mouseCreate;
    if (device == Input::kKeyboardDevice) return keyboardCreate;
    // The map creates a default entry for an id the test never set, so such a pad can be opened
    // and read.
    return pads[device].creatable ? Input::kOk : Input::kFailed;
  }
  void ReleaseDevice(Input::DeviceId device) override { released.push_back(device); }
  Input::Result ConfigureDevice(Input::DeviceId device) override {
    return device == Input::kMouseDevice ? mouseConfigure : keyboardConfigure;
  }
  Input::Result SetPadAxes(Input::DeviceId, std::int32_t range, std::int32_t deadZone) override {
    axisRange = range;
    axisDeadZone = deadZone;
    return Input::kFailed;  // ignored by the caller
  }
  Input::Result Poll(Input::DeviceId device) override {
    if (device == Input::kKeyboardDevice || device == Input::kMouseDevice)
      return readable ? Input::kOk : Input::kFailed;
    // A pad needs both flags: the shared one, which also governs keyboard and mouse, and its own.
    return readable && pads[device].readable ? Input::kOk : Input::kFailed;
  }
  Input::Result Acquire(Input::DeviceId device) override {
    acquired.push_back(device);
    return Input::kOk;
  }
  Input::Result ReadPad(Input::DeviceId pad, Input::JoyState& state) override {
    state = pads[pad].state;
    return Input::kOk;
  }
  Input::Result ReadKeyboard(std::uint8_t (&out)[Input::kKeyCount]) override {
    std::memcpy(out, keys, sizeof keys);
    return Input::kOk;
  }
  Input::Result ReadMouse(Input::MouseState& state) override {
    state = mouse;
    return Input::kOk;
  }
  bool GetCursor(Input::CursorState& out) override {
    ++cursorReads;
    out = cursor;
    return cursorKnown;
  }

  // Down is the high bit of the key's byte. The code is not range-checked here.
  void SetKey(int code, bool down) { keys[code] = down ? 0x80 : 0; }

  Input::Result openResult = Input::kOk;
  Input::Result enumerateResult = Input::kOk;
  Input::Result mouseCreate = Input::kOk, keyboardCreate = Input::kOk;
  Input::Result mouseConfigure = Input::kOk, keyboardConfigure = Input::kOk;
  bool readable = true;  // the window has the focus
  std::uint8_t keys[Input::kKeyCount] = {};
  Input::MouseState mouse{0, 0, 0, {}};
  // Window and drawable have the same size, so one window unit is one pixel.
  Input::CursorState cursor{0, 0, 640, 480, 640, 480};
  bool cursorKnown = true;
  // The order here is the order in which pads are enumerated.
  std::vector<Input::DeviceId> attached;
  std::map<Input::DeviceId, PadInfo> pads;
  std::vector<Input::DeviceId> visited, created, released, acquired;
  int frames = 0, searches = 0, closes = 0, cursorReads = 0;
  std::int32_t axisRange = 0, axisDeadZone = 0;
};

}  // namespace InputTest
