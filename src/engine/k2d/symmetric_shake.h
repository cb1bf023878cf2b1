// The shake the game uses: per axis, +value for a half period, -value for a half
// period, then a pause, repeating, with an amplitude that may decay cycle by cycle.
#pragma once

#include <cstdint>

#include "engine/k2d/shake_base.h"

namespace Qex {

// fxmul(a, factor) - step, cut to 0 below one pixel.
Fixed DecayShakeAmplitude(Fixed amplitude, Fixed factor, Fixed step);
// RandomInt(|a|) with the sign of a; 0 for 0.
Fixed RandomShakeMagnitude(Fixed amplitude);

class SymmetricShake : public ShakeBase {
 public:
  SymmetricShake() { SymmetricShake::Reset(); }

  void Reset() override;
  void Update() override;

  void StartVertical(Fixed amplitude, std::uint16_t halfPeriod, std::uint32_t duration);
  void StartHorizontal(Fixed amplitude, std::uint16_t halfPeriod, std::uint32_t duration);
  // y runs half a cycle behind x.
  void StartBoth(Fixed amplitude, std::uint16_t halfPeriod, std::uint32_t duration);
  void SetDecayFactor(Fixed factor) { m_decayFactor = Vec2Fx(factor, factor); }
  void SetDecayStep(Fixed step) { m_decayStep = Vec2Fx(step, step); }

  const Vec2Fx& GetAmplitude() const { return m_amplitude; }

 private:
  struct Axis {
    Fixed& amplitude;
    Fixed& value;
    Fixed factor;
    Fixed step;
    std::uint16_t& countdown;
    std::uint16_t halfPeriod;
    std::uint16_t pause;
    Fixed& offset;
  };
  void UpdateAxis(const Axis& axis);

  Vec2Fx m_amplitude;
  Vec2Fx m_value;
  Vec2Fx m_decayFactor = Vec2Fx::kOne;
  Vec2Fx m_decayStep;
  std::uint16_t m_countdownX = 0, m_countdownY = 0;
  std::uint16_t m_halfPeriodX = 1, m_halfPeriodY = 1;
  std::uint16_t m_pauseX = 0, m_pauseY = 0;
};

}  // namespace Qex
