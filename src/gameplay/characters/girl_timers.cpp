/*
 * Steps per-frame counts that hold at their end until restarted, except the blink, whose phase
 * wraps round and drives its owner's alpha.
 */
#include "gameplay/characters/girl_timers.h"

#include "engine/k2d/entity.h"

namespace {
constexpr std::uint8_t kOpaque = 31;
}

bool InvulnerabilityTimer::Tick() {
  if (m_count < 1) return false;
  --m_count;
  return true;
}

void BlinkEffect::Start() {
  m_phase = 0;
  m_running = 1;
}

void BlinkEffect::Stop() {
  m_phase = 0;
  m_running = 0;
  m_owner.SetAlpha(kOpaque);
}

void BlinkEffect::Step() {
  m_owner.SetAlpha(m_phase < 1 && m_running ? 0 : kOpaque);
  m_phase = m_phase < 3 ? m_phase + 1 : 0;
}

void ComboTimer::Start() {
  m_count = kFrames;
  m_active = 1;
}

bool ComboTimer::Tick() {
  if (!m_active) return false;
  if (m_count < 1) return true;
  --m_count;
  return false;
}

bool FrameCounter::Step() {
  if (!m_enabled) return true;
  if (m_count > m_limit) return true;
  ++m_count;
  return false;
}

void FrameCounter::Reset(std::int32_t limit) {
  // Zero also keeps the stored limit, so a limit of 0 can come only from the constructor.
  if (limit > 0) m_limit = limit;
  m_count = 0;
}
