/*
 * Runs one emitter as an effect: each update advances the particles and then rechecks whether the
 * effect still holds itself. Without a particle pool nothing is advanced or drawn. Stopping frees
 * the particles before the alive check, which may delete the effect.
 */
#include "gameplay/effects/effect_particle_base.h"

#include <algorithm>

#include "engine/k2d/cull_zone_list.h"
#include "engine/k2d/zone.h"
#include "gameplay/effects/effect_list.h"

void EffectParticleBase::Update() {
  if (HasPool()) m_emitter.GetLogic().Update();
  CheckAlive();
}

void EffectParticleBase::Draw(const Vec2Fx& cameraPosition) {
  if (HasPool()) m_emitter.DrawMain(cameraPosition);
}

void EffectParticleBase::Stop() {
  m_emitter.GetLogic().FreeParticles();
  UpdateAlive(false);
}

bool EffectParticleBase::IsAlive() const {
  const K2d::EmitterLogic& logic = m_emitter.GetLogic();
  return HasPool() && !logic.IsEmpty() && logic.GetEmissionMode() != K2d::EmitterLogic::kContinuous;
}

void EffectParticleBase::SetSpawnArea(const K2d::CollisionBox& box) {
  K2d::EmitterLogic& logic = m_emitter.GetLogic();
  // The edges are offsets from the box's own x and y, so a left of -8 becomes -32768 in 20.12 and
  // stays relative to m_position.
  logic.m_offsetMin = Vec2Fx(box.left * kFxOne, box.top * kFxOne);
  logic.m_offsetMax = Vec2Fx(box.right * kFxOne, box.bottom * kFxOne);
  logic.m_position = Vec2Fx(box.x * kFxOne, box.y * kFxOne);
}

bool EffectParticleBase::IsOutsideView() const {
  const K2d::EmitterLogic& logic = m_emitter.GetLogic();
  const std::uint16_t poolSize = logic.GetPoolSize();
  if (poolSize == 0 || logic.IsEmpty()) return true;
  // Every record counts, live or not: the span only ever grows past the live ones.
  const EmitterParticle* pParticles = logic.GetParticles();
  // Starting from record 0 rather than from zero keeps the level origin out of the span.
  Fixed x1 = pParticles[0].position.x, x2 = x1;
  Fixed y1 = pParticles[0].position.y, y2 = y1;
  for (std::uint16_t i = 1; i < poolSize; ++i) {
    x1 = std::min(x1, pParticles[i].position.x);
    x2 = std::max(x2, pParticles[i].position.x);
    y1 = std::min(y1, pParticles[i].position.y);
    y2 = std::max(y2, pParticles[i].position.y);
  }
  const K2d::Rect span(x1, y1, x2, y2);
  const EffectList* pList = GetList();
  const Qex::CullZoneList* pZones = pList ? pList->GetNearCullZones() : nullptr;
  // Without a list or zones the answer is "outside", so a caller that stops on it ends at once.
  if (!pZones) return true;
  for (const K2d::Zone* pZone = pZones->GetFirst(); pZone; pZone = pZone->m_pNext) {
    if (span.Intersects(*pZone)) return false;
  }
  return true;
}
