/*
 * Feeds hand-made SDL events and virtual joysticks into the platform's input handler and checks
 * what the game-side Input devices report. Events go in through HandleInputEvent and change the
 * state of the hub; Update then reads that state once per frame, so a test must call Update before
 * it can see an event. The plain fixture covers keyboard, mouse and focus. The derived one adds
 * real SDL devices, whose events come from SDL's own queue. Init attaches Input to the hub and
 * Shutdown must follow it in each test.
 */
#include "platform/input/sdl_input.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "runtime/input/input.h"

namespace {

using namespace Input;

// The event is zeroed first, so the handler sees 0 in the fields not set here. Only the scancode
// is filled in, not the layout-dependent keycode.
SDL_Event KeyEvent(SDL_Scancode scancode, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = scancode;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event MouseButtonEvent(Uint8 button, bool down, int x, int y) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event FocusEvent(bool gained) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
  return e;
}

class SdlInputTest : public testing::Test {
 protected:
  // The hub is fetched from the platform, not made here, so the tests share whatever state it
  // keeps between them.
  void SetUp() override { Init(Platform::GetInputHub()); }
  void TearDown() override { Shutdown(); }
  // One Update stands for one game frame. Pressed and released are differences between two frames,
  // so the number of calls matters.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Update();
  }
};

// Follows one key through pressed, held and released with an Update between the events. The right
// Ctrl key has to show up as the same modifier flag the game uses for Ctrl.
TEST_F(SdlInputTest, KeyEventsReachTheKeyboardByClassicCode) {
  Update();
  Platform::HandleInputEvent(KeyEvent(SDL_SCANCODE_RIGHT, true));
  Platform::HandleInputEvent(KeyEvent(SDL_SCANCODE_RCTRL, true));
  Update();
  EXPECT_TRUE(GetKeyboard()->IsKeyPressed(0xCD));
  EXPECT_EQ(GetKeyboard()->GetModifiers(), kModifierCtrl);
  // A repeated key-down must not look like a new press, so the key is expected to be held in the
  // next frame.
  Platform::HandleInputEvent(KeyEvent(SDL_SCANCODE_RIGHT, true, true));  // auto-repeat
  Update();
  EXPECT_TRUE(GetKeyboard()->IsKeyHeld(0xCD));
  Platform::HandleInputEvent(KeyEvent(SDL_SCANCODE_RIGHT, false));
  Update();
  EXPECT_TRUE(GetKeyboard()->IsKeyReleased(0xCD));
}

TEST_F(SdlInputTest, MouseButtonsInTheGameOrderAndTheWheel) {
  // Window and picture have the same size here, so the scale is 1 with no bars, and client x stays
  // 10.
  Platform::SetInputWindowGeometry(854, 480, 854, 480);
  Update();
  Platform::HandleInputEvent(MouseButtonEvent(SDL_BUTTON_RIGHT, true, 10, 20));
  Platform::HandleInputEvent(MouseButtonEvent(SDL_BUTTON_MIDDLE, true, 10, 20));
  Platform::HandleInputEvent(MouseButtonEvent(SDL_BUTTON_X2, true, 10, 20));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -2;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  Platform::HandleInputEvent(wheel);
  Update();
  // No left button event was sent, so button 0 must stay up; right, middle and X2 arrive as 1, 2
  // and 4.
  EXPECT_FALSE(GetMouse()->IsButtonPressed(0));
  EXPECT_TRUE(GetMouse()->IsButtonPressed(1));
  EXPECT_TRUE(GetMouse()->IsButtonPressed(2));
  EXPECT_TRUE(GetMouse()->IsButtonPressed(4));
  EXPECT_FLOAT_EQ(GetMouse()->GetClientPosition().x, 10.0f);
  // The game's y axis runs upwards: the event's y of 20 in a picture 480 high becomes 480 - 20 =
  // 460.
  EXPECT_FLOAT_EQ(GetMouse()->GetPosition().y, 460.0f);
}

