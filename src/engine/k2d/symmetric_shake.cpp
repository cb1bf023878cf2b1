/*
 * Runs each axis on a countdown from twice the half period plus the pause, and the count selects
 * +value, -value or 0 as the offset. UpdateAxis works through references into the members, so one
 * routine serves x and y. A new cycle may decay the amplitude and picks the value to swing by. The
 * Start methods reset everything first, so decay and randomness have to be set after them.
 */
#include "engine/k2d/symmetric_shake.h"

#include <cstdlib>
#include <limits>

#include "engine/k2d/random_range.h"

namespace Qex {
namespace {

std::int64_t Abs64(std::int64_t v) { return v < 0 ? -v : v; }

}  // namespace

// An amplitude of 4 pixels (16384) with factor 0.5 (2048) and step 0.5 (2048) gives 8192 - 2048 =
// 6144, or 1.5 pixels; the next decay gives 3072 - 2048 = 1024, under one pixel, so 0.
Fixed DecayShakeAmplitude(Fixed amplitude, Fixed factor, Fixed step) {
  // In 64 bits: a large amplitude less a negative step must not overflow.
  std::int64_t r = static_cast<std::int64_t>(FxMul(amplitude, factor)) - step;
  if (Abs64(r) < kFxOne) return 0;
  if (r > std::numeric_limits<Fixed>::max()) r = std::numeric_limits<Fixed>::max();
  if (r < std::numeric_limits<Fixed>::min()) r = std::numeric_limits<Fixed>::min();
  return static_cast<Fixed>(r);
}

Fixed RandomShakeMagnitude(Fixed amplitude) {
  // An idle axis draws no random number, and the generator is not asked for a range of 0.
  if (amplitude == 0) return 0;
  // |a| in 64 bits; past the int range the generator's 15 bits give the same remainder.
  const std::int64_t magnitude = Abs64(amplitude);
  const int n = magnitude > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                            : static_cast<int>(magnitude);
  const Fixed r = RandomInt(n);
  return amplitude < 0 ? -r : r;
}

void SymmetricShake::Reset() {
  ShakeBase::Reset();
  m_amplitude = Vec2Fx();
  m_value = Vec2Fx();
  m_decayFactor = Vec2Fx::kOne;
  m_decayStep = Vec2Fx();
  m_countdownX = m_countdownY = 0;
  m_halfPeriodX = m_halfPeriodY = 1;
  m_pauseX = m_pauseY = 0;
}

void SymmetricShake::StartVertical(Fixed amplitude, std::uint16_t halfPeriod, std::uint32_t duration) {
  Reset();
  m_amplitude.y = amplitude;
  m_halfPeriodY = halfPeriod;
  m_duration = duration;
}

void SymmetricShake::StartHorizontal(Fixed amplitude, std::uint16_t halfPeriod, std::uint32_t duration) {
  Reset();
  m_amplitude.x = amplitude;
  m_halfPeriodX = halfPeriod;
  m_duration = duration;
}

void SymmetricShake::StartBoth(Fixed amplitude, std::uint16_t halfPeriod, std::uint32_t duration) {
  Reset();
  m_amplitude = Vec2Fx(amplitude, amplitude);
  m_halfPeriodX = m_halfPeriodY = halfPeriod;
  m_pauseX = m_pauseY = static_cast<std::uint16_t>(2 * halfPeriod);
  // Starts y inside its pause while x swings. With a half period of 3, x moves for 6 ticks and
  // rests for 6, and y moves during that rest.
  m_countdownY = static_cast<std::uint16_t>(2 * halfPeriod);
  m_duration = duration;
}

void SymmetricShake::Update() {
  if (m_duration != kShakeEndless && m_frameCounter == m_duration) {
    m_offset = Vec2Fx();
    return;
  }
  // Reached before a start or once both axes have decayed, so even an endless shake comes to rest.
  if (m_amplitude.x == 0 && m_amplitude.y == 0) {
    m_offset = Vec2Fx();
    return;
  }
  UpdateAxis({m_amplitude.x, m_value.x, m_decayFactor.x, m_decayStep.x, m_countdownX, m_halfPeriodX, m_pauseX,
              m_offset.x});
  UpdateAxis({m_amplitude.y, m_value.y, m_decayFactor.y, m_decayStep.y, m_countdownY, m_halfPeriodY, m_pauseY,
              m_offset.y});
  ++m_frameCounter;
}

void SymmetricShake::UpdateAxis(const Axis& axis) {
  const std::uint32_t half = axis.halfPeriod;
  const std::uint32_t pause = axis.pause;
  if (axis.countdown == 0) {
    axis.countdown = static_cast<std::uint16_t>(2 * half + pause);
    // The first two cycles keep the starting amplitude: the elapsed ticks are compared with one cycle.
    if (m_frameCounter > axis.countdown) axis.amplitude = DecayShakeAmplitude(axis.amplitude, axis.factor, axis.step);
    if (Abs64(axis.amplitude) < kFxOne) axis.amplitude = 0;
    // Picked once per cycle, so the two halves of a random swing mirror each other; the amplitude
    // itself is not changed by the draw.
    axis.value = m_random ? RandomShakeMagnitude(axis.amplitude) : axis.amplitude;
  }
  const std::uint32_t c = axis.countdown;
  // With a half period of 2 and a pause of 3 the count starts at 7: 7 and 6 give +value, 5 and 4
  // give -value, and 3 to 1 give 0.
  if (c > pause + half) {
    axis.offset = axis.value;
  } else if (c > pause) {
    // Negated as unsigned, because negating the lowest Fixed would overflow a signed value.
    axis.offset = static_cast<Fixed>(0u - static_cast<std::uint32_t>(axis.value));
  } else {
    axis.offset = 0;
  }
  // A half period and pause of 0 load a count of 0, which would wrap to 65535 without this test.
  if (axis.countdown != 0) --axis.countdown;
}

}  // namespace Qex
