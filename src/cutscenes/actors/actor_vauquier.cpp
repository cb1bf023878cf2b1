/*
 * Plugs one bank, palette and walking speed into the shared scripted actor; the base code turns
 * states 25, 26 and 27 into standing, walking left and walking right.
 */
#include "cutscenes/actors/actor_vauquier.h"

#include "cutscenes/actors/actor_banks.h"
#include "engine/k2d/anim_ge.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref_list.h"

namespace {

constexpr auto kStandPairs = ActorBanks::LoopFrames<0, 9>();
constexpr auto kWalkPairs = ActorBanks::LoopFrames<10, 17>();
constexpr K2d::AnimSpec kStand = K2d::MakeAnimSpec(ActorBanks::kVauquier, 14, kStandPairs.pairs);
constexpr K2d::AnimSpec kWalk = K2d::MakeAnimSpec(ActorBanks::kVauquier, 14, kWalkPairs.pairs);

}  // namespace

ActorVauquier::ActorVauquier(VeloraEnvMain* pEnv) : CSActor(pEnv) { SetAnim(new K2d::AnimGe(PaletteRef(ActorBanks::kEnemyPalette)), true); }

ActorVauquier::~ActorVauquier() = default;

void ActorVauquier::InitState() {
  ApplyGravity();
  // The result is ignored: for a state other than those three this step changes neither sequence
  // nor facing nor speed.
  EnterScriptedState(kStand, kWalk, kWalkSpeed);
}

void ActorVauquier::UpdateState() { UpdateCommonState(); }

void ActorVauquier::Preload(FileRefList& list) { list.Add(FileManager::MakeRefAsync(ActorBanks::kVauquier)); }
