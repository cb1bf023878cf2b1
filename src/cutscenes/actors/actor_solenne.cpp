/*
 * Gives the shared cut-scene actor its own bank, palette and walking speed; which way it walks,
 * when it stops and when it is removed follow from the state number the base code reads.
 */
#include "cutscenes/actors/actor_solenne.h"

#include "cutscenes/actors/actor_banks.h"
#include "engine/k2d/anim_ge.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref_list.h"

namespace {

constexpr auto kStandPairs = ActorBanks::LoopFrames<0, 6>();
constexpr auto kWalkPairs = ActorBanks::LoopFrames<7, 14>();
constexpr K2d::AnimSpec kStand = K2d::MakeAnimSpec(ActorBanks::kSolenne, 0, kStandPairs.pairs);
constexpr K2d::AnimSpec kWalk = K2d::MakeAnimSpec(ActorBanks::kSolenne, 0, kWalkPairs.pairs);

}  // namespace

ActorSolenne::ActorSolenne(VeloraEnvMain* pEnv) : CSActor(pEnv) { SetAnim(new K2d::AnimGe(PaletteRef(ActorBanks::kEnemyPalette2)), true); }

ActorSolenne::ActorSolenne(VeloraEnvMain* pEnv, VeloraSP* pSpawnPoint) : CSActor(pEnv, pSpawnPoint) {
  SetAnim(new K2d::AnimGe(PaletteRef(ActorBanks::kEnemyPalette2)), true);
  SetState(kStateStand, false);
}

ActorSolenne::~ActorSolenne() = default;

void ActorSolenne::InitState() {
  ApplyGravity();
  // With a speed of 2560, state 26 sets x velocity to -2560, state 27 to 2560 and state 25 to 0.
  EnterScriptedState(kStand, kWalk, kWalkSpeed);
}

void ActorSolenne::UpdateState() { UpdateCommonState(); }

void ActorSolenne::Preload(FileRefList& list) { list.Add(FileManager::MakeRefAsync(ActorBanks::kSolenne)); }
