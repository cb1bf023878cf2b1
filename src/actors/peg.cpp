/*
 * Reacts to a hit by attaching Oriska to the peg, and otherwise just stands still. UpdateState
 * moves it from the spawn state to idle, where InitState starts its one sequence; OnHit leaves
 * health and state alone.
 */
#include "actors/peg.h"

#include "engine/k2d/anim_ge.h"
#include "gameplay/characters/oriska.h"
#include "gameplay/characters/velora_player.h"
#include "gameplay/level/velora_env_main.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref_list.h"

namespace {

constexpr K2d::AnimSpecPair kStillPairs[] = {{1, 0}, {K2d::kAnimCmdEnd, 0}};
constexpr K2d::AnimSpec kStill = K2d::MakeAnimSpec(Peg::kBankName, Peg::kPaletteIndex, kStillPairs);
constexpr std::uint8_t kStateIdle = 2;

}  // namespace

const K2d::AnimSpec& Peg::StillSequence() { return kStill; }

Peg::Peg(VeloraEnvMain* pEnv, VeloraSP* pSpawnPoint) : VeloraEnemy(pEnv, pSpawnPoint) {
  if (pEnv) pEnv->GetEnemyList().Add(this);
  SetAnim(new K2d::AnimGe(), true);
  SetDrawDepth(kDrawDepth);
  SetHealth(kHealth);
  SetProjectileHitsEnabled(false);
  // Made without a scene record in tests and tools; the girls find it by type.
  SetId(kTypePeg);
}

Peg::~Peg() = default;

void Peg::Preload(FileRefList& list) { list.Add(FileManager::MakeRefAsync(kBankName)); }

void Peg::InitState() {
  if (GetState() != kStateIdle) return;
  GetVelocity().x = 0;
  SetSequence(&kStill, false);
}

void Peg::UpdateState() {
  if (GetState() == K2d::kStateSpawn) SetState(kStateIdle, true);
}

void Peg::OnHit(Fixed damage) {
  (void)damage;
  VeloraPlayer* pTeam = VeloraPlayer::GetInstance();
  if (!pTeam || pTeam->GetCurrentGirlIndex() != kOriskaIndex) return;
  auto* pOriska = dynamic_cast<Oriska*>(pTeam->GetCurrentGirl());
  // Y grows downwards. With Oriska at 200 the peg must be above 150, so a peg at exactly 150 is
  // out of reach.
  if (!pOriska || GetY() >= pOriska->GetY() - kMinHeight) return;
  pOriska->SetState(Oriska::kStatePull, true);
  Vec2Fx hand = pOriska->GetPosition();
  // Her position is at her feet, so the offset lifts the point 45 units to her hand before the
  // angle is taken.
  const Angle angle = AngleToPoint(hand, 0, -kHandHeight);
  pOriska->SetAnchor(GetPosition(), angle);
}
