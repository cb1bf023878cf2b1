/*
 * The shared part of the pickups: it places one at its spawn point and tests it each tick against
 * the player. Tick runs the touch test before the animation, and an overlap calls the subclass's
 * OnPickedUp. The sound player and the world link are shared by all pickups.
 */
#include "gameplay/pickups/pickup.h"

#include "engine/k2d/collision_box.h"
#include "gameplay/entities/player_team_link.h"
#include "gameplay/entities/velora_entity.h"
#include "gameplay/level/velora_env_main.h"
#include "gameplay/level/velora_sp.h"
#include "gameplay/pickups/pickup_world_link.h"

namespace {

constexpr std::int8_t kPriority = 100;
constexpr std::int8_t kVolume = 127;
constexpr std::int8_t kPan = 64;
constexpr int kGirlBox = 0;
constexpr int kCatBox = 2;

void PlayThroughGameSound(SoundId sound) { GameSound::PlayEffect(sound, kPriority, kVolume, kPan, 0, kFxOne); }

// Never null: SetSoundPlayer turns null back into this default, so PlaySound calls it unchecked.
Pickup::SoundPlayer s_soundPlayer = &PlayThroughGameSound;
PickupWorldLink* s_pWorldLink = nullptr;

}  // namespace

PickupWorldLink* GetPickupWorldLink() { return s_pWorldLink; }
void SetPickupWorldLink(PickupWorldLink* pLink) { s_pWorldLink = pLink; }

Pickup::Pickup(VeloraEnvMain* pEnv, VeloraSP* pSpawnPoint)
    : K2d::EntityAnim(pEnv), m_pVeloraEnv(pEnv), m_pVeloraSpawnPoint(pSpawnPoint) {
  if (pSpawnPoint) {
    SetSpawnPoint(pSpawnPoint);
    SetId(pSpawnPoint->GetRecord().GetType());
    Vec2Fx position;
    pSpawnPoint->GetPosition(position);
    SetPosition(position);
  }
}

void Pickup::Tick() {
  CheckPickedUp();
  K2d::EntityAnim::Tick();
}

void Pickup::CheckPickedUp() {
  if (!GetEnv() || !m_available) return;
  PlayerTeamLink* team = GetPlayerTeamLink();
  if (!team) return;
  K2d::CollisionBox box;
  // The cat goes first: while it is out, the girl's box is not tested at all.
  if (VeloraEntity* cat = team->GetOutCat()) {
    cat->GetCollisionBox(box, kCatBox);
  } else if (VeloraEntity* girl = team->GetCurrentGirl()) {
    girl->GetCollisionBox(box, kGirlBox);
  } else {
    return;
  }
  if (TestRotatedCollision(0, box)) {
    // OnPickedUp runs before m_touched is set, so it reads the result of the previous test: 0 on
    // first contact, 1 while contact lasts. The object must still exist when it returns.
    OnPickedUp();
    m_touched = 1;
  } else {
    m_touched = 0;
  }
}

void Pickup::DisableSpawnPoint() {
  if (m_pVeloraSpawnPoint) m_pVeloraSpawnPoint->SetEnabled(false);
}

void Pickup::SetSoundPlayer(SoundPlayer player) { s_soundPlayer = player ? player : &PlayThroughGameSound; }
void Pickup::PlaySound(SoundId sound) { s_soundPlayer(sound); }
