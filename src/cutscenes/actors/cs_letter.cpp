/*
 * Builds a still picture as a level entity: one frame from its bank, in the object list, not
 * culled, with gravity and collisions off and a tick that goes straight to the animation.
 */
#include "cutscenes/actors/cs_letter.h"

#include "cutscenes/actors/actor_banks.h"
#include "engine/k2d/anim_ge.h"
#include "gameplay/level/velora_env_main.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref_list.h"

namespace {

constexpr K2d::AnimSpecPair kStillPairs[] = {{6, 0}, {K2d::kAnimCmdRestart, 0}};
constexpr K2d::AnimSpec kStill = K2d::MakeAnimSpec(ActorBanks::kLetter, 8, kStillPairs);

}  // namespace

CSLetter::CSLetter(VeloraEnvMain* pEnv) : VeloraEntity(pEnv, nullptr) {
  if (pEnv) pEnv->GetObjectList().Add(this);
  SetAnim(new K2d::AnimGe(PaletteRef(ActorBanks::kEnemyPalette)), true);
  SetDrawDepth(kDrawDepth);
  SetCullable(false);
  SetGravityEnabled(false);
  SetSolidCollisionEnabled(false);
  SetMapCollisionEnabled(false);
  // Started here because the class has no InitState of its own to pick a sequence on a state
  // change.
  SetSequence(&kStill, false);
}

CSLetter::~CSLetter() = default;

void CSLetter::Tick() { K2d::EntityAnim::Tick(); }

void CSLetter::Preload(FileRefList& list) { list.Add(FileManager::MakeRefAsync(ActorBanks::kLetter)); }
