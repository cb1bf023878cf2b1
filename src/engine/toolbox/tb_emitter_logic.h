// The ToolBox's float particle pool and its emission rules.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/toolbox/tb_particle.h"
#include "runtime/base/vec2.h"

namespace ToolBox {

// Holds the pool, the ranges from which new particles are drawn and the emission budget. Setters
// change only these stored values, so a range or colour affects particles born later, while the
// acceleration, frame mode and frame period act on living ones at the next update. Derived classes
// supply the per-tick update and call Emit from it.
class EmitterLogic {
 public:
  // By age spreads the frames over the life, cycle steps on after each frame period, and random
  // keeps the frame chosen at birth.
  enum FrameMode : std::uint32_t { kFrameByAge = 0, kFrameCycle = 1, kFrameRandom = 2 };
  // Continuous emission ignores the remaining budget; the other two spend it per particle born or
  // per tick.
  enum EmissionMode : std::uint32_t { kContinuous = 0, kParticleCount = 1, kTickCount = 2 };

  EmitterLogic() = default;
  virtual ~EmitterLogic() = default;
  EmitterLogic(const EmitterLogic&) = delete;
  EmitterLogic& operator=(const EmitterLogic&) = delete;

  // Zeroed particles and every default; the pool is made here and nowhere else.
  void BuildPool(std::uint16_t maxParticles, std::uint8_t frameCount);

  // Only the pointer sparkle's logic moves particles; see ReticleEmitterLogic.
  virtual void Update() = 0;
  // Fills a slot that Emit has already taken from the free count, so it must leave a life of at
  // least 1.
  virtual void InitParticle(Particle& particle);
  // Treats a frame count of 0 as 1, so the random draw has a non-empty range.
  virtual int GetRandomFrame();

  // A counted mode with nothing remaining is over at once, so the budget has to be set along with
  // the mode.
  bool IsEmissionOver() const { return m_emissionMode != kContinuous && m_remaining == 0; }
  // Also true before the first emission and for an empty pool, so it does not prove by itself that
  // an effect has run.
  bool AllParticlesFree() const { return m_freeParticles == m_maxParticles; }

  // Expects min not above max. Equal values give a fixed life without a random draw.
  void SetLifeRange(std::uint16_t min, std::uint16_t max) { m_lifeMin = min; m_lifeMax = max; }
  void SetLifetimeRange(std::uint16_t min, std::uint16_t max) { SetLifeRange(min, max); }
  void SetRotationRange(std::uint16_t min, std::uint16_t max) { m_rotationMin = min; m_rotationMax = max; }
  // Degrees added to the rotation per tick; negative values turn the other way.
  void SetSpinRange(std::int16_t min, std::int16_t max) { m_spinMin = min; m_spinMax = max; }
  // Added to the scale each tick, so negative values shrink. With uniform scale on, only the x
  // parts are used.
  void SetScaleSpeedRange(const Vec2& min, const Vec2& max) { m_scaleSpeedMin = min; m_scaleSpeedMax = max; }
  void SetColor(std::uint32_t color) { m_color = color; }
  // Added to the position at birth, so moving the origin leaves living particles behind as a
  // trail.
  void SetOrigin(const Vec2& origin) { m_origin = origin; }

