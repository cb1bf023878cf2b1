/*
 * Owns the single graphics device and passes frames, draws and render states on to it. SetPlatform
 * must supply the factory before Init, which builds the device or throws. CheckDevice belongs at
 * the head of a frame: it either marks the device ready while the program is active, or resets it
 * and leaves that frame undrawn. BeginFrame, the draws, EndFrame and PresentAndClear follow, and
 * do nothing while the device is not ready. The RenderState helpers write into the same device
 * states the draws use, and need only a device that exists.
 */
#include "runtime/render/renderer.h"

#include "runtime/base/app_flags.h"
#include "runtime/base/assert.h"
#include "runtime/render/frame_throttle.h"
#include "runtime/render/graphics_device.h"
#include "runtime/render/screen_size.h"
#include "runtime/render/texture_buffer.h"
#include "runtime/render/vertex_buffer.h"

namespace Renderer {
namespace {

constexpr float kInitialFar = 40.0f;

// Sole owner: the raw pointers from GetDevice and GetReadyDevice dangle after Shutdown or another
// Init.
std::unique_ptr<Platform::GraphicsDevice> s_device;
// Installed by the program (its platform bundle) or a test.
DeviceFactory s_factory = nullptr;
DesktopSizeQuery s_desktop = nullptr;
Color s_clearColor{0, 0, 0, 0};
float s_clearDepth = 0.0f;
// Usable before Init, so the size getters have an answer without a device.
int s_logicalWidth = kNarrowScreenWidth;
int s_logicalHeight = kScreenHeight;

Renderer::DisplayModeChangeHook s_displayModeChangeHook = nullptr;

// Both tests are needed: Shutdown destroys the device without lowering the flag.
bool Ready() { return s_device && g_deviceReady.load(std::memory_order_relaxed) != 0; }

void ResetDevice() {
  // Lowered first, so drawing calls made from the hook or during the reset are turned away.
  g_deviceReady = 0;
  // Read once, so the recorded mode and the one given to Reset agree. A request arriving later
  // differs from the recorded mode and is picked up by the next CheckDevice.
  const std::uint8_t mode = g_requestedDisplayMode.load(std::memory_order_relaxed);
  g_currentDisplayMode = mode;
  // The video gives up its texture and pauses; it comes back at the next draw.
  if (s_displayModeChangeHook != nullptr) s_displayModeChangeHook();
  // The result is not needed here: a device that still reports itself lost is reset again at the
  // next check.
  s_device->Reset(mode == kDisplayModeWindowed);
}

}  // namespace

void SetPlatform(DeviceFactory factory, DesktopSizeQuery desktop) {
  s_factory = factory;
  s_desktop = desktop;
}

void SetDisplayModeChangeHook(DisplayModeChangeHook hook) { s_displayModeChangeHook = hook; }

void Init() {
  int dw = 0, dh = 0;
  // A failed query may have written one of the two, so both go back to zero.
  if (s_desktop == nullptr || !s_desktop(dw, dh)) dw = dh = 0;
  s_logicalWidth = LogicalWidthForDesktop(dw, dh);
  s_logicalHeight = kScreenHeight;
  GetFrameThrottle().Restart();

  // Equal modes keep the first CheckDevice from resetting a device that was only just made.
  g_requestedDisplayMode = kDisplayModeWindowed;
  g_currentDisplayMode = kDisplayModeWindowed;
  std::string error;
  s_device = s_factory != nullptr ? s_factory(s_logicalWidth, s_logicalHeight, error) : nullptr;
  // A missing factory and a factory that returned null both end here; only the message tells them
  // apart.
  if (!s_device) {
    DebugPrintf("Renderer: CreateDevice unsuccessful, message: %s.", error.empty() ? (s_factory == nullptr ? "no device factory" : "Unknown error") : error.c_str());
    throw renderer_error{};
  }

  Platform::RenderStates& st = s_device->States();
  st.cullNone = true;
  st.lighting = false;
  OrthoRH(static_cast<float>(s_logicalWidth), static_cast<float>(s_logicalHeight), 0.0f, kInitialFar, st.projection);
  s_clearColor = Color(0, 0, 0, 0);
  // PresentAndClear clears after showing a frame, so the first frame needs its clear here.
  s_device->Clear(s_clearColor.ToArgb());
}

void Shutdown() { s_device.reset(); }

Platform::GraphicsDevice* GetDevice() { return s_device.get(); }

Platform::GraphicsDevice* GetReadyDevice() { return Ready() ? s_device.get() : nullptr; }

// The mutex belongs to the device, so a scope must end before Shutdown. It is recursive, so scopes
// may nest on one thread. Without a device the scope does nothing.
FrameScope::FrameScope() : m_mutex(s_device ? &s_device->FrameMutex() : nullptr) {
  if (m_mutex != nullptr) m_mutex->lock();
}
FrameScope::~FrameScope() {
  if (m_mutex != nullptr) m_mutex->unlock();
}

void CheckDevice() {
  if (!s_device) return;
  const bool lost = s_device->IsLost();
  const bool same = g_currentDisplayMode.load(std::memory_order_relaxed) ==
                    g_requestedDisplayMode.load(std::memory_order_relaxed);
  if (lost || !same) {
    // Not ready until the check of the next frame.
    ResetDevice();
    return;
  }
  // An inactive program makes the device not ready, which stops drawing without a reset.
  g_deviceReady = g_appActive.load(std::memory_order_relaxed);
}

// States hold between frames, so stage 0 is set again here. Only the alpha op is rewritten; its
// arguments stay as they were last set. BeginFrame and EndFrame test readiness separately, so
// CheckDevice must not run between them.
void BeginFrame() {
  if (!Ready()) return;
  s_device->BeginScene();
  Platform::RenderStates& st = s_device->States();
  st.color[0] = {Platform::TextureOp::kModulate, Platform::TextureArg::kTexture, Platform::TextureArg::kDiffuse};
  st.alpha[0].op = Platform::TextureOp::kModulate2x;
}

void EndFrame() {
  if (!Ready()) return;
  s_device->EndScene();
}

void PresentAndClear() {
  if (!Ready()) return;
  s_device->Present();
  s_device->Clear(s_clearColor.ToArgb());
}

// Takes effect at the clear after the next present, not on the frame being drawn.
void SetClearColor(const Color& color, float depth) {
  s_clearColor = color;
  s_clearDepth = depth;  // no depth buffer: every draw is ordered by the sprite queue
}

Color GetClearColor() { return s_clearColor; }

// Row-vector layout, centred on the origin: with width 640, x = 320 maps to 1 and x = -320 to -1.
// With near 0 and far 40, z = 0 maps to 0 and z = -40 to 1. Width and height must not be zero, nor
// near equal far.
void OrthoRH(float width, float height, float zNear, float zFar, float (&out)[16]) {
  const float m[16] = {2.0f / width, 0, 0, 0, 0, 2.0f / height, 0, 0, 0, 0, 1.0f / (zNear - zFar), 0,
                       0, 0, zNear / (zNear - zFar), 1};
  for (int i = 0; i < 16; ++i) out[i] = m[i];
}

// The fourth row shifts the centre. For left 0 and right 640, x = 0 gives -1 and x = 640 gives 2 -
// 1 = 1. With bottom 480 and top 0, y = 0 gives 1 and y = 480 gives -1, so y runs downwards.
// Opposite edges must differ.
void OrthoOffCenterRH(float left, float right, float bottom, float top, float zNear, float zFar, float (&out)[16]) {
  const float m[16] = {2.0f / (right - left),
                       0,
                       0,
                       0,
                       0,
                       2.0f / (top - bottom),
                       0,
                       0,
                       0,
                       0,
                       1.0f / (zNear - zFar),
                       0,
                       (left + right) / (left - right),
                       (top + bottom) / (bottom - top),
                       zNear / (zNear - zFar),
                       1};
  for (int i = 0; i < 16; ++i) out[i] = m[i];
}

// The edges come in a different order from OrthoOffCenterRH's. A call while the device is not
// ready is dropped, and the earlier projection stays.
void SetOrthoProjection(float left, float top, float right, float bottom, float zNear, float zFar) {
  if (!Ready()) return;
  OrthoOffCenterRH(left, right, bottom, top, zNear, zFar, s_device->States().projection);
}

void SetWorldTransform(const Mtx43& world) {
  if (!Ready()) return;
  world.To44(s_device->States().world);
  LoadMatrixStub(world);
}

void LoadMatrixStub(const Mtx43&) {}

// A null texture clears the stage. The stage number goes to the device unchecked.
void SetTexture(int stage, const TextureBuffer* texture) {
  if (!Ready()) return;
  s_device->SetTexture(stage, texture != nullptr ? texture->GetTexture() : nullptr);
}

// Leftover vertices are dropped: 7 make 3 lines or 2 triangles as lists, but 5 triangles as a
// strip.
std::uint32_t PrimitiveCount(PrimitiveType type, std::uint32_t count) {
  switch (type) {
    case PrimitiveType::kPointList: return count;
    case PrimitiveType::kLineList: return count / 2;
    case PrimitiveType::kLineStrip: return count >= 1 ? count - 1 : 0;
    case PrimitiveType::kTriangleList: return count / 3;
    // Fewer than three vertices make no triangle (never a wrapped-around count).
    case PrimitiveType::kTriangleStrip:
    case PrimitiveType::kTriangleFan: return count >= 2 ? count - 2 : 0;
  }
  Assert(false, "Unsupported vertex buffer type");
  return 0;
}

// The count is clamped before it becomes primitives, so the device is never asked to read beyond
// the buffer.
void DrawVertices(const VertexBuffer& buffer, PrimitiveType type, std::uint32_t vertexCount) {
  if (vertexCount == 0 || !Ready()) return;
  // Never past the end of the buffer.
  if (vertexCount > buffer.GetVertexCount()) vertexCount = buffer.GetVertexCount();
  const std::uint32_t primitives = PrimitiveCount(type, vertexCount);
  // The cast below relies on VertexBuffer's types being numbered like Platform::VertexFormat, with
  // kPos the highest.
  if (buffer.GetVertexType() > VertexBuffer::kPos) Assert(false, "Unsupported vertex buffer type");
  if (primitives == 0) return;
  s_device->DrawPrimitiveUP(type, static_cast<Platform::VertexFormat>(buffer.GetVertexType()),
                            buffer.GetVertexArray(), primitives);
}

void DrawVertexBuffer(const VertexBuffer& buffer, PrimitiveType type) {
  DrawVertices(buffer, type, buffer.GetVertexCount());
}

int LogicalWidth() { return s_logicalWidth; }
int LogicalHeight() { return s_logicalHeight; }

// Remembered even without a device, but Init works out both sizes afresh, so a size set before it
// does not last.
void SetLogicalSize(int width, int height) {
  s_logicalWidth = width;
  s_logicalHeight = height;
  if (s_device) s_device->SetLogicalSize(width, height);
}

}  // namespace Renderer

