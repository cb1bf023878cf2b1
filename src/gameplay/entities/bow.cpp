/*
 * Drives an arrow through its states on top of the projectile base. UpdateState moves it against
 * the map and picks the next state, and InitState does the one-time work of the state entered. The
 * spawn state gives way to flying on the first update, where the velocity is taken from the angle.
 * OnImpact can be called from outside that chain and leads through the impact animation to
 * removal.
 */
#include "gameplay/entities/bow.h"

#include "engine/k2d/anim_ge.h"
#include "engine/k2d/random_range.h"
#include "runtime/gamesound/game_sound.h"

namespace {

constexpr K2d::AnimSpecPair kFlyingPairs[] = {{1, 0}, {K2d::kAnimCmdRestart, 0}};
constexpr K2d::AnimSpecPair kImpactPairs[] = {{5, 16}, {5, 17}, {5, 18}, {5, 19}, {K2d::kAnimCmdEnd, 0}};
constexpr K2d::AnimSpec kFlying = K2d::MakeAnimSpec(Bow::kBankName, 0, kFlyingPairs);
constexpr K2d::AnimSpec kImpact = K2d::MakeAnimSpec(Bow::kBankName, 0, kImpactPairs);

constexpr std::int8_t kImpactPriority = 80;
constexpr std::int8_t kImpactVolume = 127;
constexpr std::int8_t kCentrePan = 64;

}  // namespace

const K2d::AnimSpec& Bow::FlyingSequence() { return kFlying; }
const K2d::AnimSpec& Bow::ImpactSequence() { return kImpact; }

Bow::Bow(VeloraEnvMain* pEnv, Fixed x, Fixed y, Angle angle) : Projectile(pEnv, Vec2Fx(x, y), angle, kSpeed) {
  SetAnim(new K2d::AnimGe(), true);
  SetSequence(&kFlying, true);
  SetDrawDepth(kDrawDepth);
  SetId(kTypeBow);
  SetRotation(angle);
  SetTipOffset(kTipOffset);
}

Bow::~Bow() = default;

void Bow::InitState() {
  switch (GetState()) {
    case K2d::kStateSpawn: SetSequence(&kFlying, false); break;
    case kStateFlying: GetVelocity() = GetVelocityFromAngle(); break;
    case kStateImpact:
      GetVelocity() = Vec2Fx::kZero;
      SetSequenceAndAdvance(&kImpact, true, 0);
      GameSound::PlayEffectUnique(RandomInt(2) == 0 ? kSoundImpact1 : kSoundImpact2, kImpactPriority, kImpactVolume,
                                  kCentrePan, 0);
      break;
    default: break;
  }
}

void Bow::UpdateState() {
  MoveWithCollision();
  switch (GetState()) {
    case K2d::kStateSpawn: SetState(kStateFlying, true); break;
    case kStateGone:
      if (GetEnv()) K2d::Entity::Kill();
      break;
    case kStateImpact:
      if (IsSequenceFinished()) SetState(kStateGone, true);
      break;
    default: break;
  }
}

void Bow::OnImpact() {
  // The map check in Projectile::Tick and an enemy's projectile test can both report a hit for one
  // arrow, so a later call must not restart the impact and its sound.
  const std::uint8_t state = GetState();
  if (state != kStateImpact && state != kStateGone) SetState(kStateImpact, true);
}
