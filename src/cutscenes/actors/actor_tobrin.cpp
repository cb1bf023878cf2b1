/*
 * Puts an idling figure into the level: the constructor adds it to the object list, turns off
 * gravity and collisions and asks for state 25, whose entry stops it sideways and starts the idle
 * sequence.
 */
#include "cutscenes/actors/actor_tobrin.h"

#include "cutscenes/actors/actor_banks.h"
#include "engine/k2d/anim_ge.h"
#include "gameplay/level/velora_env_main.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref_list.h"

namespace {

// Long still poses between short bursts of movement.
constexpr K2d::AnimSpecPair kIdlePairs[] = {
    {120, 0}, {6, 1},  {6, 2},  {6, 3},  {6, 4},  {6, 5},  {6, 6},  {120, 7}, {6, 8},  {6, 9},  {6, 10},
    {120, 11}, {6, 12}, {6, 13}, {6, 14}, {6, 15}, {6, 16}, {120, 17}, {6, 18}, {6, 19}, {6, 20}, {6, 21},
    {6, 22},  {6, 23}, {6, 24}, {K2d::kAnimCmdRestart, 0}};
// One pass holds four poses for 120 and twenty-one for 6, so 4 * 120 + 21 * 6 = 606 counts before
// the restart.
constexpr K2d::AnimSpec kIdle = K2d::MakeAnimSpec(ActorBanks::kTobrin, 15, kIdlePairs);

}  // namespace

ActorTobrin::ActorTobrin(VeloraEnvMain* pEnv, VeloraSP* pSpawnPoint) : VeloraEntity(pEnv, pSpawnPoint) {
  if (pEnv) pEnv->GetObjectList().Add(this);
  SetAnim(new K2d::AnimGe(PaletteRef(ActorBanks::kEnemyPalette)), true);
  SetDrawDepth(kDrawDepth);
  SetGravityEnabled(false);
  SetSolidCollisionEnabled(false);
  SetMapCollisionEnabled(false);
  SetState(kStateStand, false);
}

ActorTobrin::~ActorTobrin() = default;

void ActorTobrin::InitState() {
  ApplyGravity();
  // Other states keep the sequence that is already running.
  if (GetState() == kStateStand) {
    GetVelocity().x = 0;
    SetSequenceAndAdvance(&kIdle, true, 0);
  }
}

void ActorTobrin::UpdateState() { MoveWithCollision(); }

void ActorTobrin::Preload(FileRefList& list) { list.Add(FileManager::MakeRefAsync(ActorBanks::kTobrin)); }
