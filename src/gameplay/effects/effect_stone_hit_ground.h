// The chips of a falling brick: eight emitted at once, they fly up and out,
// bounce off walls at half speed, lie still on the ground and fade over a second.
#pragma once

#include <array>

#include "engine/collision/map_probe.h"
#include "engine/k2d/collision_box.h"
#include "gameplay/effects/effect_particle_base.h"
#include "gameplay/effects/seconds_timer.h"

class EffectStoneHitGround : public EffectParticleBase {
 public:
  static constexpr int kChips = 8;
  // The chips start anywhere inside the box (whole pixels).
  EffectStoneHitGround(EffectList* pList, const K2d::CollisionBox& box);

  void Update() override;

  const SecondsTimer& GetTimer() const { return m_timer; }

 private:
  void CollideChips();

  std::array<K2d::CollisionBox, kChips> m_boxes{};
  MapProbe m_probe;
  bool m_hasProbe = false;
  SecondsTimer m_timer{kFxOne};
};
