// The drawing device over SDL_Renderer. Made and used on the game thread only; the
// window belongs to the first thread, which changes it under the same frame lock.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "platform/render/geometry_builder.h"
#include "platform/render/sdl_graphics_device.h"
#include "platform/window/render_driver_setup.h"
#include "platform/window/window.h"
#include "platform/window/window_manager.h"
#include "platform/window/window_sdl.h"
#include "runtime/base/assert.h"
#include "runtime/base/letterbox.h"

namespace Platform {
namespace {

struct RendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using SdlTexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;

// SDL's index of the named driver; -2 (no driver) when it has none of that name.
int DriverIndex(const char* name) {
  const int count = SDL_GetNumRenderDrivers();
  for (int i = 0; i < count; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
  }
  return -2;
}

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b, bool textured) {
  return a.position.x == b.position.x && a.position.y == b.position.y &&
         (!textured || (a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y)) &&
         a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a;
}

// The software renderer copies a rectangle to whole pixels by truncating its left
// edge and, separately, its width: two tiles sharing an edge a hair below a pixel
// boundary (131.99998) leave a column of background between them. Each axis-aligned
// pair of triangles gets edges that truncate to the pixel the true edge is within
// 1/256 px of, so neighbours meet; placements that are plainly fractional keep the
// pixel they had.
void SnapRectangleEdges(SDL_Vertex* v, int count) {
  constexpr float kNearPixel = 1.0f / 256.0f;
  for (int i = 0; i + 5 < count; i += 6) {
    float x0 = v[i].position.x, x1 = x0, y0 = v[i].position.y, y1 = y0;
    for (int j = 1; j < 6; ++j) {
      x0 = std::min(x0, v[i + j].position.x), x1 = std::max(x1, v[i + j].position.x);
      y0 = std::min(y0, v[i + j].position.y), y1 = std::max(y1, v[i + j].position.y);
    }
    bool rectangle = x0 < x1 && y0 < y1;
    for (int j = 0; j < 6 && rectangle; ++j) {
      const SDL_FPoint& p = v[i + j].position;
      rectangle = (p.x == x0 || p.x == x1) && (p.y == y0 || p.y == y1);
    }
    if (!rectangle) continue;
    for (int j = 0; j < 6; ++j) {
      SDL_FPoint& p = v[i + j].position;
      p.x = std::floor(p.x + kNearPixel);
      p.y = std::floor(p.y + kNearPixel);
    }
  }
}

bool SameColour(const SDL_Color& a, const SDL_Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// SDL's software renderer reads a triangle list pairwise: a triangle that makes an
// axis-aligned, evenly coloured rectangle with the one held before it is drawn as an
// exact copy and nothing stays held; otherwise the held one is drawn alone and this
// one is held. True when one is still held at the end, where a draw joined after it
// would be read against it and could change how both are drawn.
bool HoldsTriangleAtEnd(const SDL_Vertex* v, int count, bool textured) {
  int held[3] = {-1, -1, -1};
  for (int i = 0; i + 2 < count; i += 3) {
    int k[3];
    for (int j = 0; j < 3; ++j) {
      k[j] = i + j;
      if (held[0] == -1) continue;
      for (int h : held) {
        if (SameVertex(v[h], v[i + j], textured)) {
          k[j] = h;
          break;
        }
      }
    }
    if (held[0] == -1) {
      std::copy(k, k + 3, held);
      continue;
    }
    int shared = 0;
    for (int h : held)
      if (h == k[0] || h == k[1] || h == k[2]) ++shared;
    bool quad = shared == 2;
    if (quad) {
      auto x = [&](int n) { return v[n].position.x; };
      auto y = [&](int n) { return v[n].position.y; };
      int a, b;
      if (x(k[0]) <= x(k[1]) && y(k[0]) <= y(k[1]))
        a = x(k[0]) <= x(k[2]) && y(k[0]) <= y(k[2]) ? k[0] : k[2];
      else
        a = x(k[1]) <= x(k[2]) && y(k[1]) <= y(k[2]) ? k[1] : k[2];
      if (x(k[0]) >= x(k[1]) && y(k[0]) >= y(k[1]))
        b = x(k[0]) >= x(k[2]) && y(k[0]) >= y(k[2]) ? k[0] : k[2];
      else
        b = x(k[1]) >= x(k[2]) && y(k[1]) >= y(k[2]) ? k[1] : k[2];
      const int c = k[0] != a && k[0] != b ? k[0] : (k[1] != a && k[1] != b ? k[1] : k[2]);
      const int c2 = held[0] != a && held[0] != b ? held[0] : (held[1] != a && held[1] != b ? held[1] : held[2]);
      auto corner = [&](int n) { return (x(a) == x(n) && y(b) == y(n)) || (y(a) == y(n) && x(b) == x(n)); };
      quad = corner(c) && corner(c2) && SameColour(v[a].color, v[b].color) && SameColour(v[a].color, v[c].color) &&
             SameColour(v[a].color, v[c2].color);
      if (quad && textured)
        for (int n : {a, b, c, c2})
          if (!(v[n].tex_coord.x >= 0.0f && v[n].tex_coord.x <= 1.0f)) quad = false;
    }
    if (quad)
      held[0] = -1;
    else
      std::copy(k, k + 3, held);
  }
  return held[0] != -1;
}

class SdlGraphicsDevice;

// Keeps its pixels, so a lock needs no round trip and a lost device can upload again.
// A streaming one keeps none: a lock writes straight into the device's texture.
class SdlTexture final : public Texture {
 public:
  SdlTexture(SdlGraphicsDevice* device, int width, int height, bool streaming)
      : m_device(device), m_width(width), m_height(height), m_streaming(streaming),
        m_pixels(streaming ? 0 : std::size_t(width) * height, 0) {}
  ~SdlTexture() override;

  int Width() const override { return m_width; }
  int Height() const override { return m_height; }
  void* Lock(int& pitch) override {
    Touch();
    if (!m_streaming) {
      pitch = m_width * 4;
      return m_pixels.data();
    }
    void* pixels = nullptr;
    m_locked = m_texture && SDL_LockTexture(m_texture.get(), nullptr, &pixels, &pitch) == 0;
    return m_locked ? pixels : nullptr;
  }
  void Unlock() override {
    Touch();
    if (!m_streaming) {
      Upload();
    } else if (m_locked) {
      SDL_UnlockTexture(m_texture.get());
      m_locked = false;
    }
  }

  void UpdateRect(int x, int y, int width, int height, const std::uint32_t* pixels, int pitchWords) override {
    if (m_streaming) {
      Texture::UpdateRect(x, y, width, height, pixels, pitchWords);
      return;
    }
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > m_width || y + height > m_height) return;
    Touch();
    for (int row = 0; row < height; ++row)
      std::memcpy(&m_pixels[std::size_t(y + row) * m_width + x], pixels + std::ptrdiff_t(row) * pitchWords,
                  std::size_t(width) * 4);
    // Only the rectangle goes to the device.
    if (m_texture) {
      const SDL_Rect rect{x, y, width, height};
      SDL_UpdateTexture(m_texture.get(), &rect, &m_pixels[std::size_t(y) * m_width + x], m_width * 4);
    }
  }

  bool Create(SDL_Renderer* renderer) {
    Touch();
    const int access = m_streaming ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    m_texture.reset(SDL_CreateTexture(renderer, kPixelFormat, access, m_width, m_height));
    if (!m_texture) return false;
    if (m_streaming) {
      // Black until the first picture, not whatever the memory held.
      int pitch = 0;
      if (auto* pixels = static_cast<std::uint8_t*>(Lock(pitch))) {
        for (int row = 0; row < m_height; ++row) {
          std::memset(pixels + std::ptrdiff_t(row) * pitch, 0, std::size_t(m_width) * 4);
        }
        Unlock();
      }
    }
    Upload();
    return true;
  }
  void Upload() {
    Touch();
    if (m_texture && !m_streaming) SDL_UpdateTexture(m_texture.get(), nullptr, m_pixels.data(), m_width * 4);
  }
  void Detach() {
    Touch();
    if (m_locked) Unlock();
    m_texture.reset();
    m_device = nullptr;
  }
  SDL_Texture* Handle() const { return m_texture.get(); }

 private:
  // A batch waiting on this texture goes out before its pixels change or it goes.
  void Touch();

  SdlGraphicsDevice* m_device;
  int m_width, m_height;
  bool m_streaming;
  bool m_locked = false;
  std::vector<std::uint32_t> m_pixels;
  SdlTexturePtr m_texture;
};

class SdlGraphicsDevice final : public GraphicsDevice {
 public:
  SdlGraphicsDevice(int width, int height, bool headless) : m_width(width), m_height(height), m_headless(headless) {
    for (auto& t : m_textures) t = nullptr;
  }

