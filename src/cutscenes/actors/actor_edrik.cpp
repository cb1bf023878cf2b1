/*
 * Drives a cut-scene actor who can also run to a dropped sword by himself. NotifySwordDropped
 * stores the target and arms the fetch; the balloon state then counts down the wait and picks a
 * running direction, and on arrival the hand-over scene is started. When the hand-over sequence
 * ends, the fetch is cleared and he returns to the balloon state.
 */
#include "cutscenes/actors/actor_edrik.h"

#include "cutscenes/actors/actor_banks.h"
#include "engine/k2d/anim_ge.h"
#include "gameplay/level/velora_env_main.h"
#include "runtime/files/file_manager.h"
#include "runtime/files/file_ref_list.h"

namespace {

constexpr auto kStandPairs = ActorBanks::LoopFrames<27, 34>();
constexpr auto kWalkPairs = ActorBanks::LoopFrames<47, 54>();
constexpr auto kRunPairs = ActorBanks::LoopFrames<37, 46>();
constexpr auto kBalloonPairs = ActorBanks::LoopFrames<35, 36>();
// Each frame lasts six ticks, so event 1 comes after three frames (18 ticks), event 2 after ten
// (60), and the end after seventeen (102).
constexpr K2d::AnimSpecPair kHandOverPairs[] = {
    {6, 10}, {6, 11}, {6, 12}, {K2d::kAnimCmdEvent, 1}, {6, 13}, {6, 14}, {6, 15}, {6, 16}, {6, 17}, {6, 18}, {6, 19},
    {K2d::kAnimCmdEvent, 2}, {6, 20}, {6, 21}, {6, 22}, {6, 23}, {6, 24}, {6, 25}, {6, 26}, {K2d::kAnimCmdEnd, 0}};

constexpr K2d::AnimSpec kStand = K2d::MakeAnimSpec(ActorBanks::kEdrik, 8, kStandPairs.pairs);
constexpr K2d::AnimSpec kWalk = K2d::MakeAnimSpec(ActorBanks::kEdrik, 8, kWalkPairs.pairs);
constexpr K2d::AnimSpec kRun = K2d::MakeAnimSpec(ActorBanks::kEdrik, 8, kRunPairs.pairs);
constexpr K2d::AnimSpec kBalloon = K2d::MakeAnimSpec(ActorBanks::kEdrik, 8, kBalloonPairs.pairs);
constexpr K2d::AnimSpec kHandOver = K2d::MakeAnimSpec(ActorBanks::kEdrik, 8, kHandOverPairs);

}  // namespace

ActorEdrik::ActorEdrik(VeloraEnvMain* pEnv) : CSActor(pEnv) {
  SetAnim(new K2d::AnimGe(PaletteRef(ActorBanks::kEnemyPalette)), true);
  SetId(kTypeId);
}

ActorEdrik::~ActorEdrik() = default;

void ActorEdrik::InitState() {
  ApplyGravity();
  // The base class takes the states it knows first; only the rest reach the switch.
  if (EnterScriptedState(kStand, kWalk, kWalkSpeed)) return;
  switch (GetState()) {
    case 1: SetSequence(&kStand, true); break;
    case kStateRunRight: EnterWalk(false, kRunSpeed, kRun); break;
    case kStateRunLeft: EnterWalk(true, kRunSpeed, kRun); break;
    case kStateBalloon:
      GetVelocity().x = 0;
      SetSequence(&kBalloon, false);
      break;
    case kStateHandOver:
      GetVelocity().x = 0;
      SetSequence(&kHandOver, true);
      break;
    default: break;
  }
}

void ActorEdrik::UpdateState() {
  UpdateCommonState();
  switch (GetState()) {
    case kStateBalloon:
      if (!m_fetchArmed) break;
      ++m_fetchCounter;
      // The count runs only while armed, and he sets off on the update after kFetchWait is
      // reached. A target at exactly his own x sends him left.
      if (m_fetchCounter > kFetchWait) SetState(GetX() < m_fetchTarget.x ? kStateRunRight : kStateRunLeft, false);
      break;
    case kStateRunRight:
      if (m_fetchArmed && GetX() > m_fetchTarget.x - kFetchReach) ArriveAtSword();
      break;
    case kStateRunLeft:
      if (m_fetchArmed && GetX() < m_fetchTarget.x + kFetchReach) ArriveAtSword();
      break;
    case kStateHandOver:
      if (IsSequenceFinished()) {
        // Clear before going back to the balloon state: with the flag and the full count left
        // over, he would run off again on the next update.
        ClearSwordFetch();
        SetState(kStateBalloon, false);
      }
      break;
    default: break;
  }
}

void ActorEdrik::ArriveAtSword() {
  SetState(kStateStand, false);
  // The fetch stays armed here. Without a level he simply stands.
  if (VeloraEnvMain* pEnv = GetVeloraEnv()) pEnv->StartCutScene(kHandOverScene);
}

void ActorEdrik::NotifySwordDropped(Fixed x, Fixed y) {
  // A second drop while armed moves the target but does not restart the wait.
  m_fetchTarget = Vec2Fx(x, y);
  m_fetchArmed = 1;
}

void ActorEdrik::ClearSwordFetch() {
  m_fetchArmed = 0;
  m_fetchCounter = 0;
}

void ActorEdrik::Preload(FileRefList& list) { list.Add(FileManager::MakeRefAsync(ActorBanks::kEdrik)); }
