// A drawing device that counts the draws a frame asks for and rasterises nothing, so
// a measurement sees the game thread's own work and not the renderer's, and a
// replay that only wants the world runs several times faster.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "runtime/render/graphics_device.h"

namespace ReplayTools {

class RecordingTexture final : public Platform::Texture {
 public:
  RecordingTexture(int width, int height)
      : m_width(width), m_height(height), m_bytes(std::size_t(width) * std::size_t(height) * 4) {}
  int Width() const override { return m_width; }
  int Height() const override { return m_height; }
  void* Lock(int& pitch) override {
    pitch = m_width * 4;
    return m_bytes.data();
  }
  void Unlock() override {}

 private:
  int m_width, m_height;
  std::vector<std::uint8_t> m_bytes;
};

class RecordingDevice final : public Platform::GraphicsDevice {
 public:
  std::recursive_mutex& FrameMutex() override { return m_mutex; }
  bool IsLost() override { return false; }
  bool Reset(bool) override { return true; }
  void SetLogicalSize(int, int) override {}
  void BeginScene() override { m_sceneDraws = 0; }
  void EndScene() override {}
  void Present() override { m_draws += m_sceneDraws; }
  void Clear(std::uint32_t) override {}
  Platform::RenderStates& States() override { return m_states; }
  void SetTexture(int stage, Platform::Texture* texture) override { m_textures[stage] = texture; }
  Platform::Texture* GetTexture(int stage) const override { return m_textures[stage]; }
  std::unique_ptr<Platform::Texture> CreateTexture(int width, int height) override {
    return std::make_unique<RecordingTexture>(width, height);
  }
  void DrawPrimitiveUP(Platform::PrimitiveType, Platform::VertexFormat, const void*, std::uint32_t) override {
    ++m_sceneDraws;
  }
  bool ReadPixels(std::uint32_t*, int, int) override { return false; }

  // The draws of every presented frame.
  std::uint64_t Draws() const { return m_draws; }

 private:
  std::recursive_mutex m_mutex;
  Platform::RenderStates m_states;
  Platform::Texture* m_textures[Platform::kTextureStages] = {};
  std::uint64_t m_sceneDraws = 0;
  std::uint64_t m_draws = 0;
};

}  // namespace ReplayTools
