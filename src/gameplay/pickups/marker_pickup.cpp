/*
 * The gold crown, a pickup with its own touch test that asks for the girl alone. Pickup::Tick
 * calls CheckPickedUp, which calls OnPickedUp on overlap, and that retires the crown and its spawn
 * point. No life, coin or world record changes.
 */
#include "gameplay/pickups/marker_pickup.h"

#include "engine/k2d/anim_ge.h"
#include "engine/k2d/anim_spec.h"
#include "engine/k2d/collision_box.h"
#include "gameplay/entities/player_team_link.h"
#include "gameplay/entities/velora_entity.h"
#include "gameplay/level/velora_env_main.h"
#include "gameplay/pickups/pickup_banks.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref_list.h"

namespace {

constexpr K2d::AnimSpecPair kTurnPairs[] = {{6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}, {K2d::kAnimCmdRestart, 0}};
constexpr K2d::AnimSpec kTurn = K2d::MakeAnimSpec(PickupBanks::kCrownGold, 6, kTurnPairs);
constexpr std::uint32_t kDrawDepth = 80;

}  // namespace

MarkerPickup::MarkerPickup(VeloraEnvMain* pEnv, VeloraSP* pSpawnPoint) : Pickup(pEnv, pSpawnPoint) {
  if (pEnv) pEnv->GetObjectList().Add(this);
  SetAnim(new K2d::AnimGe(), true);
  SetDrawDepth(kDrawDepth);
  SetCullable(false);
  m_available = 1;
  SetSequence(&kTurn, true);
}

// Replaces the base test completely, so m_touched stays 0 for a crown. Without a team or a current
// girl the crown simply waits.
void MarkerPickup::CheckPickedUp() {
  if (!GetEnv() || !m_available) return;
  PlayerTeamLink* team = GetPlayerTeamLink();
  VeloraEntity* girl = team ? team->GetCurrentGirl() : nullptr;
  if (!girl) return;
  K2d::CollisionBox box;
  girl->GetCollisionBox(box, 0);
  if (TestRotatedCollision(0, box)) OnPickedUp();
}

void MarkerPickup::OnPickedUp() {
  // Cleared first, so a later CheckPickedUp returns at once and the sound plays a single time.
  m_available = 0;
  PlaySound(kSoundTaken);
  DisableSpawnPoint();
  Kill();
}

void MarkerPickup::Preload(FileRefList& list) { list.Add(FileManager::MakeRefAsync(PickupBanks::kCrownGold)); }