// The key goes down while the focus is away and no second key-down follows. The press must stay
// hidden until the focus returns, then show as a fresh press on the second frame.
TEST_F(SdlInputTest, FocusEventsStopReading) {
  Update();
  Platform::HandleInputEvent(FocusEvent(false));
  Platform::HandleInputEvent(KeyEvent(SDL_SCANCODE_SPACE, true));
  Frames(2);
  EXPECT_EQ(GetKeyboard()->GetKeyState(0x39), kKeyUp);
  Platform::HandleInputEvent(FocusEvent(true));
  Frames(2);
  EXPECT_TRUE(GetKeyboard()->IsKeyPressed(0x39));
}

// Buttons without a pad number give -1. The D-pad is among them because its directions reach the
// pad as hat bits, as the virtual pad test shows.
TEST(SdlInputMap, ControllerButtonsAndTheirPadBits) {
  const std::pair<SDL_GameControllerButton, int> map[] = {
      {SDL_CONTROLLER_BUTTON_X, 0},          {SDL_CONTROLLER_BUTTON_B, 1},
      {SDL_CONTROLLER_BUTTON_A, 2},          {SDL_CONTROLLER_BUTTON_Y, 3},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 5},
      {SDL_CONTROLLER_BUTTON_START, 7},      {SDL_CONTROLLER_BUTTON_BACK, 8},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, 10}, {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 11},
      {SDL_CONTROLLER_BUTTON_GUIDE, -1},     {SDL_CONTROLLER_BUTTON_DPAD_UP, -1},
  };
  for (const auto& [button, number] : map) EXPECT_EQ(Platform::ControllerButtonToPadButton(button), number) << button;
  // Values just outside the SDL enum on both sides must give -1 as well.
  EXPECT_EQ(Platform::ControllerButtonToPadButton(-1), -1);
  EXPECT_EQ(Platform::ControllerButtonToPadButton(SDL_CONTROLLER_BUTTON_MAX), -1);
}

// Real SDL game controllers, made as virtual joysticks.
class VirtualPadTest : public SdlInputTest {
 protected:
  // The SDL devices start before Input does. The environment variable is set ahead of both,
  // because SDL otherwise drops joystick events while no window of the program has the focus, and
  // this test has none.
  void SetUp() override {
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    ASSERT_TRUE(Platform::InitInputDevices());
    SdlInputTest::SetUp();
  }
  // Goes in the reverse order of SetUp: Input lets go of its devices first, then the remaining
  // joystick handles are closed, and SDL's device support ends last.
  void TearDown() override {
    SdlInputTest::TearDown();
    for (SDL_Joystick* j : m_open) SDL_JoystickClose(j);
    Platform::ShutdownInputDevices();
  }
  // Returns the device index; vendor tells pads of different kinds apart.
  int Attach(Uint16 vendor) {
    SDL_VirtualJoystickDesc desc{};
    // SDL rejects a description whose version field does not match, so it must be set before
    // attaching.
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.vendor_id = vendor;
    desc.product_id = 1;
    desc.name = "test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    // Delivers the device-added event now, so the next pad search can find the new device.
    Pump();
    return index;
  }
  // The handle is kept in m_open so that Detach or TearDown closes it; callers must not close it
  // themselves.
  SDL_Joystick* Handle(int index) {
    SDL_Joystick* j = SDL_JoystickOpen(index);
    m_open.push_back(j);
    return j;
  }
  void Detach(int index) {
    // The instance id has to be read before detaching, because the device index stops naming this
    // pad afterwards. Leaving the loop right after erase matters too, since erase invalidates the
    // iterator.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    for (auto it = m_open.begin(); it != m_open.end(); ++it)
      if (SDL_JoystickInstanceID(*it) == id) {
        SDL_JoystickClose(*it);
        m_open.erase(it);
        break;
      }
    SDL_JoystickDetachVirtual(index);
    Pump();
  }
  // Virtual button and axis values become events only at SDL_JoystickUpdate. The loop then empties
  // the queue into the handler, but the game sees the result only at the next Update.
  void Pump() {
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Platform::HandleInputEvent(e);
  }
  std::vector<SDL_Joystick*> m_open;
};