  ~SdlGraphicsDevice() override {
    std::lock_guard<std::recursive_mutex> frame(FrameMutex());
    if (m_listener != 0) RemoveEventListener(m_listener);
    m_batchSize = 0;
    for (SdlTexture* t : m_live) t->Detach();
    m_target.reset();
    m_renderer.reset();
    m_surface.reset();
  }

  bool Open(std::string& error) {
    std::lock_guard<std::recursive_mutex> frame(FrameMutex());
    if (m_headless) {
      m_surface.reset(SDL_CreateRGBSurfaceWithFormat(0, m_width, m_height, 32, kPixelFormat));
      if (!m_surface) return Fail(error);
      m_renderer.reset(SDL_CreateSoftwareRenderer(m_surface.get()));
    } else {
      SDL_Window* window = MainSdlWindow();
      if (window == nullptr) {
        error = "no window";
        return false;
      }
      // Always by name: SDL's own pick could land on opengles2.
      if (ChosenRenderDriver() == RenderDriver::kOpenGL) {
        m_renderer.reset(SDL_CreateRenderer(window, DriverIndex(RenderDriverName(RenderDriver::kOpenGL)),
                                            SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
        if (!m_renderer)
          DebugPrintf("Renderer: OpenGL does not start (%s); drawing with the software renderer\n", SDL_GetError());
      }
      if (!m_renderer) {
        // Straight into the window's pixels, never through a GL texture of SDL's own.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        m_renderer.reset(SDL_CreateRenderer(window, DriverIndex(RenderDriverName(RenderDriver::kSoftware)),
                                            SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
      }
    }
    if (!m_renderer) return Fail(error);
    SDL_RendererInfo info;
    m_software = SDL_GetRendererInfo(m_renderer.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    if (!MakeTarget()) return Fail(error);
    if (!m_headless) {
      m_listener = AddEventListener([this](const SDL_Event& e) {
        if (e.type == SDL_RENDER_TARGETS_RESET) m_lost = true;
        if (e.type == SDL_RENDER_DEVICE_RESET) m_lost = m_deviceReset = true;
        if (e.type == SDL_WINDOWEVENT) NoteWindowEvent(e.window.event);
      });
    }
    return true;
  }

  std::recursive_mutex& FrameMutex() override { return Platform::FrameMutex(); }

  bool IsLost() override { return m_lost; }

  bool Reset(bool windowed) override {
    std::lock_guard<std::recursive_mutex> frame(FrameMutex());
    Flush();
    m_lost = false;
    if (m_deviceReset.exchange(false)) {
      for (SdlTexture* t : m_live) t->Create(m_renderer.get());
    }
    const bool ok = MakeTarget();
    if (!m_headless) RequestWindowMode(windowed);
    return ok;
  }

  void SetLogicalSize(int width, int height) override {
    if (width <= 0 || height <= 0 || (width == m_width && height == m_height)) return;
    std::lock_guard<std::recursive_mutex> frame(FrameMutex());
    Flush();
    m_width = width;
    m_height = height;
    MakeTarget();
  }

  void BeginScene() override {
    Flush();
    SDL_SetRenderTarget(m_renderer.get(), m_target.get());
  }
  void EndScene() override {}

  void Present() override {
    Flush();
    m_counters.lastFrameGeometryCalls = m_frameCalls;
    m_frameCalls = 0;
    SDL_Renderer* r = m_renderer.get();
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    if (m_shownChanged.exchange(false)) {
      const std::uint64_t shown = m_shownSize.load();
      m_shownWidth = static_cast<int>(shown >> 32);
      m_shownHeight = static_cast<int>(shown & 0xFFFFFFFFu);
    }
    // GL shows the bottom of an output taller than the window, a window surface its top.
    const LetterboxRect box = ComputeShownLetterbox(ow, oh, m_shownWidth, m_shownHeight, m_width, m_height, !m_software);
    const SDL_FRect dst{box.x, box.y, box.width, box.height};
    SDL_RenderCopyF(r, m_target.get(), nullptr, &dst);
    SDL_RenderPresent(r);
    SDL_SetRenderTarget(r, m_target.get());
  }

  void Clear(std::uint32_t argb) override {
    Flush();
    SDL_Renderer* r = m_renderer.get();
    SDL_SetRenderTarget(r, m_target.get());
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, (argb >> 24) & 0xFF);
    SDL_RenderClear(r);
  }

  RenderStates& States() override { return m_states; }

  void SetTexture(int stage, Texture* texture) override {
    if (stage >= 0 && stage < kTextureStages) m_textures[stage] = static_cast<SdlTexture*>(texture);
  }
  Texture* GetTexture(int stage) const override {
    return stage >= 0 && stage < kTextureStages ? m_textures[stage] : nullptr;
  }

  std::unique_ptr<Texture> CreateTexture(int width, int height) override { return Make(width, height, false); }
  std::unique_ptr<Texture> CreateStreamingTexture(int width, int height) override {
    return Make(width, height, true);
  }

  std::unique_ptr<Texture> Make(int width, int height, bool streaming) {
    if (width <= 0 || height <= 0) return nullptr;
    std::lock_guard<std::recursive_mutex> frame(FrameMutex());
    auto texture = std::make_unique<SdlTexture>(this, width, height, streaming);
    if (!texture->Create(m_renderer.get())) return nullptr;
    m_live.insert(texture.get());
    return texture;
  }

  void Forget(SdlTexture* texture) {
    std::lock_guard<std::recursive_mutex> frame(FrameMutex());
    TextureChanging(texture);
    m_live.erase(texture);
    for (auto& t : m_textures)
      if (t == texture) t = nullptr;
  }

  void DrawPrimitiveUP(PrimitiveType type, VertexFormat format, const void* vertices,
                       std::uint32_t primitiveCount) override {
    // Nothing reaches the screen with every colour channel masked.
    if ((m_states.colorWriteMask & 0x7) == 0) return;
    SdlTexture* texture = m_textures[0];
    SDL_Texture* handle = texture != nullptr ? texture->Handle() : nullptr;
    BuildGeometry(m_states, handle != nullptr, type, format, vertices, primitiveCount, m_width, m_height, m_built);
    if (m_built.triangles.empty()) return;
    // A finished fade still draws its transparent quad every frame.
    if (LeavesPixelsUnchanged(m_states, m_built)) {
      ++m_counters.skipped;
      return;
    }
    ++m_counters.drawn;

    const SDL_BlendMode blend = BlendMode();
    SDL_Texture* used = m_built.useTexture ? handle : nullptr;
    const SamplerState& sampler = m_states.sampler[0];
    const bool linear = sampler.magFilter == TextureFilter::kLinear || sampler.minFilter == TextureFilter::kLinear;
    const BatchKey key{used, used != nullptr ? texture : nullptr, blend,
                       used != nullptr && linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest};
    if (m_batchSize != 0 && !(key == m_key)) Flush();
    m_key = key;

    if (!m_software) {
      // Nothing to read pairwise: the vertices go straight into the batch.
      if (!m_batching) Flush();
      Convert(m_built.triangles, GrowBatch(m_built.triangles.size()));
      if (!m_batching) Flush();
      return;
    }
    m_sdlVertices.resize(m_built.triangles.size());
    Convert(m_built.triangles, m_sdlVertices.data());
    if (used != nullptr && !m_built.pieces.empty()) {
      // The software renderer draws a textured rectangle exactly only when its two
      // triangles come as a pair: each split piece goes in as if it were alone, and
      // a lone triangle's piece does not shift where the next rectangle starts.
      int at = 0;
      for (std::uint32_t n : m_built.pieces) {
        SnapRectangleEdges(&m_sdlVertices[at], static_cast<int>(n));
        Append(&m_sdlVertices[at], static_cast<int>(n));
        at += static_cast<int>(n);
      }
    } else {
      SnapRectangleEdges(m_sdlVertices.data(), static_cast<int>(m_sdlVertices.size()));
      Append(m_sdlVertices.data(), static_cast<int>(m_sdlVertices.size()));
    }
    if (!m_batching) Flush();
  }

  void SetBatching(bool on) override {
    Flush();
    m_batching = on;
  }
  bool IsBatching() const override { return m_batching; }

  void Flush() override {
    if (m_batchSize == 0) return;
    SDL_Renderer* r = m_renderer.get();
    if (m_key.texture != nullptr) {
      SDL_SetTextureBlendMode(m_key.texture, m_key.blend);
      SDL_SetTextureScaleMode(m_key.texture, m_key.scale);
    } else {
      SDL_SetRenderDrawBlendMode(r, m_key.blend);
    }
    SDL_RenderGeometry(r, m_key.texture, m_batch.data(), static_cast<int>(m_batchSize), nullptr, 0);
    ++m_counters.geometryCalls;
    ++m_frameCalls;
    m_batchSize = 0;
    m_batchHoldsTriangle = false;
  }

  void TextureChanging(const SdlTexture* texture) {
    if (m_batchSize != 0 && m_key.owner == texture) Flush();
  }

  DrawCounters Counters() const override { return m_counters; }

  bool ReadPixels(std::uint32_t* out, int width, int height) override {
    Flush();
    if (width != m_width || height != m_height) return false;
    SDL_Renderer* r = m_renderer.get();
    SDL_SetRenderTarget(r, m_target.get());
    return SDL_RenderReadPixels(r, nullptr, kPixelFormat, out, width * 4) == 0;
  }

 private:
  struct BatchKey {
    SDL_Texture* texture;
    const SdlTexture* owner;
    SDL_BlendMode blend;
    SDL_ScaleMode scale;
    bool operator==(const BatchKey&) const = default;
  };

  // One split piece, or a whole draw, into the pending batch; on the software
  // renderer only after a unit that left no triangle waiting for its pair.
  void Append(const SDL_Vertex* vertices, int count) {
    if (!m_batching || (m_software && m_batchHoldsTriangle)) Flush();
    std::copy(vertices, vertices + count, GrowBatch(static_cast<std::size_t>(count)));
    if (m_software) m_batchHoldsTriangle = HoldsTriangleAtEnd(vertices, count, m_key.texture != nullptr);
  }

  // Room for count more vertices at the batch's end. The buffer never shrinks, so
  // filling it again each frame does not clear it first.
  SDL_Vertex* GrowBatch(std::size_t count) {
    const std::size_t at = m_batchSize;
    if (m_batch.size() < at + count) m_batch.resize(std::max(at + count, 2 * m_batch.size()));
    m_batchSize = at + count;
    return m_batch.data() + at;
  }

  static void Convert(const std::vector<ScreenVertex>& in, SDL_Vertex* out) {
    // A draw's vertices mostly share one colour: its bytes are worked out once.
    SDL_Color colour{};
    float last[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool haveColour = false;
    for (const ScreenVertex& v : in) {
      out->position = {v.x, v.y};
      if (!haveColour || v.r != last[0] || v.g != last[1] || v.b != last[2] || v.a != last[3]) {
        colour = {ToByte(v.r), ToByte(v.g), ToByte(v.b), ToByte(v.a)};
        last[0] = v.r, last[1] = v.g, last[2] = v.b, last[3] = v.a;
        haveColour = true;
      }
      out->color = colour;
      out->tex_coord = {v.u, v.v};
      ++out;
    }
  }

  static Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

  static bool Fail(std::string& error) {
    error = SDL_GetError();
    return false;
  }

  // First thread: the size the window really has, read whenever it may have changed.
  void NoteWindowEvent(Uint8 event) {
    switch (event) {
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_RESTORED: break;
      default: return;
    }
    int w = 0, h = 0;
    if (!ShownWindowSize(MainSdlWindow(), w, h)) return;
    m_shownSize = (static_cast<std::uint64_t>(w) << 32) | static_cast<std::uint32_t>(h);
    m_shownChanged = true;
  }

  bool MakeTarget() {
    Flush();
    m_target.reset(SDL_CreateTexture(m_renderer.get(), kPixelFormat, SDL_TEXTUREACCESS_TARGET, m_width, m_height));
    if (!m_target) return false;
    SDL_SetTextureBlendMode(m_target.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(m_target.get(), SDL_ScaleModeLinear);
    SDL_SetRenderTarget(m_renderer.get(), m_target.get());
    return true;
  }

  static SDL_BlendFactor Factor(BlendFactor f) {
    switch (f) {
      case BlendFactor::kZero: return SDL_BLENDFACTOR_ZERO;
      case BlendFactor::kOne: return SDL_BLENDFACTOR_ONE;
      case BlendFactor::kSrcColor: return SDL_BLENDFACTOR_SRC_COLOR;
      case BlendFactor::kInvSrcColor: return SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR;
      case BlendFactor::kSrcAlpha: return SDL_BLENDFACTOR_SRC_ALPHA;
      case BlendFactor::kInvSrcAlpha: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
      case BlendFactor::kDestAlpha: return SDL_BLENDFACTOR_DST_ALPHA;
      case BlendFactor::kInvDestAlpha: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
      case BlendFactor::kDestColor: return SDL_BLENDFACTOR_DST_COLOR;
      case BlendFactor::kInvDestColor: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    }
    return SDL_BLENDFACTOR_ONE;
  }

  SDL_BlendMode BlendMode() const {
    if (!m_states.alphaBlend) return SDL_BLENDMODE_NONE;
    const BlendFactor s = m_states.srcBlend, d = m_states.destBlend;
    // The modes every SDL renderer has, the software one included.
    if (s == BlendFactor::kSrcAlpha && d == BlendFactor::kInvSrcAlpha) return SDL_BLENDMODE_BLEND;
    if (s == BlendFactor::kSrcAlpha && d == BlendFactor::kOne) return SDL_BLENDMODE_ADD;
    if (s == BlendFactor::kOne && d == BlendFactor::kZero) return SDL_BLENDMODE_NONE;
    if ((s == BlendFactor::kZero && d == BlendFactor::kSrcColor) ||
        (s == BlendFactor::kDestColor && d == BlendFactor::kZero))
      return SDL_BLENDMODE_MOD;
    return SDL_ComposeCustomBlendMode(Factor(s), Factor(d), SDL_BLENDOPERATION_ADD, Factor(s), Factor(d),
                                      SDL_BLENDOPERATION_ADD);
  }

  int m_width, m_height;
  bool m_headless;
  bool m_software = false;
  SurfacePtr m_surface;
  RendererPtr m_renderer;
  SdlTexturePtr m_target;
  RenderStates m_states;
  SdlTexture* m_textures[kTextureStages];
  std::set<SdlTexture*> m_live;
  std::atomic<bool> m_lost{false};
  std::atomic<bool> m_deviceReset{false};
  int m_listener = 0;
  std::atomic<std::uint64_t> m_shownSize{0};
  std::atomic<bool> m_shownChanged{false};
  int m_shownWidth = 0, m_shownHeight = 0;  // 0: the output is all shown
  BuiltGeometry m_built;
  std::vector<SDL_Vertex> m_sdlVertices;
  std::vector<SDL_Vertex> m_batch;  // the first m_batchSize vertices are pending
  std::size_t m_batchSize = 0;
  BatchKey m_key{};
  bool m_batching = true;
  bool m_batchHoldsTriangle = false;
  std::uint64_t m_frameCalls = 0;
  DrawCounters m_counters;
};

void SdlTexture::Touch() {
  if (m_device != nullptr) m_device->TextureChanging(this);
}

SdlTexture::~SdlTexture() {
  if (m_locked) Unlock();
  if (m_device != nullptr) m_device->Forget(this);
}

std::unique_ptr<GraphicsDevice> Open(int width, int height, bool headless, std::string& error) {
  auto device = std::make_unique<SdlGraphicsDevice>(width, height, headless);
  if (!device->Open(error)) return nullptr;
  return device;
}

}  // namespace

std::unique_ptr<GraphicsDevice> CreateWindowGraphicsDevice(int logicalWidth, int logicalHeight, std::string& error) {
  return Open(logicalWidth, logicalHeight, false, error);
}

std::unique_ptr<GraphicsDevice> CreateHeadlessGraphicsDevice(int logicalWidth, int logicalHeight,
                                                             std::string& error) {
  return Open(logicalWidth, logicalHeight, true, error);
}

}  // namespace Platform
