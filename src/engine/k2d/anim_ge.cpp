/*
 * Binds an animation bank by name, holds one frame of it and passes draws on to that frame.
 * ApplySequence has to come before SetFrame, which acquires the frame both draw calls use; a new
 * object draws nothing until then. The colour is handed over at each draw, so a change shows
 * without another SetFrame.
 */
#include "engine/k2d/anim_ge.h"

#include "engine/k2d/draw_depth.h"
#include "runtime/base/assert.h"

namespace K2d {

AnimGe::AnimGe(const PaletteRef& palette) : m_palette(palette) { m_kindBits = kKindGe; }

AnimGe::~AnimGe() {
  m_refFrame.Reset();
  m_refAnim.Reset();
  m_palette = PaletteRef();
}

void AnimGe::ApplySequence(const AnimSpec& spec) {
  // The extra zeroed byte ends the name even when all 32 characters of the record are in use.
  char name[kAnimBankNameSize + 1] = {};
  for (std::size_t i = 0; i < kAnimBankNameSize && spec.bankName[i] != '\0'; ++i) name[i] = spec.bankName[i];
  m_refAnim = GetAnimBankRef(name);
}

std::uint16_t AnimGe::GetNumFrames() const { return m_refAnim ? m_refAnim->GetNumFrames() : 0; }

void AnimGe::ReleaseResources() {
  m_refAnim.Reset();
  m_refFrame.Reset();
}

void AnimGe::SetFrame(std::uint16_t f) {
  Assert(m_refAnim, "Null Animation");
  Assert(f < GetNumFrames(), "%d !< %d", f, GetNumFrames());
  m_iCurrentFrameNum = f;
  m_refFrame = GeAnimFrame::AcquireRef(m_refAnim, f);
}

const AnimFrameRecord* AnimGe::GetFrameData() const {
  // The held frame comes first: after ApplySequence binds another bank, the record is still the
  // old frame's until SetFrame. Only without a frame is the current number looked up in the bank.
  if (m_refFrame) return m_refFrame->GetFrameRecord();
  if (!m_refAnim) return nullptr;
  Assert(m_iCurrentFrameNum < m_refAnim->GetNumFrames());
  return m_refAnim->GetFrameRecord(m_iCurrentFrameNum);
}

void AnimGe::Draw(const MtxFx22& transform, const Vec2Fx& position, std::uint8_t palette, std::uint32_t flags,
                  std::uint32_t depth, std::uint8_t alpha) {
  if (!m_refFrame) return;
  m_refFrame->Draw(transform, position, LookupPaletteStub(m_palette, palette), flags, DrawDepthConversion(depth),
                   m_colour, alpha, m_extra);
}

void AnimGe::DrawAt(const Vec2Fx& position, std::uint8_t palette, std::uint32_t flags, std::uint32_t depth,
                    std::uint8_t alpha) {
  if (!m_refFrame) return;
  m_refFrame->DrawUntransformed(position, LookupPaletteStub(m_palette, palette), flags, DrawDepthConversion(depth),
                                m_colour, alpha, m_extra);
}

}  // namespace K2d
