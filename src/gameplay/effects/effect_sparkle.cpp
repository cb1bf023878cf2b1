/*
 * Configures an endless emitter that scatters slow, spinning sparkles around a point, and maps
 * object types to its colours. The colour selects both the bank and the palette index. As the
 * continuous mode keeps IsAlive false, a sparkle never takes a reference to itself, so its creator
 * must hand it to a holder.
 */
#include "gameplay/effects/effect_sparkle.h"

#include "gameplay/effects/effect_banks.h"
#include "runtime/base/assert.h"

namespace {

// Object types of the sparkle emitters.
constexpr std::uint32_t SPARKLE_PELIANE_OBJ = 65;
constexpr std::uint32_t SPARKLE_TAMSEL_OBJ = 66;
constexpr std::uint32_t SPARKLE_SABETH_OBJ = 68;
constexpr std::uint32_t SPARKLE_ORISKA_OBJ = 69;

}  // namespace

EffectSparkle::EffectSparkle(EffectList* pList, const Vec2Fx& position, std::uint8_t colour)
    : EffectParticleBase(pList) {
  if (colour >= kColourCount) Assert(false, "EffectSparkle: Invalid palette.");
  m_emitter.Init(EffectBanks::kSparkle[colour], 8);
  m_emitter.SetPalette(PaletteRef(EffectBanks::kSparklePalette));
  m_emitter.SetPaletteIndex(colour);
  m_emitter.SetDrawOptions(K2d::Emitter::kApplyAngle);
  K2d::EmitterLogic& logic = m_emitter.GetLogic();
  logic.SetEmissionMode(K2d::EmitterLogic::kContinuous);
  logic.SetFrameMode(K2d::EmitterLogic::kFramesOverLife);
  // In 20.12 per tick: 546 / 4096 over a life of 60 ticks comes to just under 8 particles, the
  // size of the pool.
  logic.SetRate(546);
  logic.SetLifeRange(60, 60);
  logic.SetDepthRange(82, 90);
  logic.m_position = position;
  logic.m_offsetMin = Vec2Fx(-8 * kFxOne, -8 * kFxOne);
  logic.m_offsetMax = Vec2Fx(8 * kFxOne, 8 * kFxOne);
  // Up to a quarter pixel per tick each way, so a sparkle drifts at most 15 pixels per axis in its
  // life.
  logic.SetVelocityRange(Vec2Fx(-kFxOne / 4, -kFxOne / 4), Vec2Fx(kFxOne / 4, kFxOne / 4));
  logic.SetAngleRange(0, 65535);
  logic.m_angularVelocityMin = -303;
  logic.m_angularVelocityMax = 303;
}

std::uint8_t SparkleColourForType(std::uint32_t sparkleType) {
  const bool known = (sparkleType == SPARKLE_TAMSEL_OBJ) || (sparkleType == SPARKLE_SABETH_OBJ) ||
                     (sparkleType == SPARKLE_PELIANE_OBJ) || (sparkleType == SPARKLE_ORISKA_OBJ);
  // The check's long text leaves no room for the type in the report: say it first.
  if (!known) DebugPrintf("Invalid sparkle type %d\n", static_cast<int>(sparkleType));
  // clang-format off
  Assert( ( (sparkleType == SPARKLE_TAMSEL_OBJ) || (sparkleType == SPARKLE_SABETH_OBJ) || (sparkleType == SPARKLE_PELIANE_OBJ) || (sparkleType == SPARKLE_ORISKA_OBJ) ),
         "Invalid sparkle type %d\n", static_cast<int>(sparkleType));
  // clang-format on
  switch (sparkleType) {
    case SPARKLE_PELIANE_OBJ: return 2;
    case SPARKLE_TAMSEL_OBJ: return 0;
    case SPARKLE_SABETH_OBJ: return 1;
    // Only type 69 gets here, since the check above is fatal for an unknown type.
    default: return 3;
  }
}
