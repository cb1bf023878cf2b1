/*
 * Runs a fixed pool of particles in which a life of 0 marks a free record. Each Update first fills
 * free records at a fractional rate, then ages and moves the living ones, so a new particle takes
 * its first step in the tick of its birth. Emission may be continuous or limited by a count of
 * particles or ticks. m_freeRecords has to match the number of free records, so code that starts
 * or ends a life must adjust it too.
 */
#include "engine/k2d/emitter_logic.h"

#include <algorithm>

#include "engine/k2d/random_range.h"
#include "runtime/base/assert.h"

namespace K2d {

namespace {

// A value where the range is a single value takes no number from the generator.
Fixed DrawRange(Fixed min, Fixed max) { return min == max ? min : RandomRange(min, max); }

// min + RandomInt(max - min): the maximum itself never occurs.
int DrawBelowMax(int min, int max) { return min == max ? min : min + RandomInt(max - min); }

}  // namespace

void EmitterLogic::Init(const char* bankName, std::uint16_t maxParticles, int frameCount) {
  Assert(frameCount >= 1 && frameCount <= kMaxFrames, "emitter bank \"%s\" has %d frames (1 to %d)",
         bankName ? bankName : "", frameCount, kMaxFrames);
  m_frameMode = kFramesOverLife;
  m_ticksPerFrame = 4;
  m_frameCount = static_cast<std::uint8_t>(frameCount);
  m_alpha = 31;
  m_emissionMode = kContinuous;
  m_emissionCount = 0;
  m_pool = std::make_unique<EmitterParticle[]>(maxParticles);
  m_poolSize = maxParticles;
  m_freeRecords = maxParticles;
  // One particle per tick in 20.12; the accumulator carries the fraction between ticks.
  m_rate = kFxOne;
  m_rateAccumulator = 0;
  m_depthMin = m_depthMax = 0;
  m_lifeMin = 40;
  m_lifeMax = 60;
  m_position = Vec2Fx();
  m_offsetMin = m_offsetMax = Vec2Fx();
  m_velocityMin = Vec2Fx(-kFxOne, -kFxOne);
  m_velocityMax = Vec2Fx(kFxOne, kFxOne);
  m_acceleration = Vec2Fx();
  m_angularVelocityMin = m_angularVelocityMax = 0;
  m_scaleMin = m_scaleMax = Vec2Fx(kFxOne, kFxOne);
  m_scaleVelocityMin = m_scaleVelocityMax = Vec2Fx();
  m_uniformScale = 0;
  m_color = 0xffffff;
  m_colorExtra = 0;
}

void EmitterLogic::Update() {
  EmitStep();
  ParticleStep();
  // Lowered after emission, so a count of 3 emits in three ticks. Ticks in which the pool is full
  // count too.
  if (m_emissionMode == kTickCount && m_emissionCount > 0) --m_emissionCount;
}

void EmitterLogic::EmitStep() {
  const bool counted = m_emissionMode == kParticleCount || m_emissionMode == kTickCount;
  // Returns before the rate is added, so a full pool or a spent count saves up no particles for
  // later.
  if (m_freeRecords == 0 || (counted && m_emissionCount == 0)) return;
  m_rateAccumulator += m_rate;
  // The whole part is emitted and the fraction kept: a rate of 6144 (1.5) gives 1 particle with
  // 2048 left over, then 2 with nothing left.
  auto n = static_cast<std::uint16_t>(static_cast<std::int32_t>(m_rateAccumulator) >> kFxShift);
  m_rateAccumulator -= static_cast<std::uint32_t>(n) << kFxShift;
  // What finds no free record is dropped, never carried to the next tick.
  for (std::uint16_t slot = 0; slot < m_poolSize && n > 0; ++slot) {
    // Checked again for each record because a particle count can run out in the middle of a tick.
    if (counted && m_emissionCount == 0) break;
    EmitterParticle& particle = m_pool[slot];
    if (particle.life != 0) continue;
    if (m_emissionMode == kParticleCount) --m_emissionCount;
    --n;
    --m_freeRecords;
    InitParticle(particle);
  }
}

// The order of the draws decides which random number each field gets, so moving a line changes the
// particles a given generator state produces.
void EmitterLogic::InitParticle(EmitterParticle& p) {
  p.position.x = DrawRange(m_offsetMin.x, m_offsetMax.x);
  p.position.y = DrawRange(m_offsetMin.y, m_offsetMax.y);
  // The emitter's position is added only at birth; moving the emitter later leaves living
  // particles where they are.
  p.position += m_position;
  p.velocity.x = DrawRange(m_velocityMin.x, m_velocityMax.x);
  p.velocity.y = DrawRange(m_velocityMin.y, m_velocityMax.y);
  if (m_uniformScale) {
    // One draw serves both axes and keeps the proportions; the y limits are ignored in this mode.
    p.scale.x = p.scale.y = DrawRange(m_scaleMin.x, m_scaleMax.x);
    p.scaleVelocity.x = p.scaleVelocity.y = DrawRange(m_scaleVelocityMin.x, m_scaleVelocityMax.x);
  } else {
    p.scale.x = DrawRange(m_scaleMin.x, m_scaleMax.x);
    p.scale.y = DrawRange(m_scaleMin.y, m_scaleMax.y);
    p.scaleVelocity.x = DrawRange(m_scaleVelocityMin.x, m_scaleVelocityMax.x);
    p.scaleVelocity.y = DrawRange(m_scaleVelocityMin.y, m_scaleVelocityMax.y);
  }
  p.age = 0;
  p.depth = static_cast<std::uint8_t>(DrawBelowMax(m_depthMin, m_depthMax));
  // A life of 0 would leave a live-counted record that reads as free; a life
  // of 1 is just as invisible (freed before its first draw) and keeps the count.
  p.life = std::max<std::uint16_t>(1, static_cast<std::uint16_t>(DrawBelowMax(m_lifeMin, m_lifeMax)));
  p.frame = 0;
  p.frameTick = 0;
  // The sum is cut to 16 bits and wraps round the circle: 65000 + 1000 is stored as 464.
  p.angle = static_cast<std::uint16_t>(
      m_angleMin == m_angleMax ? m_angleMin
                               : m_angleMin + static_cast<std::uint32_t>(RandomInt(static_cast<int>(m_angleMax - m_angleMin))));
  p.angularVelocity = static_cast<std::int16_t>(DrawBelowMax(m_angularVelocityMin, m_angularVelocityMax));
  // Replaces the 0 set above; ParticleStep leaves the frame alone in this mode, so it lasts for
  // the whole life.
  if (m_frameMode == kFrameRandom) p.frame = static_cast<std::uint8_t>(GetRandomFrame());
}

// Empties the pool but leaves the emission count and the rate fraction, so emission goes on at the
// next Update.
void EmitterLogic::FreeParticles() {
  for (std::uint16_t slot = 0; slot < m_poolSize; ++slot) m_pool[slot].life = 0;
  m_freeRecords = m_poolSize;
}

int EmitterLogic::GetRandomFrame() { return RandomInt(m_frameCount); }

void EmitterLogic::ParticleStep() {
  for (std::uint16_t slot = 0; slot < m_poolSize; ++slot) {
    EmitterParticle& p = m_pool[slot];
    if (p.life == 0) continue;
    ++p.age;
    // A particle with a life of 3 has age 1 and 2 after its first two Updates and is freed in the
    // third, so it can be drawn after two of them.
    if (p.age >= p.life) {
      p.life = 0;
      ++m_freeRecords;
      continue;
    }
    switch (m_frameMode) {
      case kFramesOverLife: {
        // Lives shorter than the frame count would divide by zero.
        const int perFrame = std::max(1, p.life / m_frameCount);
        // The division leaves a remainder that the upper limit absorbs: life 40 with 3 frames
        // gives 13 ticks each, and age 39 would ask for frame 3 but stays on 2.
        p.frame = static_cast<std::uint8_t>(std::min(p.age / perFrame, m_frameCount - 1));
        break;
      }
      case kFramesLoop:
        if (++p.frameTick == m_ticksPerFrame) {
          p.frameTick = 0;
          if (++p.frame >= m_frameCount) p.frame = 0;
        }
        break;
      default:
        break;
    }
    // Velocity changes before position, so acceleration already counts in the same tick: from
    // rest, an acceleration of 10 moves the particle 10, then 20.
    p.velocity += m_acceleration;
    p.position += p.velocity;
    p.scale += p.scaleVelocity;
    p.angle = static_cast<std::uint16_t>(p.angle + p.angularVelocity);
  }
}

}  // namespace K2d