// A pad that is unplugged keeps its channel: a different pad gets channel 1 in the meantime, and
// the first one returns to channel 0 under its old device id.
TEST_F(VirtualPadTest, ButtonsStickAndChannelAcrossReplug) {
  const int index = Attach(0x1234);
  ASSERT_GE(index, 0);
  Frames(2);
  ASSERT_NE(GetPad(0), nullptr);
  const DeviceId device = GetPad(0)->GetDevice();

  SDL_Joystick* j = Handle(index);
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
  // SDL's stick axis is negative upwards, while the game's is positive, so -32768 must arrive as
  // 1.0.
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  Pump();
  Update();
  // Three sources meet in one bit field: button A gives 0x0040, the D-pad gives its hat bit and
  // the fully pulled right trigger gives 0x4000.
  EXPECT_EQ(GetPad(0)->m_pressed, 0x0040 | kPadHatLeft | 0x4000);
  EXPECT_FLOAT_EQ(GetPad(0)->m_stickY, 1.0f);

  Detach(index);
  Update();
  EXPECT_EQ(GetPad(0)->m_buttons, 0);
  const int other = Attach(0x5678);  // another kind of pad while the first is away
  // New pads are looked for only at intervals, so a full interval of frames has to pass before the
  // channel is filled.
  Frames(kPadSearchInterval);
  ASSERT_NE(GetPad(1), nullptr);

  const int again = Attach(0x1234);
  Frames(kPadSearchInterval);
  EXPECT_EQ(GetPad(0)->GetDevice(), device);
  EXPECT_EQ(GetPad(2), nullptr);
  SDL_JoystickSetVirtualButton(Handle(again), SDL_CONTROLLER_BUTTON_START, 1);
  Pump();
  Update();
  EXPECT_EQ(GetPad(0)->m_pressed, 0x0800);
  // Device indices can shift when a pad goes, so the pad attached last is detached first.
  Detach(again);
  Detach(other);
}

// A plain joystick that SDL knows only through a mapping in the environment.
TEST(SdlInputMapping, PlainJoystickMappedThroughTheEnvironment) {
  // The GUID of a virtual joystick with that vendor and product, its name's CRC left out.
  setenv("SDL_GAMECONTROLLERCONFIG",
         "ff000000424200000700000000007600,plain stick,a:b3,b:b2,x:b1,y:b0,"
         "dpup:h0.1,dpright:h0.2,dpdown:h0.4,dpleft:h0.8,leftx:a0,lefty:a1,",
         1);
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  // SDL reads the mapping variable when its controller support starts, so both variables must be
  // set by now.
  ASSERT_TRUE(Platform::InitInputDevices());
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  // The type is left unknown so that SDL does not treat the stick as a controller by itself; the
  // mapping from the environment has to do it.
  desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
  desc.naxes = 2;
  desc.nbuttons = 4;
  desc.nhats = 1;
  desc.vendor_id = 0x4242;
  desc.product_id = 7;
  desc.name = "plain stick";
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0);
  ASSERT_TRUE(SDL_IsGameController(index));
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  auto pump = [] {
    SDL_JoystickUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Platform::HandleInputEvent(e);
  };
  // The device must be known to the hub before Init, because no search interval is waited for
  // below.
  pump();
  Init(Platform::GetInputHub());
  ASSERT_NE(GetPad(0), nullptr);  // found by the search at start-up
  EXPECT_EQ(GetPad(1), nullptr);
  Update();
  Update();
  SDL_JoystickSetVirtualButton(joystick, 3, 1);  // mapped to the bottom face button
  SDL_JoystickSetVirtualHat(joystick, 0, SDL_HAT_UP);
  pump();
  Update();
  // Raw button 3 is mapped to A, which gives 0x0040, and the hat's up position goes through dpup
  // to the up bit.
  EXPECT_EQ(GetPad(0)->m_pressed, 0x0040 | kPadHatUp);
  Shutdown();
  SDL_JoystickClose(joystick);
  SDL_JoystickDetachVirtual(index);
  Platform::ShutdownInputDevices();
}

}  // namespace
