/*
 * Builds a pickup that gets its turning animation only while its coin is still to be had, and
 * credits it when it is taken. Gold and silver coins go by their spawn point's index: the
 * constructor asks the world's coin manager about that number, and OnPickedUp marks it there. A
 * bravery coin has no number and adds to the team's gauge.
 */
#include "gameplay/pickups/coin.h"

#include "engine/k2d/anim_ge.h"
#include "engine/k2d/anim_spec.h"
#include "gameplay/entities/player_team_link.h"
#include "gameplay/level/velora_env_main.h"
#include "gameplay/level/velora_sp.h"
#include "gameplay/pickups/coin_manager.h"
#include "gameplay/pickups/pickup_banks.h"
#include "gameplay/pickups/pickup_world_link.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref_list.h"

namespace {

constexpr K2d::AnimSpecPair kTurnPairs[] = {{6, 0}, {6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}, {K2d::kAnimCmdRestart, 0}};
constexpr K2d::AnimSpec kGoldTurn = K2d::MakeAnimSpec(PickupBanks::kCrownGold, 0, kTurnPairs);
constexpr K2d::AnimSpec kSilverTurn = K2d::MakeAnimSpec(PickupBanks::kCrownSilver, 0, kTurnPairs);

CoinManager* WorldCoins() {
  PickupWorldLink* world = GetPickupWorldLink();
  return world ? world->GetCoinManager() : nullptr;
}

}  // namespace

Coin::Coin(std::uint32_t kind, VeloraEnvMain* pEnv, VeloraSP* pSpawnPoint) : Pickup(pEnv, pSpawnPoint), m_kind(kind) {
  if (pEnv) pEnv->GetObjectList().Add(this);
  // Palettes never reach the draw on this platform: the handle stays empty.
  SetAnim(new K2d::AnimGe(), true);
  SetDrawDepth(kDrawDepth);
  if (m_kind == kCoinBravery) {
    m_available = 1;
  } else {
    const std::uint32_t number = CoinNumber();
    getCoinIndex(m_kind, number);  // a bad number stops even without a world
    CoinManager* coins = WorldCoins();
    // The condition covers the whole "or": without a world the coin counts as available.
    m_available = !coins || coins->IsCoinAvailable(m_kind, number) ? 1 : 0;
  }
  // A coin collected earlier still joins the object list but gets no sequence.
  if (m_available) SetSequence(m_kind == kCoinSilver ? &kSilverTurn : &kGoldTurn, true);
}

std::uint32_t Coin::CoinNumber() const {
  // Without a spawn point the coin shares number 0 with the first of its kind.
  const VeloraSP* point = GetVeloraSpawnPoint();
  return point ? point->GetIndex() : 0;
}

void Coin::OnPickedUp() {
  m_available = 0;
  if (m_kind == kCoinBravery) {
    if (PlayerTeamLink* team = GetPlayerTeamLink()) team->AddBraveryPoints(kBraveryPoints);
  } else {
    // Collect ignores a coin already marked, but the sound plays either way.
    if (CoinManager* coins = WorldCoins()) coins->Collect(m_kind, CoinNumber());
    PlaySound(m_kind == kCoinGold ? kSoundGold : kSoundSilver);
  }
  ReleaseAnimHandles();
}

void Coin::Preload(FileRefList& list) {
  list.Add(FileManager::MakeRefAsync(PickupBanks::kCrownGold));
  list.Add(FileManager::MakeRefAsync(PickupBanks::kCrownSilver));
  GameSound::PreloadSound(kSoundGold);
  GameSound::PreloadSound(kSoundSilver);
  GameSound::PreloadSound(kSoundAllCoins);
}
