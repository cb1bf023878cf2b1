// A drawing device that keeps every draw with the states and vertices it was made with.
#pragma once

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/render/graphics_device.h"

namespace FlowTest {

// The states are stored by value, so later changes on the device leave a record as it was. The
// texture is a plain pointer to whatever stage 0 held and is not kept alive by the record.
struct RecordedDraw {
  Platform::PrimitiveType type;
  Platform::VertexFormat format;
  std::uint32_t primitives;
  Platform::RenderStates states;
  Platform::Texture* texture;
  std::vector<Platform::VertexP> positions;
};

// Reports itself as never lost and every reset as successful, so callers go straight on to
// drawing. It makes no textures and has no pixels to read back; the recorded draws are its only
// result.
class RecordingDevice final : public Platform::GraphicsDevice {
 public:
  std::recursive_mutex& FrameMutex() override { return m_mutex; }
  bool IsLost() override { return false; }
  bool Reset(bool) override { return true; }
  void SetLogicalSize(int, int) override {}
  void BeginScene() override {}
  void EndScene() override {}
  void Present() override {}
  void Clear(std::uint32_t) override {}
  Platform::RenderStates& States() override { return m_states; }
  // The stage indexes the array unchecked, so it must lie between 0 and kTextureStages - 1.
  void SetTexture(int stage, Platform::Texture* texture) override { m_textures[stage] = texture; }
  Platform::Texture* GetTexture(int stage) const override { return m_textures[stage]; }
  std::unique_ptr<Platform::Texture> CreateTexture(int, int) override { return nullptr; }
  void DrawPrimitiveUP(Platform::PrimitiveType type, Platform::VertexFormat format, const void* vertices,
                       std::uint32_t primitives) override {
    RecordedDraw draw{type, format, primitives, m_states, m_textures[0], {}};
    // Positions are copied only for the position-only format, whose vertices match VertexP; other
    // formats leave the list empty. A triangle list of 2 primitives gives 6 vertices.
    if (format == Platform::VertexFormat::kPos) {
      const std::uint32_t count = Platform::VerticesForPrimitives(type, primitives);
      draw.positions.resize(count);
      std::memcpy(draw.positions.data(), vertices, count * sizeof(Platform::VertexP));
    }
    draws.push_back(draw);
  }
  bool ReadPixels(std::uint32_t*, int, int) override { return false; }

  std::vector<RecordedDraw> draws;

 private:
  std::recursive_mutex m_mutex;
  Platform::RenderStates m_states;
  Platform::Texture* m_textures[Platform::kTextureStages] = {};
};

// Renderer::SetPlatform takes plain functions: the device it makes next is kept here.
inline RecordingDevice*& LastRecordingDevice() {
  static RecordingDevice* s_device = nullptr;
  return s_device;
}
// The caller owns the device; the pointer kept aside is valid only while that owner keeps it
// alive.
inline std::unique_ptr<Platform::GraphicsDevice> MakeRecordingDevice(int, int, std::string&) {
  auto device = std::make_unique<RecordingDevice>();
  LastRecordingDevice() = device.get();
  return device;
}
inline bool WideDesktop(int& width, int& height) {
  width = 1920;
  height = 1080;
  return true;
}

}  // namespace FlowTest
