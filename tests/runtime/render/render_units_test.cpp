/*
 * Tests the rendering layer without a graphics card. The width rule, the vertex layouts and the
 * primitive counts are checked as plain tables. The frame throttle runs on a fake clock that is
 * also its sleeper, so seconds of frames pass at once and with exact times. The renderer and
 * texture tests put a fake device under Renderer, which records states, draws, resets and scene
 * calls for the test to inspect. RendererTest resets the global flags before each Init because
 * some tests change them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/base/app_flags.h"
#include "support/fake_graphics_device.h"
#include "runtime/render/frame_throttle.h"
#include "runtime/render/renderer.h"
#include "runtime/render/screen_size.h"
#include "runtime/render/texture_buffer.h"
#include "runtime/render/vertex_buffer.h"
#include "support/death.h"

using Platform::PrimitiveType;
using TestSupport::FakeGraphicsDevice;
using TestSupport::FakeTexture;

namespace {

// ---- width rule ----

struct DesktopCase {
  // Becomes the test's name once the generator below has replaced the characters that are not
  // allowed.
  const char* name;
  int width, height, logicalWidth;
};

class WidthRule : public ::testing::TestWithParam<DesktopCase> {};

// The table fixes the limit at a width of 1.4 times the height, inclusive: 1400x1000 gives 854
// while 1399x1000 gives 640. A desktop of unknown size, 0x0, must fall back to 640 too.
TEST_P(WidthRule, PicksLogicalWidth) {
  const DesktopCase& c = GetParam();
  EXPECT_EQ(LogicalWidthForDesktop(c.width, c.height), c.logicalWidth);
}

INSTANTIATE_TEST_SUITE_P(Desktops, WidthRule,
                         ::testing::Values(DesktopCase{"Laptop1366x768", 1366, 768, 854},
                                           DesktopCase{"Square1280x1024", 1280, 1024, 640},
                                           DesktopCase{"Exactly1400x1000", 1400, 1000, 854},
                                           DesktopCase{"Just below 1399x1000", 1399, 1000, 640},
                                           DesktopCase{"Full HD", 1920, 1080, 854},
                                           DesktopCase{"Netbook1024x600", 1024, 600, 854},
                                           DesktopCase{"Classic1024x768", 1024, 768, 640},
                                           DesktopCase{"Unknown0x0", 0, 0, 640}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // Test names may hold only letters, digits and underscores, so "Full
                           // HD" becomes Full_HD. Two case names must not become equal this way.
                           // The cast matters because isalnum is undefined for negative char
                           // values.
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// ---- frame throttle, on a fake clock and a fake sleep ----

constexpr std::int64_t kMs = 1'000'000;
constexpr std::int64_t kUs = 1'000;

// Time moves only when the throttle sleeps or reads the clock; a sleep wakes the
// given lateness after its target.
struct FakeTime final : MonotonicClock, ClockSleeper {
  // Starts well above zero, so a throttle that has not run yet cannot mistake the clock's start
  // for a recent frame.
  std::int64_t now = 5'000 * kMs;
  std::int64_t wakeLate = 0;
  std::int64_t readCost = 100;  // a clock read is not free, so a spin ends
  std::vector<std::int64_t> sleepLengths;
  // The cost is added before the value is returned, so two reads never give the same time.
  std::int64_t NowNanos() override { return now += readCost; }
  // Records the requested length before time moves. A target already in the past does not turn the
  // clock back, but the lateness is still added: with now at 10 ms, a target of 11 ms and a
  // lateness of 0.3 ms, the clock ends at 11.3 ms.
  void SleepUntil(std::int64_t target) override {
    sleepLengths.push_back(target - now);
    now = std::max(now, target) + wakeLate;
  }
};

TEST(FrameThrottle, FirstFrameDoesNotWaitThenHoldsToSixtyHertz) {
  FakeTime time;
  Render::FrameThrottle throttle(time, time);
  int pumps = 0;
  throttle.Wait([&] { ++pumps; });
  // With no earlier frame to measure from, the first Wait has nothing to hold back.
  EXPECT_TRUE(time.sleepLengths.empty());

  const std::int64_t start = time.now;
  // A period is 16,666,666 ns, so an immediate second Wait makes 16 sleeps of 1 ms and one of
  // under 0.67 ms. The hook count stays at 17 in total, which also shows that the first Wait did
  // not call it.
  throttle.Wait([&] { ++pumps; });
  // Sixteen whole milliseconds, then only what remains of the period.
  ASSERT_EQ(time.sleepLengths.size(), 17u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(time.sleepLengths[i], kMs);
  EXPECT_LT(time.sleepLengths[16], kMs);
  EXPECT_EQ(pumps, 17) << "the wait hook runs after every sleep";
  EXPECT_GE(time.now - start, Render::FrameThrottle::kPeriodNanos);
  // The 10 microseconds of slack leave room for the clock reads, which cost 100 ns each; the
  // period itself may not be cut short.
  EXPECT_LT(time.now - start, Render::FrameThrottle::kPeriodNanos + 10 * kUs);
}

TEST(FrameThrottle, SlowFrameIsNotMadeUp) {
  FakeTime time;
  Render::FrameThrottle throttle(time, time);
  // An empty hook is a valid argument, so Wait must cope with having nothing to call.
  throttle.Wait({});
  time.now += 40 * kMs;  // a 40 ms frame
  throttle.Wait({});
  EXPECT_TRUE(time.sleepLengths.empty()) << "no wait after a long frame";
  // The next frame is held a full period after that throttle ended, not less.
  const std::int64_t end = time.now;
  throttle.Wait({});
  EXPECT_GE(time.now - end, Render::FrameThrottle::kPeriodNanos);
  EXPECT_EQ(time.sleepLengths.size(), 17u);
}

TEST(FrameThrottle, PartlyUsedFrameWaitsOnlyForTheRest) {
  FakeTime time;
  Render::FrameThrottle throttle(time, time);
  throttle.Wait({});
  // 16.2 ms of the 16,666,666 ns are used up, leaving 466,666 ns. The check allows 1,000 ns for
  // the clock reads in between.
  time.now += 16'200 * kUs;
  throttle.Wait({});
  ASSERT_EQ(time.sleepLengths.size(), 1u) << "under a millisecond left: one short sleep";
  EXPECT_NEAR(static_cast<double>(time.sleepLengths[0]), 466'666.0, 1'000.0);
}

TEST(FrameThrottle, DisabledOrRestartedDoesNotWait) {
  FakeTime time;
  Render::FrameThrottle throttle(time, time);
  throttle.Wait({});
  // Restart forgets the previous frame, so the next Wait returns at once like a first one. Without
  // it, this Wait would sleep for nearly a full period.
  throttle.Restart();
  throttle.Wait({});
  EXPECT_TRUE(time.sleepLengths.empty());
  throttle.SetEnabled(false);
  throttle.Wait({});
  EXPECT_TRUE(time.sleepLengths.empty());
}

struct PaceCase {
  const char* name;
  // How long after its target each sleep wakes, in nanoseconds.
  std::int64_t wakeLate;
  // Time the frame itself takes before it calls Wait, in nanoseconds.
  std::int64_t frameWork;
  // Lower bound on frames finished in ten seconds; it is set below the ideal 600 to allow for late
  // wake-ups or long frames.
  int fewestFrames;
};

class ThrottlePace : public ::testing::TestWithParam<PaceCase> {};

// Frames whose throttle ends within ten seconds of the first one.
TEST_P(ThrottlePace, FramesInTenSeconds) {
  const PaceCase& c = GetParam();
  FakeTime time;
  time.wakeLate = c.wakeLate;
  Render::FrameThrottle throttle(time, time);
  throttle.Wait({});
  const std::int64_t start = time.now;
  int frames = 0;
  // Starts at a full second, far longer than any frame in the table, so the first counted frame
  // replaces it.
  std::int64_t shortest = Render::kNanosPerSecond;
  std::int64_t last = start;
  for (;;) {
    time.now += c.frameWork;
    throttle.Wait({});
    // Leaves before counting, so the frame that crosses the ten-second mark affects neither the
    // count nor the shortest time.
    if (time.now - start > 10 * Render::kNanosPerSecond) break;
    shortest = std::min(shortest, time.now - last);
    last = time.now;
    ++frames;
  }
  EXPECT_GE(frames, c.fewestFrames);
  // Ten seconds hold 600 whole periods of 16,666,666 ns, so a higher count would mean some frames
  // were let through early.
  EXPECT_LE(frames, 600);
  EXPECT_GE(shortest, Render::FrameThrottle::kPeriodNanos) << "no frame is shorter than the period";
}

// With 20 ms of work the 500th frame would end at exactly ten seconds, but the clock reads push it
// just past, hence 499. Sleeps that wake 2 ms late may cost more, so that case accepts 500 frames,
// an average of 20 ms each.
INSTANTIATE_TEST_SUITE_P(
    Sleeps, ThrottlePace,
    ::testing::Values(PaceCase{"PunctualIdle", 0, 2 * kMs, 599}, PaceCase{"WakesLateIdle", 300 * kUs, 2 * kMs, 595},
                      PaceCase{"WakesLateBusy", 300 * kUs, 16 * kMs, 595},
                      PaceCase{"WakesVeryLate", 2 * kMs, 2 * kMs, 500},
                      PaceCase{"OverBudget", 0, 20 * kMs, 499}),
    [](const auto& info) { return std::string(info.param.name); });

// The estimate must settle near the real lateness of 300,000 ns within ten calls, the first of
// which does not sleep. Wake-ups 20 ms late must then leave it at or below the cap, or the
// throttle would count on every sleep being that late.
TEST(FrameThrottle, LearnsHowLateSleepsWake) {
  FakeTime time;
  time.wakeLate = 300 * kUs;
  Render::FrameThrottle throttle(time, time);
  for (int i = 0; i < 10; ++i) throttle.Wait({});
  EXPECT_NEAR(static_cast<double>(throttle.ExpectedLatenessNanos()), 300'000.0, 10'000.0);
  // A wake-up later than any sleep should be is not taken as the normal case.
  time.wakeLate = 20 * kMs;
  for (int i = 0; i < 10; ++i) throttle.Wait({});
  EXPECT_LE(throttle.ExpectedLatenessNanos(), Render::FrameThrottle::kMaxLatenessNanos);
}

// ---- vertex buffers ----

struct LayoutCase {
  std::uint32_t type, stride;
};
class VertexLayouts : public ::testing::TestWithParam<LayoutCase> {};

// Filling the whole array shows that it really holds count times stride bytes: for type 0 that is
// 5 * 24 = 120. An allocation based on a smaller stride would be overrun here.
TEST_P(VertexLayouts, StrideAndArraySize) {
  const LayoutCase c = GetParam();
  VertexBuffer vb(c.type, 5);
  EXPECT_EQ(VertexBuffer::Stride(c.type), c.stride);
  EXPECT_EQ(vb.GetVertexCount(), 5u);
  ASSERT_NE(vb.GetVertexArray(), nullptr);
  std::memset(vb.GetVertexArray(), 0xAB, std::size_t{5} * c.stride);  // ASan checks the size
}

INSTANTIATE_TEST_SUITE_P(Types, VertexLayouts,
                         ::testing::Values(LayoutCase{0, 24}, LayoutCase{1, 20}, LayoutCase{2, 16}, LayoutCase{3, 12}),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

// The constructor already creates the array, so a further Create must stop on its null check
// instead of replacing the memory. Type 4 is the first value past the four layouts in the table
// above.
TEST(VertexBufferDeath, CreateTwiceAndBadTypeAreFatal) {
  EXPECT_DEATH(
      {
        VertexBuffer vb(0, 4);
        vb.Create(0, 4);
      },
      TestSupport::Literal("m_vertexArray == NULL"));
  EXPECT_DEATH({ VertexBuffer vb(4, 4); }, TestSupport::Literal("Assert( false )"));
}

struct PrimitiveCase {
  const char* name;
  PrimitiveType type;
  std::uint32_t vertices, primitives;
};
class PrimitiveCounts : public ::testing::TestWithParam<PrimitiveCase> {};

// Lists divide and drop the remainder, so 8 vertices make 2 triangles. Strips and fans lose the
// vertices that only start the shape, so a strip of 4 makes 2 triangles. Too few vertices must
// give 0: the counts are unsigned, and a plain 1 - 2 would wrap to a huge number.
TEST_P(PrimitiveCounts, ForVertexCount) {
  const PrimitiveCase& c = GetParam();
  EXPECT_EQ(Renderer::PrimitiveCount(c.type, c.vertices), c.primitives);
}

INSTANTIATE_TEST_SUITE_P(
    Types, PrimitiveCounts,
    ::testing::Values(PrimitiveCase{"Points", PrimitiveType::kPointList, 7, 7},
                      PrimitiveCase{"LineListOdd", PrimitiveType::kLineList, 5, 2},
                      PrimitiveCase{"LineStrip", PrimitiveType::kLineStrip, 5, 4},
                      PrimitiveCase{"TriangleList", PrimitiveType::kTriangleList, 8, 2},
                      PrimitiveCase{"StripOfFour", PrimitiveType::kTriangleStrip, 4, 2},
                      PrimitiveCase{"StripOfTwo", PrimitiveType::kTriangleStrip, 2, 0},
                      PrimitiveCase{"StripOfOne", PrimitiveType::kTriangleStrip, 1, 0},
                      PrimitiveCase{"FanOfSix", PrimitiveType::kTriangleFan, 6, 4},
                      PrimitiveCase{"FanOfOne", PrimitiveType::kTriangleFan, 1, 0},
                      PrimitiveCase{"LineStripOfOne", PrimitiveType::kLineStrip, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The cast builds a value that is not a supported type; the call must stop the program rather than
// return some count.
TEST(PrimitiveCountsDeath, UnknownTypeIsFatal) {
  EXPECT_DEATH(Renderer::PrimitiveCount(static_cast<PrimitiveType>(9), 3),
               TestSupport::Literal("Unsupported vertex buffer type"));
}

// ---- the renderer over a recording device ----

class RendererTest : public ::testing::Test {
 protected:
  // The factory and the desktop query have to be set before Init, which uses them to make the
  // device and choose the logical width. The fake can be fetched only after that.
  void SetUp() override {
    g_appActive = 1;
    g_deviceReady = 1;
    g_windowedOnly = false;
    Renderer::SetPlatform(&TestSupport::MakeFakeDevice, &TestSupport::WideDesktop);
    Renderer::Init();
    device = TestSupport::NextFakeDevice();
  }
  void TearDown() override { Renderer::Shutdown(); }
  FakeGraphicsDevice* device = nullptr;
};

// The starting projection scales y by a positive 2 / 480, so y points up, unlike the pixel
// projection of the menus. Init clears exactly once, to colour 0.
TEST_F(RendererTest, InitSetsLogicalScreenStatesAndClears) {
  EXPECT_EQ(GetLogicalScreenWidth(), 854);
  EXPECT_EQ(GetLogicalScreenHeight(), 480);
  EXPECT_FALSE(device->states.lighting);
  EXPECT_TRUE(device->states.cullNone);
  EXPECT_FLOAT_EQ(device->states.projection[0], 2.0f / 854);
  EXPECT_FLOAT_EQ(device->states.projection[5], 2.0f / 480);
  ASSERT_EQ(device->clears.size(), 1u);
  EXPECT_EQ(device->clears[0], 0u);
  EXPECT_EQ(g_requestedDisplayMode, kDisplayModeWindowed);
  EXPECT_EQ(g_currentDisplayMode, kDisplayModeWindowed);
}

// Uses no fixture because it needs platforms of its own. Shutdown must come before the second
// Init, which gets no device, throws, and must leave GetDevice null.
TEST(RendererInit, NarrowDesktopAndMissingDevice) {
  Renderer::SetPlatform(&TestSupport::MakeFakeDevice, &TestSupport::NarrowDesktop);
  Renderer::Init();
  EXPECT_EQ(GetLogicalScreenWidth(), 640);
  Renderer::Shutdown();
  Renderer::SetPlatform(&TestSupport::MakeNoDevice, &TestSupport::NarrowDesktop);
  EXPECT_THROW(Renderer::Init(), renderer_error);
  EXPECT_EQ(Renderer::GetDevice(), nullptr);
}

// Kept outside the test so that the hook's lambda can count without capturing anything.
int s_modeChangeCalls = 0;

TEST_F(RendererTest, ModeSwitchResetsAndSkipsThatFrame) {
  s_modeChangeCalls = 0;
  Renderer::SetDisplayModeChangeHook([] { ++s_modeChangeCalls; });
  RequestDisplayMode(false);
  Renderer::CheckDevice();
  // The hook is removed before the checks, because a failing ASSERT returns from the test at once
  // and would leave it set for later tests.
  Renderer::SetDisplayModeChangeHook(nullptr);
  EXPECT_EQ(s_modeChangeCalls, 1) << "the video hears of every reset";
  ASSERT_EQ(device->resets.size(), 1u);
  EXPECT_FALSE(device->resets[0]) << "reset to full screen";
  EXPECT_EQ(g_deviceReady, 0) << "nothing is drawn in the frame of a reset";
  EXPECT_EQ(g_currentDisplayMode, kDisplayModeFullScreen);
  Renderer::BeginFrame();
  EXPECT_TRUE(device->log.empty());

  // The second check finds the requested mode already in place, so it makes the device ready again
  // without another reset.
  Renderer::CheckDevice();
  EXPECT_EQ(g_deviceReady, 1);
  EXPECT_EQ(device->resets.size(), 1u);
}

TEST_F(RendererTest, InactiveGameDrawsNothing) {
  g_appActive = 0;
  // Windowed is already the current mode, so this asks for no switch; a pending one would cost a
  // reset and keep the device not ready in the last check.
  RequestDisplayMode(true);
  Renderer::CheckDevice();
  EXPECT_EQ(g_deviceReady, 0);
  VertexBuffer vb(VertexBuffer::kPos, 3);
  Renderer::BeginFrame();
  Renderer::DrawVertexBuffer(vb, PrimitiveType::kTriangleList);
  Renderer::EndFrame();
  Renderer::PresentAndClear();
  EXPECT_TRUE(device->draws.empty());
  EXPECT_TRUE(device->log.empty());
  g_appActive = 1;
  Renderer::CheckDevice();
  EXPECT_EQ(g_deviceReady, 1);
}

// The lost flag is set once and not cleared here, so the second check relies on the fake
// recovering after its reset. As with a mode switch, the frame that resets stays not ready.
TEST_F(RendererTest, LostDeviceIsResetEveryFrameUntilItRecovers) {
  device->lost = true;
  Renderer::CheckDevice();
  EXPECT_EQ(device->resets.size(), 1u);
  EXPECT_EQ(g_deviceReady, 0);
  Renderer::CheckDevice();
  EXPECT_EQ(g_deviceReady, 1);
}

// Covers one full frame in its required order. BeginFrame also restores the default stage setup,
// modulating texture with diffuse and doubling the alpha result. The clear colour is packed with
// alpha in the top byte, so Color(1, 2, 3, 4) arrives as 0x04010203.
TEST_F(RendererTest, FrameOrderAndClearColour) {
  Renderer::SetClearColor(Color(1, 2, 3, 4), 1.0f);
  Renderer::CheckDevice();
  Renderer::BeginFrame();
  EXPECT_EQ(device->states.color[0].op, Platform::TextureOp::kModulate);
  EXPECT_EQ(device->states.color[0].arg1, Platform::TextureArg::kTexture);
  EXPECT_EQ(device->states.color[0].arg2, Platform::TextureArg::kDiffuse);
  EXPECT_EQ(device->states.alpha[0].op, Platform::TextureOp::kModulate2x);
  Renderer::EndFrame();
  Renderer::PresentAndClear();
  EXPECT_EQ(device->log, (std::vector<std::string>{"BeginScene", "EndScene", "Present"}));
  EXPECT_EQ(device->clears.back(), 0x04010203u);
}

TEST_F(RendererTest, RenderStatesHoldAcrossDraws) {
  RenderState::SetAlphaBlend(true, Platform::BlendFactor::kSrcAlpha, Platform::BlendFactor::kInvSrcAlpha);
  RenderState::SetColorWrite(true, false);
  RenderState::SetAlphaFunc(Platform::CompareFunc::kGreater, 7.9f);
  RenderState::SetDepth(false, Platform::CompareFunc::kLessEqual, false);
  VertexBuffer vb(VertexBuffer::kPosColor, 4);
  Renderer::DrawVertices(vb, PrimitiveType::kTriangleStrip, 4);
  Renderer::SetWorldTransform([] {
    Mtx43 m;
    m.SetIdentity();
    // Element 9 of the 4x3 matrix is the first value of its fourth row, the x translation. Widened
    // to 4x4 it moves to index 12, which the last check reads.
    m.m[9] = 5.0f;
    return m;
  }());
  Renderer::DrawVertices(vb, PrimitiveType::kTriangleFan, 3);
  ASSERT_EQ(device->draws.size(), 2u);
  // The fake stores a copy of the states with each draw, so this shows that the second draw still
  // had everything set before the first.
  for (const auto& d : device->draws) {
    EXPECT_TRUE(d.states.alphaBlend);
    EXPECT_EQ(d.states.destBlend, Platform::BlendFactor::kInvSrcAlpha);
    // The three colour bits are on and the fourth, alpha, is off.
    EXPECT_EQ(d.states.colorWriteMask, 0x7);
    EXPECT_EQ(d.states.alphaRef, 7) << "the reference is truncated";
  }
  EXPECT_EQ(device->draws[0].primitives, 2u);
  EXPECT_EQ(device->draws[1].primitives, 1u);
  EXPECT_FLOAT_EQ(device->draws[1].states.world[12], 5.0f);
}

// Zero vertices, or two in a triangle strip, make no primitive and must not reach the device. A
// request for 100 points from a buffer of 3 is cut to 3.
TEST_F(RendererTest, DrawsNeverReadPastTheBufferAndSkipEmptyDraws) {
  VertexBuffer vb(VertexBuffer::kPos, 3);
  Renderer::DrawVertices(vb, PrimitiveType::kTriangleList, 0);
  Renderer::DrawVertices(vb, PrimitiveType::kTriangleStrip, 2);
  EXPECT_TRUE(device->draws.empty());
  Renderer::DrawVertices(vb, PrimitiveType::kPointList, 100);
  ASSERT_EQ(device->draws.size(), 1u);
  EXPECT_EQ(device->draws[0].primitives, 3u);
}

TEST_F(RendererTest, SetTextureNullUnbindsOnlyThatStage) {
  const std::uint32_t pixel = 0xFF00FF00;
  TextureBuffer a(&pixel, 1, 1), b(&pixel, 1, 1);
  Renderer::SetTexture(0, &a);
  Renderer::SetTexture(1, &b);
  Renderer::SetTexture(1, nullptr);
  EXPECT_EQ(device->textures[0], a.GetTexture());
  EXPECT_EQ(device->textures[1], nullptr);
}

// A mapped coordinate is scale times position plus offset. For x that is 640 * 2 / 640 - 1 = 1;
// for y the scale is negative, so 0 maps to 1 and 480 maps to -1.
TEST_F(RendererTest, SetOrthoProjectionMapsCornersToClipSpace) {
  Renderer::SetOrthoProjection(0, 0, 640, 480, 0, 1);
  const float* p = device->states.projection;
  // (640, 0) -> (1, 1): right edge, top (y up in clip space, top = 0).
  EXPECT_FLOAT_EQ(640 * p[0] + p[12], 1.0f);
  EXPECT_FLOAT_EQ(0 * p[5] + p[13], 1.0f);
  EXPECT_FLOAT_EQ(480 * p[5] + p[13], -1.0f);
}

// ---- texture buffers ----

TEST_F(RendererTest, TextureCopiesRowsByPitchAndLeavesPaddingAlone) {
  // Three pixels make a row of 12 bytes, while the texture's pitch may be longer. Copying all the
  // pixels in one block would then put the second row in the wrong place and overwrite the
  // padding.
  const std::uint32_t pixels[] = {0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00, 0x01020304, 0x05060708};
  TextureBuffer tb(pixels, 3, 2);
  FakeTexture* t = device->lastTexture;
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->locks, 1);
  EXPECT_EQ(t->unlocks, 1);
  for (int y = 0; y < 2; ++y) {
    const std::uint8_t* row = t->Bytes().data() + y * t->Pitch();
    EXPECT_EQ(std::memcmp(row, pixels + y * 3, 12), 0) << "row " << y;
    for (int i = 12; i < t->Pitch(); ++i) EXPECT_EQ(row[i], FakeTexture::kPadFill) << "row " << y;
  }
}

TEST_F(RendererTest, OnePixelTextureHoldsTheWord) {
  const std::uint32_t pixel = 0x80FF4020;
  TextureBuffer tb(&pixel, 1, 1);
  std::uint32_t got;
  // Copies the four bytes back into a word, so the check holds whatever the byte order of the
  // machine.
  std::memcpy(&got, device->lastTexture->Bytes().data(), 4);
  EXPECT_EQ(got, pixel);
  EXPECT_EQ(tb.GetWidth(), 1);
}

TEST_F(RendererTest, FailedTextureStaysEmptyAndBindsNothing) {
  device->failTextures = true;
  const std::uint32_t pixel = 0;
  TextureBuffer tb(&pixel, 1, 1);
  EXPECT_EQ(tb.GetTexture(), nullptr);
  // The made-up pointer stands for a texture left bound earlier and is only compared, not
  // followed. Binding an empty buffer must clear the stage, or the next draw would show the old
  // texture.
  device->textures[0] = reinterpret_cast<Platform::Texture*>(&device);  // anything non-null
  tb.Bind(0);
  EXPECT_EQ(device->textures[0], nullptr);
}

TEST_F(RendererTest, BindSetsSamplerOfItsStage) {
  const std::uint32_t pixel = 0;
  TextureBuffer tb(&pixel, 1, 1);
  Platform::SamplerState s = tb.Sampler();
  EXPECT_EQ(s.minFilter, Platform::TextureFilter::kLinear);
  EXPECT_EQ(s.magFilter, Platform::TextureFilter::kLinear);
  EXPECT_EQ(s.mipFilter, Platform::TextureFilter::kNone);
  EXPECT_EQ(s.addressU, Platform::TextureAddress::kWrap);
  // Filter and address changes are stored in the buffer and reach the device only through Bind, so
  // they must come first. Selector 5 sets both the minifying and the mip filter to linear.
  tb.SetFilter(5, 0);
  tb.SetAddressMode(3, 3);
  tb.Bind(2);
  const Platform::SamplerState& bound = device->states.sampler[2];
  EXPECT_EQ(bound.minFilter, Platform::TextureFilter::kLinear);
  EXPECT_EQ(bound.mipFilter, Platform::TextureFilter::kLinear);
  EXPECT_EQ(bound.magFilter, Platform::TextureFilter::kPoint);
  EXPECT_EQ(bound.addressV, Platform::TextureAddress::kClamp);
  EXPECT_EQ(device->textures[2], tb.GetTexture());
}

// One minifying selector sets two filters. Odd values give a linear min filter and even ones
// point; the mip filter is none for 0 and 1, point for 2 and 3, and linear for 4 and 5.
struct FilterCase {
  std::uint32_t selector;
  Platform::TextureFilter min, mip;
};
// Takes the fake device from RendererTest and the parameter from WithParamInterface, since
// TestWithParam would bring in a second Test base.
class MinFilterTable : public RendererTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(MinFilterTable, Selects) {
  const std::uint32_t pixel = 0;
  TextureBuffer tb(&pixel, 1, 1);
  tb.SetFilter(GetParam().selector, 1);
  EXPECT_EQ(tb.Sampler().minFilter, GetParam().min);
  EXPECT_EQ(tb.Sampler().mipFilter, GetParam().mip);
}

using F = Platform::TextureFilter;
INSTANTIATE_TEST_SUITE_P(Selectors, MinFilterTable,
                         ::testing::Values(FilterCase{0, F::kPoint, F::kNone}, FilterCase{1, F::kLinear, F::kNone},
                                           FilterCase{2, F::kPoint, F::kPoint}, FilterCase{3, F::kLinear, F::kPoint},
                                           FilterCase{4, F::kPoint, F::kLinear},
                                           FilterCase{5, F::kLinear, F::kLinear}),
                         [](const auto& info) { return "Min" + std::to_string(info.param.selector); });

// Runs without the renderer fixture, so the arguments must be checked even when no device has been
// set up for this test. Selector 6 is the first past the minifying table.
TEST(TextureBufferDeath, UnsupportedFiltersStopTheProgram) {
  const std::uint32_t pixel = 0;
  TextureBuffer tb(&pixel, 1, 1);
  EXPECT_DEATH(tb.SetFilter(6, 0), TestSupport::Literal("TextureBuffer::SetFilter unsupported minFilter."));
  EXPECT_DEATH(tb.SetFilter(0, 2), TestSupport::Literal("TextureBuffer::SetFilter unsupported magFilter."));
}

}  // namespace
