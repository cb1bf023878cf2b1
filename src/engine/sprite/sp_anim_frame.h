// One shared entry per used frame of an animation bank: the frame's texture and
// its pieces as a triangle list, drawn at once. Every frame drawn is held until
// the frame has been presented (SpAnim::ReleaseDrawnFrames), so one whose last
// other holder goes mid-frame is never deleted while the device may still use it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/formats/anim_file.h"
#include "engine/sprite/counted_ref.h"
#include "engine/sprite/sp_anim_file.h"
#include "runtime/base/counted_cache.h"
#include "runtime/base/vec2.h"

class TextureBuffer;
class VertexBuffer;

namespace Sp {
class Effect;
}

class SpAnimFrame : public CountedCache<SpAnimFrame, 64>::Entry {
 public:
  using Cache = CountedCache<SpAnimFrame, 64>;
  static constexpr std::uint32_t kFlagMirrorX = 16;
  static constexpr std::uint32_t kFlagMirrorY = 32;

  // The frame with one reference added; a miss builds it from the checked bank.
  static SpAnimFrame* Acquire(SpAnimFile* file, std::uint32_t frameIndex);
  static SpAnimFrame* AcquireByRef(const FileRef& file, std::uint32_t frameIndex);

  // Draws now: corners through the transform (flags 16 and 32 mirror in x and y),
  // then moved by position, in the centred logical screen with y up. Colour
  // 0xRRGGBB and alpha 0..255 go to the default effect when none is given. The
  // depth is only the queue's sort key.
  void Draw(const Mtx22& transform, const Vec2& position, std::uint32_t flags, float depth, std::uint32_t colour,
            std::uint32_t alpha, Sp::Effect* effect);

  const AnimFrameRecord* GetFrameRecord() const { return m_pFrameRecord; }
  std::uint32_t GetFrameIndex() const { return m_frameIndex; }
  SpAnimFile* GetFile() const { return m_file.Get(); }
  bool IsLoaded() const { return m_loadingCount == 0; }
  std::uint32_t GetHoldCount() const { return m_holdCount; }
  // The texture the frame draws with: its bank's atlas, or one of its own.
  const TextureBuffer* GetTexture() const { return m_atlas != nullptr ? m_atlas : m_texture.get(); }
  const VertexBuffer* GetVertices() const { return m_vertices.get(); }

  // The game's one cache of frames.
  static Cache& GetCache();
  static std::uint32_t LiveCount() { return GetCache().LiveCount(); }
  // Frames held since the last release.
  static std::uint32_t DrawnCount();

 private:
  friend Cache;
  friend void ReleaseDrawnFramesImpl();

  SpAnimFrame(SpAnimFile* file, std::uint32_t frameIndex);
  ~SpAnimFrame();
  void CreateTexture();
  void DrawVertices();
  void Hold();

  CountedPtr<SpAnimFile> m_file;
  std::uint32_t m_frameIndex;
  const AnimFrameRecord* m_pFrameRecord = nullptr;
  SpAnimFrame* m_pDrawnNext = nullptr;
  SpAnimFrame* m_pDrawnPrev = nullptr;
  std::uint32_t m_holdCount = 0;
  std::uint8_t m_loadingCount = 0;
  std::unique_ptr<std::uint32_t[]> m_pixelCopy;  // a source filling pixels later; none does yet
  std::unique_ptr<TextureBuffer> m_texture;
  const TextureBuffer* m_atlas = nullptr;  // the file's, which the frame's file reference keeps
  std::unique_ptr<VertexBuffer> m_vertices;
};

namespace SpAnim {
// Once per frame after present: drops the hold each frame drawn in it took.
void ReleaseDrawnFrames();
}  // namespace SpAnim
