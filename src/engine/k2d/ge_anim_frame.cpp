/*
 * Shares one counted entry per bank and frame index, and turns engine draw values into those of
 * the sprite queue. Acquire finds or builds the entry, which keeps its bank alive through a
 * reference of its own. Draw converts matrix, position, depth and alpha with the static helpers
 * and hands them to the draw manager with the sprite frame.
 */
#include "engine/k2d/ge_anim_frame.h"

#include <algorithm>

#include "engine/sprite/sp_draw_manager.h"
#include "runtime/base/lookup2.h"
#include "runtime/render/renderer.h"

namespace {

constexpr float kAlphaScale = 8.2258062f;  // 255 / 31
constexpr MtxFx22 kIdentity{};

// Different pairs can give the same sum, such as address 0x1000 with frame 16 and 0x1010 with
// frame 0, so Acquire compares both parts.
std::uint32_t FrameHash(const GeAnimBank* bank, std::uint32_t index) {
  return Math::Lookup2Word(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(bank)) + index);
}

}  // namespace

GeAnimFrame::GeAnimFrame(GeAnimBank* bank, std::uint32_t frameIndex) : m_pBank(bank), m_frameIndex(frameIndex) {
  // The bank is held by a plain pointer, so its count is kept by hand and given back in the
  // destructor.
  m_pBank->AddRef();
  m_spriteFrame = CountedRef<SpAnimFrame>::Adopt(SpAnimFrame::AcquireByRef(bank->GetFile(), frameIndex));
}

GeAnimFrame::~GeAnimFrame() {
  // Reset by hand because members are destroyed after this body, which would be after the bank's
  // release.
  m_spriteFrame.Reset();
  m_pBank->Release();
}

GeAnimFrame::Cache& GeAnimFrame::GetCache() {
  static Cache s_cache;
  return s_cache;
}

GeAnimFrame* GeAnimFrame::Acquire(GeAnimBank* bank, std::uint32_t frameIndex) {
  return GetCache().Acquire(
      FrameHash(bank, frameIndex),
      [bank, frameIndex](const GeAnimFrame& entry) { return entry.m_pBank == bank && entry.m_frameIndex == frameIndex; },
      [bank, frameIndex] { return new GeAnimFrame(bank, frameIndex); });
}

GeAnimFrameRef GeAnimFrame::AcquireRef(const GeAnimBankRef& bank, std::uint32_t frameIndex) {
  return GeAnimFrameRef::Adopt(Acquire(bank.Get(), frameIndex));
}

Mtx22 GeAnimFrame::ToQueueTransform(const MtxFx22& t) {
  // The queue's matrix is the transpose of the fixed-point element order.
  return Mtx22{static_cast<float>(t.m00 / 4096.0), static_cast<float>(t.m10 / 4096.0),
               static_cast<float>(t.m01 / 4096.0), static_cast<float>(t.m11 / 4096.0)};
}

Vec2 GeAnimFrame::ToQueuePosition(const Vec2Fx& position) {
  // The shift drops the odd pixel. On a 480 by 320 screen, world (100, 50) gives x = 200 - 240 =
  // -40 and y = 160 - 100 = 60.
  const double halfWidth = GetLogicalScreenWidth() >> 1;
  const double halfHeight = GetLogicalScreenHeight() >> 1;
  return Vec2(static_cast<float>(2.0 * (position.x / 4096.0) - halfWidth),
              static_cast<float>(halfHeight - 2.0 * (position.y / 4096.0)));
}

std::uint32_t GeAnimFrame::ToQueueAlpha(std::uint8_t alpha) {
  // Above 31 would wrap into a faint byte of the colour word; it counts as opaque.
  const std::uint8_t a = std::min(alpha, kAlphaOpaque);
  // The cast truncates: 16 gives 131.6 and so 131, while 31 gives 255.
  return static_cast<std::uint32_t>(static_cast<float>(a) * kAlphaScale);
}

float GeAnimFrame::ToQueueDepth(Fixed depth) { return static_cast<float>(depth / 4096.0); }

void GeAnimFrame::Draw(const MtxFx22& transform, const Vec2Fx& position, std::uint32_t /*palette*/,
                       std::uint32_t flags, Fixed depth, std::uint32_t colour, std::uint8_t alpha,
                       std::uint32_t /*extra*/) const {
  SpDrawManager::GetSingleton().AddAnimFrame(m_spriteFrame, ToQueueTransform(transform), ToQueuePosition(position),
                                             flags, ToQueueDepth(depth), colour, ToQueueAlpha(alpha), 0);
}

void GeAnimFrame::DrawUntransformed(const Vec2Fx& position, std::uint32_t palette, std::uint32_t flags, Fixed depth,
                                    std::uint32_t colour, std::uint8_t alpha, std::uint32_t extra) const {
  Draw(kIdentity, position, palette, flags, depth, colour, alpha, extra);
}
