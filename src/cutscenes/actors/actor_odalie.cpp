/*
 * Drives a character that scenes make stand and walk: entering a state picks the sequence and the
 * walking speed through the shared base step, and the frames after that run the shared base
 * update.
 */
#include "cutscenes/actors/actor_odalie.h"

#include "cutscenes/actors/actor_banks.h"
#include "engine/k2d/anim_ge.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref_list.h"

namespace {

constexpr auto kStandPairs = ActorBanks::LoopFrames<0, 21>();
constexpr auto kWalkPairs = ActorBanks::LoopFrames<22, 29>();
constexpr K2d::AnimSpec kStand = K2d::MakeAnimSpec(ActorBanks::kOdalie, 13, kStandPairs.pairs);
constexpr K2d::AnimSpec kWalk = K2d::MakeAnimSpec(ActorBanks::kOdalie, 13, kWalkPairs.pairs);

}  // namespace

ActorOdalie::ActorOdalie(VeloraEnvMain* pEnv) : CSActor(pEnv) { SetAnim(new K2d::AnimGe(PaletteRef(ActorBanks::kEnemyPalette)), true); }

ActorOdalie::ActorOdalie(VeloraEnvMain* pEnv, VeloraSP* pSpawnPoint) : CSActor(pEnv, pSpawnPoint) {
  SetAnim(new K2d::AnimGe(PaletteRef(ActorBanks::kEnemyPalette)), true);
  SetPhysicsDisabled(true);
  SetDrawDepth(kSpawnedDrawDepth);
  SetState(kStateStand, false);
}

ActorOdalie::~ActorOdalie() = default;

void ActorOdalie::InitState() {
  // Gravity is applied before the state is looked at, so also for states outside 25, 26 and 27,
  // which get no sequence or speed here.
  ApplyGravity();
  EnterScriptedState(kStand, kWalk, kWalkSpeed);
}

void ActorOdalie::UpdateState() { UpdateCommonState(); }

void ActorOdalie::Preload(FileRefList& list) { list.Add(FileManager::MakeRefAsync(ActorBanks::kOdalie)); }
