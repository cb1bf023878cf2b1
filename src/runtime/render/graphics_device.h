// The drawing device the renderer talks to: a small fixed-function pipeline with
// states that hold until changed, drawn into a logical screen that is presented
// scaled into the window with its aspect kept. No SDL types leak out of here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>

namespace Platform {

// Values follow the classic fixed-function numbering the game's code passes around.
enum class PrimitiveType : std::uint32_t {
  kPointList = 1,
  kLineList = 2,
  kLineStrip = 3,
  kTriangleList = 4,
  kTriangleStrip = 5,
  kTriangleFan = 6,
};

// The four vertex layouts (see VertexPCT and friends below).
enum class VertexFormat : std::uint32_t { kPosColorTex = 0, kPosTex = 1, kPosColor = 2, kPos = 3 };

enum class TextureOp : std::uint32_t {
  kDisable = 1,
  kSelectArg1 = 2,
  kSelectArg2 = 3,
  kModulate = 4,
  kModulate2x = 5,
};
enum class TextureArg : std::uint32_t { kDiffuse = 0, kCurrent = 1, kTexture = 2 };

enum class BlendFactor : std::uint32_t {
  kZero = 1,
  kOne = 2,
  kSrcColor = 3,
  kInvSrcColor = 4,
  kSrcAlpha = 5,
  kInvSrcAlpha = 6,
  kDestAlpha = 7,
  kInvDestAlpha = 8,
  kDestColor = 9,
  kInvDestColor = 10,
};
enum class CompareFunc : std::uint32_t {
  kNever = 1,
  kLess = 2,
  kEqual = 3,
  kLessEqual = 4,
  kGreater = 5,
  kNotEqual = 6,
  kGreaterEqual = 7,
  kAlways = 8,
};
enum class TextureFilter : std::uint32_t { kNone = 0, kPoint = 1, kLinear = 2 };
enum class TextureAddress : std::uint32_t { kWrap = 1, kMirror = 2, kClamp = 3 };

struct VertexPCT {
  float x, y, z;
  std::uint32_t color;  // A8R8G8B8
  float u, v;
};
struct VertexPT {
  float x, y, z;
  float u, v;
};
struct VertexPC {
  float x, y, z;
  std::uint32_t color;
};
struct VertexP {
  float x, y, z;
};
static_assert(sizeof(VertexPCT) == 24 && sizeof(VertexPT) == 20 && sizeof(VertexPC) == 16 &&
              sizeof(VertexP) == 12);

constexpr std::uint32_t VertexStride(VertexFormat format) {
  switch (format) {
    case VertexFormat::kPosColorTex: return sizeof(VertexPCT);
    case VertexFormat::kPosTex: return sizeof(VertexPT);
    case VertexFormat::kPosColor: return sizeof(VertexPC);
    case VertexFormat::kPos: return sizeof(VertexP);
  }
  return 0;
}

// Vertices a draw of primitiveCount primitives reads.
constexpr std::uint32_t VerticesForPrimitives(PrimitiveType type, std::uint32_t primitiveCount) {
  if (primitiveCount == 0) return 0;
  switch (type) {
    case PrimitiveType::kPointList: return primitiveCount;
    case PrimitiveType::kLineList: return primitiveCount * 2;
    case PrimitiveType::kLineStrip: return primitiveCount + 1;
    case PrimitiveType::kTriangleList: return primitiveCount * 3;
    case PrimitiveType::kTriangleStrip:
    case PrimitiveType::kTriangleFan: return primitiveCount + 2;
  }
  return 0;
}

struct StageOps {
  TextureOp op = TextureOp::kModulate;
  TextureArg arg1 = TextureArg::kTexture;
  TextureArg arg2 = TextureArg::kCurrent;
};

struct SamplerState {
  TextureFilter minFilter = TextureFilter::kPoint;
  TextureFilter magFilter = TextureFilter::kPoint;
  TextureFilter mipFilter = TextureFilter::kNone;
  TextureAddress addressU = TextureAddress::kWrap;
  TextureAddress addressV = TextureAddress::kWrap;
};

struct Material {
  float diffuse[4] = {0, 0, 0, 0};  // r, g, b, a
  float ambient[4] = {0, 0, 0, 0};
  float specular[4] = {0, 0, 0, 0};
  float emissive[4] = {0, 0, 0, 0};
  float power = 0.0f;
};

inline constexpr int kTextureStages = 8;

// Everything a draw depends on besides its vertices and textures.
struct RenderStates {
  bool lighting = true;  // the fixed-function default; the renderer turns it off at start
  bool cullNone = false;
  std::uint8_t colorWriteMask = 0xF;  // 1 r, 2 g, 4 b, 8 a
  CompareFunc alphaFunc = CompareFunc::kAlways;
  std::uint8_t alphaRef = 0;
  bool alphaBlend = false;
  BlendFactor srcBlend = BlendFactor::kOne;
  BlendFactor destBlend = BlendFactor::kZero;
  bool depthEnable = false;
  CompareFunc depthFunc = CompareFunc::kLessEqual;
  bool depthWrite = false;
  Material material;
  float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  StageOps color[kTextureStages];
  StageOps alpha[kTextureStages];
  SamplerState sampler[kTextureStages];
};

class Texture {
 public:
  virtual ~Texture() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Level 0, whole surface; pitch may exceed width * 4.
  virtual void* Lock(int& pitch) = 0;
  virtual void Unlock() = 0;
  // Rewrites one rectangle (inside the texture) from rows pitchWords words apart.
  virtual void UpdateRect(int x, int y, int width, int height, const std::uint32_t* pixels, int pitchWords) {
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > Width() || y + height > Height()) return;
    int pitch = 0;
    auto* dest = static_cast<std::uint8_t*>(Lock(pitch));
    if (dest == nullptr) return;
    for (int row = 0; row < height; ++row)
      std::memcpy(dest + std::ptrdiff_t(y + row) * pitch + std::ptrdiff_t(x) * 4,
                  pixels + std::ptrdiff_t(row) * pitchWords, std::size_t(width) * 4);
    Unlock();
  }
};

