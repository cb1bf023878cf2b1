/*
 * Shows an amount from 1 to 5 as one rising frame, with a single timer setting both its fade and
 * its end.
 */
#include "gameplay/effects/effect_bravery_point.h"

#include "gameplay/effects/effect_banks.h"
#include "runtime/base/assert.h"

EffectBraveryPoint::EffectBraveryPoint(EffectList* pList, const Vec2Fx& position, std::uint8_t amount)
    : EffectFrameBase(pList) {
  Assert(amount >= 1 && amount <= 5, "Bravery point amount out of range.");
  m_timer.Set(kFxOne);
  SetFrame(EffectBanks::kBraveryPoints, amount - 1u);
  m_palette = PaletteRef(EffectBanks::kHudPalette);
  m_paletteIndex = 0;
  // 0.5332 px per frame upward.
  m_velocity = Vec2Fx(0, -2184);
  m_position = position;
  m_drawDepth = kDrawDepth;
}

void EffectBraveryPoint::Update() {
  m_timer.Tick();
  // The first tick leaves 4028 of 4096, so alpha starts at 30.
  m_alpha = static_cast<std::uint8_t>(m_timer.Get() * 31 / kFxOne);
  EffectFrameBase::Update();
}

void EffectBraveryPoint::Stop() {
  // Without a frame IsAlive is false, so UpdateAlive lets go of the self-reference.
  m_frame = GeAnimFrameRef();
  UpdateAlive(false);
}
