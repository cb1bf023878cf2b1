// The engine's shared entry per (bank, frame) in use, holding the sprite frame
// that draws it. Entries are made on the first SetFrame that names them and
// freed with their last reference.
#pragma once

#include <cstdint>

#include "engine/k2d/ge_anim_bank.h"
#include "engine/sprite/counted_ref.h"
#include "engine/sprite/sp_anim_frame.h"
#include "runtime/base/counted_cache.h"
#include "runtime/base/vec2fx.h"

class GeAnimFrame;
using GeAnimFrameRef = CountedRef<GeAnimFrame>;

class GeAnimFrame : public CountedCache<GeAnimFrame, 64>::Entry {
 public:
  using Cache = CountedCache<GeAnimFrame, 64>;
  static constexpr std::uint8_t kAlphaOpaque = 31;

  // The entry with one reference added; a miss takes one on the bank and builds
  // the sprite frame (fatal for an index past the bank's frame count).
  static GeAnimFrame* Acquire(GeAnimBank* bank, std::uint32_t frameIndex);
  static GeAnimFrameRef AcquireRef(const GeAnimBankRef& bank, std::uint32_t frameIndex);

  GeAnimBank* GetBank() const { return m_pBank; }
  std::uint32_t GetFrameIndex() const { return m_frameIndex; }
  const CountedRef<SpAnimFrame>& GetSpriteFrame() const { return m_spriteFrame; }
  const AnimFrameRecord* GetFrameRecord() const { return m_spriteFrame->GetFrameRecord(); }

  // Queues the frame: the world position (20.12, from the camera's top left, y
  // down) doubled into the centred logical screen with y up; depth in 20.12
  // (see DrawDepthConversion); alpha 0..31 (anything above counts as 31).
  // Palette and extra go no further.
  void Draw(const MtxFx22& transform, const Vec2Fx& position, std::uint32_t palette, std::uint32_t flags,
            Fixed depth, std::uint32_t colour, std::uint8_t alpha, std::uint32_t extra) const;
  // The same with the identity transform.
  void DrawUntransformed(const Vec2Fx& position, std::uint32_t palette, std::uint32_t flags, Fixed depth,
                         std::uint32_t colour, std::uint8_t alpha, std::uint32_t extra) const;

  // The queue's values for a draw, shared with tests and the other engine draws.
  static Mtx22 ToQueueTransform(const MtxFx22& transform);
  static Vec2 ToQueuePosition(const Vec2Fx& position);
  static std::uint32_t ToQueueAlpha(std::uint8_t alpha);
  static float ToQueueDepth(Fixed depth);

  // The game's one cache of frames.
  static Cache& GetCache();
  static std::uint32_t LiveCount() { return GetCache().LiveCount(); }

 private:
  friend Cache;

  GeAnimFrame(GeAnimBank* bank, std::uint32_t frameIndex);
  // Releases the sprite frame, then the bank.
  ~GeAnimFrame();

  GeAnimBank* m_pBank;
  std::uint32_t m_frameIndex;
  CountedRef<SpAnimFrame> m_spriteFrame;
};
