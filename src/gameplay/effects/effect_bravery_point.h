// The popup of bravery points over a defeated enemy: the amount's frame rises
// about 32 pixels while it fades out over one second.
#pragma once

#include <cstdint>

#include "gameplay/effects/effect_frame_base.h"
#include "gameplay/effects/seconds_timer.h"

class EffectBraveryPoint : public EffectFrameBase {
 public:
  static constexpr std::uint8_t kDrawDepth = 86;
  // amount 1..5; any other is fatal.
  EffectBraveryPoint(EffectList* pList, const Vec2Fx& position, std::uint8_t amount);

  void Update() override;
  void Stop() override;
  bool IsAlive() const override { return HasFrame() && m_timer.IsRunning(); }

  const SecondsTimer& GetTimer() const { return m_timer; }

 private:
  SecondsTimer m_timer;
};
