// The pool and emission rules of a world particle emitter, in 20.12 fixed point.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/k2d/emitter_particle.h"
#include "runtime/base/vec2fx.h"

namespace K2d {

class EmitterLogic {
 public:
  enum FrameMode : std::uint32_t { kFramesOverLife = 0, kFramesLoop = 1, kFrameRandom = 2 };
  enum EmissionMode : std::uint32_t { kContinuous = 0, kParticleCount = 1, kTickCount = 2 };

  // A bank kept in 8 bits can hold 1 to 255 frames.
  static constexpr int kMaxFrames = 255;

  EmitterLogic() = default;
  virtual ~EmitterLogic() = default;
  EmitterLogic(const EmitterLogic&) = delete;
  EmitterLogic& operator=(const EmitterLogic&) = delete;

  // Makes the pool and sets every default. bankName only names the bank in the
  // check of frameCount (1..255: a count of 0 would divide by zero later).
  void Init(const char* bankName, std::uint16_t maxParticles, int frameCount);

  virtual void Update();
  virtual void InitParticle(EmitterParticle& particle);
  virtual int GetRandomFrame();

  void SetFrameMode(std::uint32_t mode) { m_frameMode = mode; }
  void SetEmissionMode(std::uint32_t mode) { m_emissionMode = mode; }
  void SetEmissionCount(std::uint16_t count) { m_emissionCount = count; }
  void SetRate(std::uint32_t rate) { m_rate = rate; }
  void SetDepthRange(std::uint8_t min, std::uint8_t max) { m_depthMin = min; m_depthMax = max; }
  void SetLifeRange(std::uint16_t min, std::uint16_t max) { m_lifeMin = min; m_lifeMax = max; }
  void SetVelocityRange(const Vec2Fx& min, const Vec2Fx& max) { m_velocityMin = min; m_velocityMax = max; }
  void SetAngleRange(std::uint32_t min, std::uint32_t max) { m_angleMin = min; m_angleMax = max; }

  bool IsEmpty() const { return m_freeRecords == m_poolSize; }
  // Every record free at once; the pool itself stays.
  void FreeParticles();
  std::uint32_t GetEmissionMode() const { return m_emissionMode; }

  std::uint16_t GetPoolSize() const { return m_poolSize; }
  std::uint16_t GetFreeRecords() const { return m_freeRecords; }
  std::uint16_t GetEmissionCount() const { return m_emissionCount; }
  std::uint32_t GetRateAccumulator() const { return m_rateAccumulator; }
  std::uint8_t GetFrameCount() const { return m_frameCount; }
  const EmitterParticle* GetParticles() const { return m_pool.get(); }
  EmitterParticle* GetParticles() { return m_pool.get(); }

  // Written directly by the owner.
  std::uint32_t m_frameMode = kFramesOverLife;
  std::uint8_t m_ticksPerFrame = 4;
  std::uint8_t m_alpha = 31;
  std::uint8_t m_depthMin = 0, m_depthMax = 0;
  std::uint16_t m_lifeMin = 40, m_lifeMax = 60;
  Vec2Fx m_position;
  Vec2Fx m_offsetMin, m_offsetMax;
  Vec2Fx m_velocityMin{-kFxOne, -kFxOne}, m_velocityMax{kFxOne, kFxOne};
  Vec2Fx m_acceleration;
  // Not set by Init; 0 to 0 until the owner sets it, which draws no number.
  std::uint32_t m_angleMin = 0, m_angleMax = 0;
  std::int16_t m_angularVelocityMin = 0, m_angularVelocityMax = 0;
  Vec2Fx m_scaleMin{kFxOne, kFxOne}, m_scaleMax{kFxOne, kFxOne};
  Vec2Fx m_scaleVelocityMin, m_scaleVelocityMax;
  std::uint8_t m_uniformScale = 0;
  std::uint32_t m_color = 0xffffff;
  std::uint32_t m_colorExtra = 0;

 protected:
  void EmitStep();
  void ParticleStep();

  std::uint8_t m_frameCount = 0;
  std::uint32_t m_emissionMode = kContinuous;
  std::uint16_t m_emissionCount = 0;
  std::unique_ptr<EmitterParticle[]> m_pool;
  std::uint16_t m_poolSize = 0;
  std::uint16_t m_freeRecords = 0;
  std::uint32_t m_rate = kFxOne;
  std::uint32_t m_rateAccumulator = 0;
};

}  // namespace K2d
