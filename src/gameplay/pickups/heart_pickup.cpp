/*
 * The extra life: it loops its beat animation until a touch, then gives one life or, if
 * Lives::AddOne refuses, stays in place for a later try. The touch test and m_touched come from
 * Pickup, which calls OnPickedUp on every tick the contact lasts.
 */
#include "gameplay/pickups/heart_pickup.h"

#include "engine/k2d/anim_ge.h"
#include "engine/k2d/anim_spec.h"
#include "gameplay/hud/lives_counter.h"
#include "gameplay/level/velora_env_main.h"
#include "gameplay/pickups/pickup_banks.h"
#include "gameplay/pickups/pickup_world_link.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref_list.h"

namespace {

// Frames 0 to 10 in order, then the restart command loops the beat.
constexpr K2d::AnimSpecPair kBeatPairs[] = {{6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4},  {6, 5},
                                            {6, 6}, {6, 7}, {6, 8}, {6, 9}, {6, 10}, {K2d::kAnimCmdRestart, 0}};
constexpr K2d::AnimSpec kBeat = K2d::MakeAnimSpec(PickupBanks::kExtraLife, 2, kBeatPairs);
constexpr std::uint32_t kDrawDepth = 80;

}  // namespace

HeartPickup::HeartPickup(VeloraEnvMain* pEnv, VeloraSP* pSpawnPoint) : Pickup(pEnv, pSpawnPoint) {
  if (pEnv) pEnv->GetObjectList().Add(this);
  SetAnim(new K2d::AnimGe(), true);
  SetDrawDepth(kDrawDepth);
  m_available = 1;
  SetSequence(&kBeat, true);
}

void HeartPickup::OnPickedUp() {
  // Asked first because nothing may be removed when no life was added: the early return leaves the
  // heart available and its spawn point enabled.
  if (!Lives::AddOne()) {
    // Full: the heart stays, and says so once per touch.
    if (!m_touched) PlaySound(kSoundFull);
    return;
  }
  PlaySound(kSoundLife);
  m_available = 0;
  DisableSpawnPoint();
  Kill();
  if (PickupWorldLink* world = GetPickupWorldLink()) world->SetHeartCollected();
}

void HeartPickup::Preload(FileRefList& list) {
  list.Add(FileManager::MakeRefAsync(PickupBanks::kExtraLife));
  GameSound::PreloadSound(kSoundLife);
}