class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;

  // Held by the game thread around a frame's drawing and present, and by the window
  // thread around every change of the window.
  virtual std::recursive_mutex& FrameMutex() = 0;

  // True while the device has lost its surfaces and must be reset.
  virtual bool IsLost() = 0;
  // Rebuilds the device's surfaces and asks the window for the display mode.
  virtual bool Reset(bool windowed) = 0;
  virtual void SetLogicalSize(int width, int height) = 0;

  virtual void BeginScene() = 0;
  virtual void EndScene() = 0;
  virtual void Present() = 0;
  virtual void Clear(std::uint32_t argb) = 0;

  // States: each holds until changed.
  virtual RenderStates& States() = 0;
  virtual void SetTexture(int stage, Texture* texture) = 0;
  virtual Texture* GetTexture(int stage) const = 0;

  // A8R8G8B8 texture of one level; null when it cannot be made.
  virtual std::unique_ptr<Texture> CreateTexture(int width, int height) = 0;
  // For a picture rewritten whole whenever it changes (video frames): a lock may
  // hand out the device's own memory, so nothing is copied, but what it held
  // before is undefined and a lost device keeps none of it.
  virtual std::unique_ptr<Texture> CreateStreamingTexture(int width, int height) {
    return CreateTexture(width, height);
  }

  // The vertices are read during the call only.
  virtual void DrawPrimitiveUP(PrimitiveType type, VertexFormat format, const void* vertices,
                               std::uint32_t primitiveCount) = 0;

  // The logical screen as A8R8G8B8 words, row by row (tests, screenshots).
  virtual bool ReadPixels(std::uint32_t* out, int width, int height) = 0;

  // Draws handed to the rasteriser, and those left out because they could not
  // change a pixel; geometry calls made to the rasteriser, in all and in the frame
  // the last Present showed.
  struct DrawCounters {
    std::uint64_t drawn = 0;
    std::uint64_t skipped = 0;
    std::uint64_t geometryCalls = 0;
    std::uint64_t lastFrameGeometryCalls = 0;
  };
  virtual DrawCounters Counters() const { return {}; }

  // Neighbouring draws that share texture, blend mode and filter are joined into
  // one geometry call (on by default); off submits each draw alone, for comparison.
  virtual void SetBatching(bool on) { (void)on; }
  virtual bool IsBatching() const { return false; }
  // Submits the draws still waiting in the batch.
  virtual void Flush() {}
};

}  // namespace Platform
