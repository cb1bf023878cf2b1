/*
 * Runs a fixed pool of particles, where emission fills free slots and the update moves, fades and
 * frees them. BuildPool must come first, since it allocates the slots and resets the settings.
 * Each tick, Update emits through Emit and InitParticle and then walks the whole pool. The free
 * count has to match the slots with life 0, because Emit stops on it and the end of an effect is
 * judged by it.
 */
#include "engine/toolbox/tb_emitter_logic.h"

#include <algorithm>

#include "engine/k2d/random_range.h"
#include "engine/toolbox/tb_math.h"

namespace ToolBox {

using TBMath::RandomFloatRange;

// Overwrites the settings as well as the pool, so setters called before it lose their effect.
void EmitterLogic::BuildPool(std::uint16_t maxParticles, std::uint8_t frameCount) {
  m_frameMode = kFrameByAge;
  m_framePeriod = 4;
  m_frameCount = frameCount;
  m_alphaMin = m_alphaMax = 255;
  m_alphaSpeedMin = m_alphaSpeedMax = 0.0f;
  m_emissionMode = kContinuous;
  m_remaining = 0;
  m_particles = std::make_unique<Particle[]>(maxParticles);
  m_maxParticles = maxParticles;
  m_freeParticles = maxParticles;
  m_rate = 1.0f;
  m_accumulator = 0.0f;
  m_depthMin = m_depthMax = 0;
  m_lifeMin = 40;
  m_lifeMax = 60;
  m_origin = Vec2(0.0f, 0.0f);
  m_positionMin = m_positionMax = Vec2(0.0f, 0.0f);
  m_velocityMin = Vec2(-1.0f, -1.0f);
  m_velocityMax = Vec2(1.0f, 1.0f);
  m_acceleration = Vec2(0.0f, 0.0f);
  m_rotationMin = m_rotationMax = 0;
  m_spinMin = m_spinMax = 0;
  m_scaleMin = m_scaleMax = Vec2(1.0f, 1.0f);
  m_scaleSpeedMin = m_scaleSpeedMax = Vec2(0.0f, 0.0f);
  m_uniformScale = 1;
  m_color = 0xffffff;
}

void EmitterLogic::Emit() {
  // A full pool also leaves the accumulator alone, so no backlog builds up to burst out later.
  if (m_freeParticles == 0 || IsEmissionOver()) return;
  // Fractional rates carry over: at 0.4 per tick the sum reaches 1.2 on the third tick, one
  // particle is born and 0.2 remains.
  m_accumulator += m_rate;
  int n = static_cast<int>(m_accumulator);
  m_accumulator -= static_cast<float>(n);
  // What finds no free slot this tick is lost.
  for (std::uint16_t slot = 0; slot < m_maxParticles && n > 0; ++slot) {
    // Checked for each slot, since a particle-count budget can run out in the middle of a tick.
    if (IsEmissionOver()) break;
    Particle& p = m_particles[slot];
    if (p.life != 0) continue;
    if (m_emissionMode == kParticleCount) --m_remaining;
    --n;
    --m_freeParticles;
    InitParticle(p);
  }
}

void EmitterLogic::InitParticle(Particle& p) {
  p.position = Vec2(RandomFloatRange(m_positionMin.x, m_positionMax.x), RandomFloatRange(m_positionMin.y, m_positionMax.y));
  p.position += m_origin;
  p.velocity = Vec2(RandomFloatRange(m_velocityMin.x, m_velocityMax.x), RandomFloatRange(m_velocityMin.y, m_velocityMax.y));
  // One draw serves both axes, which keeps the particle's proportions; the y ranges are ignored in
  // this mode.
  if (m_uniformScale) {
    const float s = RandomFloatRange(m_scaleMin.x, m_scaleMax.x);
    const float v = RandomFloatRange(m_scaleSpeedMin.x, m_scaleSpeedMax.x);
    p.scale = Vec2(s, s);
    p.scaleSpeed = Vec2(v, v);
  } else {
    p.scale.x = RandomFloatRange(m_scaleMin.x, m_scaleMax.x);
    p.scale.y = RandomFloatRange(m_scaleMin.y, m_scaleMax.y);
    p.scaleSpeed.x = RandomFloatRange(m_scaleSpeedMin.x, m_scaleSpeedMax.x);
    p.scaleSpeed.y = RandomFloatRange(m_scaleSpeedMin.y, m_scaleSpeedMax.y);
  }
  p.age = 0;
  p.depth = static_cast<std::int16_t>(RandomFloatRange(m_depthMin, m_depthMax));
  const int life = m_lifeMin == m_lifeMax ? m_lifeMin : m_lifeMin + RandomInt(m_lifeMax - m_lifeMin);
  // A life of 0 would read as a free slot that the free count has already
  // taken; 1 is just as short-lived and keeps the count true.
  p.life = static_cast<std::uint16_t>(std::max(1, life));
  p.frame = 0;
  p.frameTick = 0;
  p.rotation = static_cast<std::uint16_t>(static_cast<int>(RandomFloatRange(m_rotationMin, m_rotationMax)));
  p.spin = static_cast<std::int16_t>(RandomFloatRange(m_spinMin, m_spinMax));
  p.alpha = static_cast<std::uint8_t>(m_alphaMin == m_alphaMax ? m_alphaMin : m_alphaMin + RandomInt(m_alphaMax - m_alphaMin));
  p.alphaFraction = 0;
  p.alphaSpeed = RandomFloatRange(m_alphaSpeedMin, m_alphaSpeedMax);
  p.color = m_color;
  // Comes after the reset of the frame to 0, which would otherwise undo the random choice. Update
  // leaves this frame as it is.
  if (m_frameMode == kFrameRandom) p.frame = static_cast<std::uint8_t>(GetRandomFrame());
}

int EmitterLogic::GetRandomFrame() { return RandomInt(std::max<int>(1, m_frameCount)); }

void ReticleEmitterLogic::Update() {
  // Emission runs first, so a new particle is aged and moved in the tick of its birth. Pausing
  // stops births only; living particles go on.
  if (!m_paused) Emit();
  for (std::uint16_t slot = 0; slot < m_maxParticles; ++slot) {
    Particle& p = m_particles[slot];
    if (p.life == 0) continue;
    ++p.age;
    // Life is cleared and the free count raised together, which makes the slot available to the
    // next Emit.
    if (p.age >= p.life || p.scale.x == 0.0f || p.scale.y == 0.0f) {
      p.life = 0;
      ++m_freeParticles;
      continue;
    }
    const int frames = std::max<int>(1, m_frameCount);
    switch (m_frameMode) {
      case kFrameByAge: {
        // A life of 60 over 4 frames gives 15 ticks each, so age 30 shows frame 2. The division
        // rounds down, so a life of 10 gives 2 ticks each and age 9 would reach frame 4; the
        // minimum holds it at 3.
        const int perFrame = p.life / frames;
        // Shorter than the frame count: the last frame, never a division by zero.
        p.frame = static_cast<std::uint8_t>(perFrame == 0 ? frames - 1 : std::min(p.age / perFrame, frames - 1));
        break;
      }
      case kFrameCycle:
        if (++p.frameTick >= m_framePeriod) {
          p.frameTick = 0;
          if (++p.frame >= frames) p.frame = 0;
        }
        break;
      default:
        break;
    }
    p.velocity += m_acceleration;
    p.position += p.velocity;
    p.scale += p.scaleSpeed;
    // Stops a shrinking particle at exactly 0, the value that the draw skips and the next tick
    // frees; a negative scale would mirror it instead.
    p.scale.x = std::max(0.0f, p.scale.x);
    p.scale.y = std::max(0.0f, p.scale.y);
    p.rotation = static_cast<std::uint16_t>(p.rotation + p.spin);
    // Rebuilds the alpha with its fraction so that slow fades add up: 200 with a speed of -0.3
    // becomes 199.7, stored as 199 and 179/256.
    const float a = std::clamp(p.alpha + p.alphaFraction / 256.0f + p.alphaSpeed, 0.0f, 255.0f);
    p.alpha = static_cast<std::uint8_t>(a);
    p.alphaFraction = static_cast<std::uint8_t>((a - p.alpha) * 256.0f);
    // Faded out: freed on the next tick.
    if (p.alpha == 0) p.age = p.life;
  }
  // In this mode the budget counts ticks, not births, and it stops at 0.
  if (m_emissionMode == kTickCount && m_remaining > 0) --m_remaining;
}

}  // namespace ToolBox