  void SetFrameMode(std::uint32_t mode) { m_frameMode = mode; }
  // Ticks per frame in cycle mode; 0 behaves like 1, because the tick is raised before it is
  // compared.
  void SetFramePeriod(std::uint8_t ticks) { m_framePeriod = ticks; }
  void SetFrameCount(std::uint8_t count) { m_frameCount = count; }
  void SetAlphaRange(std::uint8_t min, std::uint8_t max) { m_alphaMin = min; m_alphaMax = max; }
  void SetAlphaSpeedRange(float min, float max) { m_alphaSpeedMin = min; m_alphaSpeedMax = max; }
  void SetEmissionMode(std::uint32_t mode) { m_emissionMode = mode; }
  // Particles or ticks still to come, depending on the emission mode.
  void SetRemaining(std::uint16_t remaining) { m_remaining = remaining; }
  // Particles per tick, fractions allowed; 0.25 yields one every fourth tick.
  void SetRate(float rate) { m_rate = rate; }
  void SetDepthRange(std::int16_t min, std::int16_t max) { m_depthMin = min; m_depthMax = max; }
  void SetPositionRange(const Vec2& min, const Vec2& max) { m_positionMin = min; m_positionMax = max; }
  void SetVelocityRange(const Vec2& min, const Vec2& max) { m_velocityMin = min; m_velocityMax = max; }
  void SetAcceleration(const Vec2& a) { m_acceleration = a; }
  void SetScaleRange(const Vec2& min, const Vec2& max) { m_scaleMin = min; m_scaleMax = max; }
  void SetUniformScale(bool on) { m_uniformScale = on ? 1 : 0; }

  std::uint8_t GetFrameCount() const { return m_frameCount; }
  std::uint16_t GetMaxParticles() const { return m_maxParticles; }
  std::uint16_t GetFreeParticles() const { return m_freeParticles; }
  std::uint16_t GetRemaining() const { return m_remaining; }
  float GetAccumulator() const { return m_accumulator; }
  const Vec2& GetOrigin() const { return m_origin; }
  const Particle* GetParticles() const { return m_particles.get(); }
  // Writing a life through this pointer bypasses the free count, which must then be kept in step
  // by hand.
  Particle* GetParticles() { return m_particles.get(); }

 protected:
  void Emit();

  std::uint32_t m_frameMode = kFrameByAge;
  std::uint8_t m_framePeriod = 4;
  std::uint8_t m_frameCount = 1;
  std::uint8_t m_alphaMin = 255, m_alphaMax = 255;
  float m_alphaSpeedMin = 0.0f, m_alphaSpeedMax = 0.0f;
  std::uint32_t m_emissionMode = kContinuous;
  std::uint16_t m_remaining = 0;
  // Null until BuildPool runs; the maximum of 0 keeps loops over the pool from touching it.
  std::unique_ptr<Particle[]> m_particles;
  std::uint16_t m_maxParticles = 0;
  // Equals the number of slots whose life is 0. Emit lowers it and the update raises it.
  std::uint16_t m_freeParticles = 0;
  float m_rate = 1.0f;
  // The fraction of a particle carried into the next tick, below 1 between calls.
  float m_accumulator = 0.0f;
  std::int16_t m_depthMin = 0, m_depthMax = 0;
  std::uint16_t m_lifeMin = 40, m_lifeMax = 60;
  Vec2 m_origin{0.0f, 0.0f};
  Vec2 m_positionMin{0.0f, 0.0f}, m_positionMax{0.0f, 0.0f};
  Vec2 m_velocityMin{-1.0f, -1.0f}, m_velocityMax{1.0f, 1.0f};
  Vec2 m_acceleration{0.0f, 0.0f};
  std::uint16_t m_rotationMin = 0, m_rotationMax = 0;
  std::int16_t m_spinMin = 0, m_spinMax = 0;
  Vec2 m_scaleMin{1.0f, 1.0f}, m_scaleMax{1.0f, 1.0f};
  Vec2 m_scaleSpeedMin{0.0f, 0.0f}, m_scaleSpeedMax{0.0f, 0.0f};
  std::uint8_t m_uniformScale = 1;
  std::uint32_t m_color = 0xffffff;
};

// The pointer sparkle's logic: frees particles of zero scale, clamps scales at
// 0 and fades the alpha with its fraction.
class ReticleEmitterLogic : public EmitterLogic {
 public:
  void Update() override;
  void SetPaused(std::uint8_t paused) { m_paused = paused; }
  std::uint8_t IsPaused() const { return m_paused; }

 private:
  // Starts paused, so nothing is born until the owner has configured the logic and clears this.
  std::uint8_t m_paused = 1;
};

}  // namespace ToolBox
