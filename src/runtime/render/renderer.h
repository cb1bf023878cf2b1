// The program's one door to the drawing device: device start and reset across focus
// and display-mode changes, the frame's begin, end, present and clear, the
// orthographic logical screen, and drawing vertex buffers.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "runtime/base/color.h"
#include "runtime/base/vec2.h"
#include "runtime/render/graphics_device.h"

class TextureBuffer;
class VertexBuffer;

// Thrown by Renderer::Init when no device can be made; the only exception we throw.
struct renderer_error {};

namespace Renderer {

using PrimitiveType = Platform::PrimitiveType;

// Where the device and the desktop size come from (the platform bundle's).
using DeviceFactory = std::unique_ptr<Platform::GraphicsDevice> (*)(int width, int height, std::string& error);
using DesktopSizeQuery = bool (*)(int& width, int& height);
void SetPlatform(DeviceFactory factory, DesktopSizeQuery desktop);
// Called before every device reset (the video texture's owner installs it).
using DisplayModeChangeHook = void (*)();
void SetDisplayModeChangeHook(DisplayModeChangeHook hook);

void Init();  // throws renderer_error
void Shutdown();
void CheckDevice();
void BeginFrame();
void EndFrame();
void PresentAndClear();
Platform::GraphicsDevice* GetDevice();
// The device while frames are drawn: null before Init, while it resets and while
// the game is inactive.
Platform::GraphicsDevice* GetReadyDevice();

// Holds the frame lock from the device check to the present.
class FrameScope {
 public:
  FrameScope();
  ~FrameScope();
  FrameScope(const FrameScope&) = delete;
  FrameScope& operator=(const FrameScope&) = delete;

 private:
  std::recursive_mutex* m_mutex;
};

void SetClearColor(const Color& color, float depth);
Color GetClearColor();

void SetOrthoProjection(float left, float top, float right, float bottom, float zNear, float zFar);
void SetWorldTransform(const Mtx43& world);
void LoadMatrixStub(const Mtx43& world);
void SetTexture(int stage, const TextureBuffer* texture);
void DrawVertexBuffer(const VertexBuffer& buffer, PrimitiveType type);
void DrawVertices(const VertexBuffer& buffer, PrimitiveType type, std::uint32_t vertexCount);

// Primitives a draw of vertexCount vertices makes (0 when too few for one); a type
// the device does not know is fatal.
std::uint32_t PrimitiveCount(PrimitiveType type, std::uint32_t vertexCount);

// Row-major right-handed orthographic matrices, row vectors on the left.
void OrthoRH(float width, float height, float zNear, float zFar, float (&out)[16]);
void OrthoOffCenterRH(float left, float right, float bottom, float top, float zNear, float zFar, float (&out)[16]);

}  // namespace Renderer

int GetLogicalScreenWidth();
int GetLogicalScreenHeight();
void SetScreenSize(int width, int height);
inline int TextureSizeIdentity(int n) { return n; }

namespace RenderState {
void SetCulling(bool enable);
void SetColorWrite(bool rgb, bool alpha);
void SetAlphaFunc(Platform::CompareFunc comparison, float reference);
void SetAlphaBlend(bool enable, Platform::BlendFactor source, Platform::BlendFactor destination);
void SetDepth(bool enable, Platform::CompareFunc function, bool write);
// The fixed-function lighting switch and material the effects use for constant colours.
void SetLighting(bool enable);
void SetMaterial(const Platform::Material& material);
void SetStageColor(int stage, Platform::TextureOp op, Platform::TextureArg arg1, Platform::TextureArg arg2);
void SetStageAlpha(int stage, Platform::TextureOp op, Platform::TextureArg arg1, Platform::TextureArg arg2);
}  // namespace RenderState
