// An effect that owns one particle emitter set up with fixed parameters.
#pragma once

#include "engine/k2d/collision_box.h"
#include "engine/k2d/emitter.h"
#include "gameplay/effects/effect.h"

class EffectParticleBase : public Effect {
 public:
  explicit EffectParticleBase(EffectList* pList) : Effect(pList) {}

  void Update() override;
  void Draw(const Vec2Fx& cameraPosition) override;
  void Stop() override;
  // A continuous emitter is never alive: it lives only while someone holds it.
  bool IsAlive() const override;

  // Particles start anywhere inside the box (whole pixels).
  void SetSpawnArea(const K2d::CollisionBox& box);
  // No live particle, or the span of every record meets no near cull zone.
  bool IsOutsideView() const;

  K2d::Emitter& GetEmitter() { return m_emitter; }
  const K2d::Emitter& GetEmitter() const { return m_emitter; }

 protected:
  bool HasPool() const { return m_emitter.GetLogic().GetParticles() != nullptr; }

  K2d::Emitter m_emitter;
};
