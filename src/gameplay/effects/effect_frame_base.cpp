/*
 * Adds a velocity to a level position on each update and draws one frame there, relative to the
 * camera.
 */
#include "gameplay/effects/effect_frame_base.h"

#include "engine/k2d/draw_depth.h"
#include "engine/k2d/ge_anim_bank.h"

EffectFrameBase::~EffectFrameBase() {
  m_palette = PaletteRef();
  m_frame = GeAnimFrameRef();
}

void EffectFrameBase::Update() {
  m_position += m_velocity;
  // This may delete the effect, so a derived Update has to call the base last and touch no member
  // afterwards.
  CheckAlive();
}

void EffectFrameBase::Draw(const Vec2Fx& cameraPosition) {
  if (!m_frame) return;
  Vec2Fx position = m_position;
  position -= cameraPosition;
  m_frame->DrawUntransformed(position, LookupPaletteStub(m_palette, m_paletteIndex), 0,
                             DrawDepthConversion(m_drawDepth), 0xffffff, m_alpha, 0);
}

void EffectFrameBase::SetFrame(const char* bankFileName, std::uint32_t frameIndex) {
  m_frame = GeAnimFrame::AcquireRef(GetAnimBankRef(bankFileName), frameIndex);
}

std::uint32_t EffectFrameBase::GetFrameIndex() const { return m_frame ? m_frame->GetFrameIndex() : 0; }
