// A device that records what it is asked to do; textures lock with a padded pitch.
#pragma once

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "desktop_sizes.h"
#include "runtime/render/graphics_device.h"

namespace TestSupport {

// A texture held in plain memory whose rows are longer than their pixels, so that tests can see
// whether a writer respects the pitch. The lock counters show how often it was filled.
class FakeTexture final : public Platform::Texture {
 public:
  static constexpr int kPadBytes = 12;
  static constexpr std::uint8_t kPadFill = 0xCD;

  // Pitch() reads m_width while m_bytes is being built, which works because m_width is declared,
  // and so initialised, before m_bytes.
  FakeTexture(int w, int h) : m_width(w), m_height(h), m_bytes(std::size_t(Pitch()) * h, kPadFill) {}
  int Width() const override { return m_width; }
  int Height() const override { return m_height; }
  void* Lock(int& pitch) override {
    pitch = Pitch();
    ++locks;
    return m_bytes.data();
  }
  void Unlock() override { ++unlocks; }
  // In bytes: a 64 pixel row takes 64 x 4 + 12 = 268.
  int Pitch() const { return m_width * 4 + kPadBytes; }
  const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
  int locks = 0, unlocks = 0;

 private:
  int m_width, m_height;
  std::vector<std::uint8_t> m_bytes;
};

// A snapshot of one draw. The states are copied, so later changes do not alter it; the texture is
// a bare pointer, to be compared but not followed once its owner may have freed it.
struct DrawCall {
  Platform::PrimitiveType type;
  Platform::VertexFormat format;
  std::uint32_t primitives;
  Platform::RenderStates states;
  Platform::Texture* texture;
  // Kept for position-only draws, the only ones whose vertex layout is fixed here.
  std::vector<Platform::VertexP> positions;
};

class FakeGraphicsDevice final : public Platform::GraphicsDevice {
 public:
  std::recursive_mutex& FrameMutex() override { return m_mutex; }
  bool IsLost() override { return lost; }
  // Always succeeds and ends the lost state, so a test sets `lost` and then watches for the
  // recovery.
  bool Reset(bool windowed) override {
    resets.push_back(windowed);
    lost = false;
    return true;
  }
  void SetLogicalSize(int w, int h) override { log.push_back("SetLogicalSize " + std::to_string(w) + "x" + std::to_string(h)); }
  void BeginScene() override { log.push_back("BeginScene"); }
  void EndScene() override { log.push_back("EndScene"); }
  void Present() override { log.push_back("Present"); }
  void Clear(std::uint32_t argb) override { clears.push_back(argb); }
  Platform::RenderStates& States() override { return states; }
  // The stage is used as an index unchecked and must be below kTextureStages.
  void SetTexture(int stage, Platform::Texture* t) override { textures[stage] = t; }
  Platform::Texture* GetTexture(int stage) const override { return textures[stage]; }
  std::unique_ptr<Platform::Texture> CreateTexture(int w, int h) override {
    // lastTexture keeps its earlier value when creation is made to fail.
    if (failTextures) return nullptr;
    auto t = std::make_unique<FakeTexture>(w, h);
    // The caller owns the texture; this pointer dangles once the caller frees it.
    lastTexture = t.get();
    return t;
  }
  void DrawPrimitiveUP(Platform::PrimitiveType type, Platform::VertexFormat format, const void* vertices,
                       std::uint32_t primitives) override {
    // Only the texture of stage 0 is recorded.
    DrawCall draw{type, format, primitives, states, textures[0], {}};
    // The vertices are copied because the caller's array need not outlive the call.
    if (format == Platform::VertexFormat::kPos && vertices != nullptr) {
      draw.positions.resize(Platform::VerticesForPrimitives(type, primitives));
      std::memcpy(draw.positions.data(), vertices, draw.positions.size() * sizeof(Platform::VertexP));
    }
    draws.push_back(std::move(draw));
  }
  // There are no pixels here, so the golden-frame check cannot run on this device.
  bool ReadPixels(std::uint32_t*, int, int) override { return false; }

  bool lost = false;
  bool failTextures = false;
  std::vector<bool> resets;
  std::vector<std::string> log;
  std::vector<std::uint32_t> clears;
  std::vector<DrawCall> draws;
  Platform::RenderStates states;
  Platform::Texture* textures[Platform::kTextureStages] = {};
  FakeTexture* lastTexture = nullptr;

 private:
  std::recursive_mutex m_mutex;
};

// Renderer::SetPlatform takes plain functions: the next device made is this one.
inline FakeGraphicsDevice*& NextFakeDevice() {
  // A static inside an inline function is one variable shared by every source file that includes
  // this header. It does not own the device.
  static FakeGraphicsDevice* s_last = nullptr;
  return s_last;
}
inline std::unique_ptr<Platform::GraphicsDevice> MakeFakeDevice(int, int, std::string&) {
  auto d = std::make_unique<FakeGraphicsDevice>();
  NextFakeDevice() = d.get();
  return d;
}
// Stands for a machine without a usable device: a null result with the reason in `error`.
inline std::unique_ptr<Platform::GraphicsDevice> MakeNoDevice(int, int, std::string& error) {
  error = "D3DERR_NOTAVAILABLE";
  return nullptr;
}
}  // namespace TestSupport