int GetLogicalScreenWidth() { return Renderer::LogicalWidth(); }
int GetLogicalScreenHeight() { return Renderer::LogicalHeight(); }
void SetScreenSize(int width, int height) { Renderer::SetLogicalSize(width, height); }

namespace RenderState {
namespace {
// State helpers work whether or not the device is ready; they only need one.
Platform::RenderStates* States() {
  Platform::GraphicsDevice* device = Renderer::GetDevice();
  return device != nullptr ? &device->States() : nullptr;
}
// These match the bits of colorWriteMask: red 1, green 2 and blue 4 make 7, and alpha is 8.
constexpr std::uint8_t kWriteRgb = 0x7;
constexpr std::uint8_t kWriteAlpha = 0x8;
}  // namespace

// The stored flag has the opposite sense: enabling culling clears cullNone.
void SetCulling(bool enable) {
  if (auto* st = States()) st->cullNone = !enable;
}

void SetColorWrite(bool rgb, bool alpha) {
  if (auto* st = States()) st->colorWriteMask = (rgb ? kWriteRgb : 0) | (alpha ? kWriteAlpha : 0);
}

// The reference is on a 0 to 255 scale, not 0 to 1: 127.9 becomes 127 and 0.5 becomes 0. Values
// outside the range wrap, so 256 ends up as 0.
void SetAlphaFunc(Platform::CompareFunc comparison, float reference) {
  if (auto* st = States()) {
    st->alphaFunc = comparison;
    st->alphaRef = static_cast<std::uint8_t>(static_cast<int>(reference));
  }
}

// The factors are stored even when blending is turned off.
void SetAlphaBlend(bool enable, Platform::BlendFactor source, Platform::BlendFactor destination) {
  if (auto* st = States()) {
    st->alphaBlend = enable;
    st->srcBlend = source;
    st->destBlend = destination;
  }
}

void SetDepth(bool enable, Platform::CompareFunc function, bool write) {
  if (auto* st = States()) {
    st->depthEnable = enable;
    st->depthFunc = function;
    st->depthWrite = write;
  }
}

void SetLighting(bool enable) {
  if (auto* st = States()) st->lighting = enable;
}

void SetMaterial(const Platform::Material& material) {
  if (auto* st = States()) st->material = material;
}

// A stage outside 0 to 7 is ignored. What is set for stage 0 lasts only until the next BeginFrame
// that finds the device ready.
void SetStageColor(int stage, Platform::TextureOp op, Platform::TextureArg arg1, Platform::TextureArg arg2) {
  if (auto* st = States(); st != nullptr && stage >= 0 && stage < Platform::kTextureStages)
    st->color[stage] = {op, arg1, arg2};
}

// For stage 0, BeginFrame replaces the op but keeps the arguments given here.
void SetStageAlpha(int stage, Platform::TextureOp op, Platform::TextureArg arg1, Platform::TextureArg arg2) {
  if (auto* st = States(); st != nullptr && stage >= 0 && stage < Platform::kTextureStages)
    st->alpha[stage] = {op, arg1, arg2};
}

}  // namespace RenderState
