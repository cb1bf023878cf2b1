/*
 * Throws a burst of chips from a box and steers them by hand on top of the emitter. Each update
 * sets the fade from the timer, adds gravity and resolves map hits before the base class advances
 * the emitter. A velocity of zero marks a chip that has landed, and both gravity and collision
 * skip it. The effect stops once it is faded out or out of view.
 */
#include "gameplay/effects/effect_stone_hit_ground.h"

#include "engine/collision/collision_map.h"
#include "engine/collision/map_collision.h"
#include "gameplay/effects/effect_banks.h"
#include "gameplay/effects/effect_list.h"

namespace {

constexpr Fixed kGravity = kFxOne / 4;
// Classes 1 and 2 of the cells: ground and platforms.
constexpr std::uint32_t kChipProbeClasses = 6;

std::int16_t WholePixels(Fixed value) { return static_cast<std::int16_t>(value / kFxOne); }

}  // namespace

EffectStoneHitGround::EffectStoneHitGround(EffectList* pList, const K2d::CollisionBox& box)
    : EffectParticleBase(pList) {
  m_emitter.Init(EffectBanks::kStone, kChips);
  m_emitter.SetPalette(PaletteRef(EffectBanks::kStonePalette));
  m_emitter.SetPaletteIndex(1);
  m_emitter.SetDrawOptions(K2d::Emitter::kApplyAngle | K2d::Emitter::kUseEmitterAlpha);
  K2d::EmitterLogic& logic = m_emitter.GetLogic();
  logic.SetEmissionMode(K2d::EmitterLogic::kTickCount);
  logic.SetEmissionCount(1);
  logic.SetFrameMode(K2d::EmitterLogic::kFrameRandom);
  // One tick of emission at eight particles per tick releases the whole pool together.
  logic.SetRate(kChips * kFxOne);
  logic.SetLifeRange(60, 60);
  logic.SetDepthRange(82, 90);
  // The chips start upward at 2 to 4 pixels per tick; with kGravity the fastest stops rising after
  // 16 ticks.
  logic.SetVelocityRange(Vec2Fx(-2 * kFxOne, -4 * kFxOne), Vec2Fx(2 * kFxOne, -2 * kFxOne));
  logic.m_acceleration = Vec2Fx();
  logic.SetAngleRange(0, 65535);
  logic.m_angularVelocityMin = -2184;
  logic.m_angularVelocityMax = 2184;
  SetSpawnArea(box);
  if (pList && pList->GetCollisionMap()) {
    m_probe = pList->GetCollisionMap()->MakeProbe(MapProbe::kSelectClassBits, kChipProbeClasses);
    m_hasProbe = true;
  }
}

void EffectStoneHitGround::Update() {
  m_timer.Tick();
  // Truncation ends the fade early: after 58 ticks 152 is left and alpha is 1, after 59 it is 84
  // and alpha is 0, which stops the effect.
  const auto alpha = static_cast<std::uint8_t>(m_timer.Get() * 31 / kFxOne);
  m_emitter.SetAlpha(alpha);

  K2d::EmitterLogic& logic = m_emitter.GetLogic();
  EmitterParticle* pChips = logic.GetParticles();
  const int count = pChips ? std::min<int>(kChips, logic.GetPoolSize()) : 0;
  if (!logic.IsEmpty()) {
    for (int i = 0; i < count; ++i) {
      // Chips end with the effect, never by their own life.
      pChips[i].age = 0;
      if (!(pChips[i].velocity == Vec2Fx())) pChips[i].velocity.y += kGravity;
    }
  }
  if (m_hasProbe) CollideChips();

  EffectParticleBase::Update();
  // Update above never ends a chip effect (no chip expires), so this is still here.
  if (IsOutsideView() || alpha == 0) Stop();
}

void EffectStoneHitGround::CollideChips() {
  K2d::EmitterLogic& logic = m_emitter.GetLogic();
  EmitterParticle* pChips = logic.GetParticles();
  if (!pChips) return;
  const int count = std::min<int>(kChips, logic.GetPoolSize());
  for (int i = 0; i < count; ++i) {
    EmitterParticle& chip = pChips[i];
    if (chip.velocity == Vec2Fx()) continue;
    K2d::CollisionBox& box = m_boxes[i];
    Vec2Fx previous = chip.position;
    previous -= chip.velocity;
    box.previousX = WholePixels(previous.x);
    box.previousY = WholePixels(previous.y);
    box.x = WholePixels(chip.position.x);
    box.y = WholePixels(chip.position.y);
    box.left = box.right = box.top = box.bottom = 0;
    const std::uint8_t hit = CollideChipBoxWithMap(box, m_probe, 1, 2, 3);
    if (hit & 3) {
      // Half speed back: 2 pixels per tick to the right becomes 1 to the left.
      chip.velocity.x = -chip.velocity.x / 2;
      chip.angularVelocity = static_cast<std::int16_t>(-chip.angularVelocity / 2);
    }
    if (hit & 12) {
      // Stepping back by the velocity has to come before it is cleared, or the chip would stay
      // where it hit.
      chip.position -= chip.velocity;
      chip.velocity = Vec2Fx();
      chip.angularVelocity = 0;
    }
  }
}
