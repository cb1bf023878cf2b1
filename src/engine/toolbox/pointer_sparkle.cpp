/*
 * Sets up the pointer's emitter once, then moves its origin and advances it by one tick per call.
 */
#include "engine/toolbox/pointer_sparkle.h"

namespace ToolBox {

std::unique_ptr<ReticleEntityEmitter> MakePointerSparkle() {
  auto sparkle = std::make_unique<ReticleEntityEmitter>(kPointerSparkleFile, kPointerSparkleParticles);
  ReticleEmitter& emitter = *sparkle->GetReticleEmitter();
  emitter.SetTransformFlags(Emitter::kScaleParticles | Emitter::kRotateParticles);
  ReticleEmitterLogic& logic = emitter.GetLogic();
  logic.SetRotationRange(0, 90);
  logic.SetLifetimeRange(150, 200);
  // From the default scale of 1, a particle shrinks to nothing in about 50 to 143 ticks, so its
  // size ends it before its lifetime does.
  logic.SetScaleSpeedRange(Vec2(-0.007f, -0.007f), Vec2(-0.02f, -0.02f));
  logic.SetSpinRange(1, 5);
  logic.SetColor(0xff58ff);
  logic.SetPaused(0);
  return sparkle;
}

void UpdatePointerSparkle(ReticleEntityEmitter& sparkle, const Vec2& position) {
  // Set before the update, so particles born in this tick start at the new position.
  sparkle.GetReticleEmitter()->GetLogic().SetOrigin(position);
  sparkle.Update();
}

}  // namespace ToolBox
