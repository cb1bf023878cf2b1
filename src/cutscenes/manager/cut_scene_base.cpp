/*
 * Takes the team out of play for a scripted scene and gives it back afterwards. Begin locks the
 * girls and the cat and leaves the state at kStateBegun; a derived Update then drives the script
 * until it sets kStateFinished, and End restores control. The team is looked up afresh in each
 * method and may be absent, in which case the team steps are skipped. The environment has to be
 * set before the camera and edge helpers give useful answers.
 */
#include "cutscenes/manager/cut_scene_base.h"

#include "engine/k2d/camera.h"
#include "engine/k2d/entity.h"
#include "engine/k2d/entity_list.h"
#include "gameplay/camera/entity_camera.h"
#include "gameplay/characters/girl.h"
#include "gameplay/characters/velora_player.h"
#include "gameplay/level/velora_env_main.h"
#include "runtime/base/assert.h"
#include "runtime/files/file_ref_list.h"
#include "runtime/flow/game_flow.h"

namespace {

constexpr std::uint32_t kStaggeredDepths[] = {145, 146, 147};
constexpr std::uint32_t kLinedUpDepth = 144;

}  // namespace

CutSceneBase::CutSceneBase() : m_pPreloadList(FileRefList::Create(kPreloadCapacity)) {}

CutSceneBase::~CutSceneBase() {
  // The list's block goes with the scene, not only its references.
  m_pPreloadList->Clear();
  delete m_pPreloadList;
  // The flag lives in the team, not in the scene, so it is cleared here even when End never ran.
  if (VeloraPlayer* pTeam = VeloraPlayer::GetInstance()) pTeam->SetStartAtOnce(false);
}

void CutSceneBase::SetStartAtOnce() {
  if (VeloraPlayer* pTeam = VeloraPlayer::GetInstance()) pTeam->SetStartAtOnce(true);
}

void CutSceneBase::Begin() {
  VeloraPlayer* pTeam = VeloraPlayer::GetInstance();
  if (pTeam) {
    for (int i = 0; i < VeloraPlayer::kGirlCount; ++i) {
      Girl* pGirl = pTeam->GetGirl(i);
      if (!pGirl) continue;
      // This clears invulnerability through its own setter; the vulnerable switch set next is a
      // separate one, and End turns that back on.
      ResetGirlTimers(*pGirl);
      pGirl->SetVulnerable(false);
      pGirl->SetInputLocked(true);
    }
    // The recall is skipped in the knight fight only; the lock below applies to the cat in either
    // case.
    if (pTeam->IsNibbetOut() && GetCurrentStateNumber() != kKnightFightState) pTeam->CallNibbetIn();
    if (Girl* pCat = pTeam->GetNibbet()) {
      pCat->SetVulnerable(false);
      pCat->SetInputLocked(true);
    }
  }
  // The manager reads this state as waiting for the team and holds back Update until it has moved
  // the scene to kStateRunning.
  SetState(kStateBegun);
}

void CutSceneBase::End() {
  // The camera is released before the team check, so it is unlocked even in a level without a
  // team.
  if (EntityCamera* pCamera = GetCamera()) {
    pCamera->SetLocked(false);
    pCamera->FollowGirl(false);
  }
  VeloraPlayer* pTeam = VeloraPlayer::GetInstance();
  if (!pTeam) return;
  Girl* pCurrent = pTeam->GetCurrentGirl();
  Girl* pCat = pTeam->GetNibbet();
  // Only the current girl and the cat are put back to idle, and only when they are in another
  // state; the other girls keep the state the script left them in.
  if (pCurrent && pCurrent->GetState() != Girl::kGirlIdle) pCurrent->SetState(Girl::kGirlIdle, true);
  if (pCat && pCat->GetState() != Girl::kGirlIdle) pCat->SetState(Girl::kGirlIdle, true);
  if (pCurrent) pCurrent->SetCombatEnabled(true);
  for (int i = 0; i < VeloraPlayer::kGirlCount; ++i) {
    if (Girl* pGirl = pTeam->GetGirl(i)) {
      pGirl->SetInputLocked(false);
      pGirl->SetVulnerable(true);
    }
  }
  if (pCat) {
    pCat->SetInputLocked(false);
    pCat->SetVulnerable(true);
  }
  // Returns the girls to their default animation sets, undoing a TurnAllGirlsRight from the
  // script.
  TurnAllGirlsLeft();
}

void CutSceneBase::SetGirlsPose(bool staggered) {
  VeloraPlayer* pTeam = VeloraPlayer::GetInstance();
  if (!pTeam) return;
  // Girl 0 keeps her own depth. Girl i takes entry i - 1, so staggered girls 1 to 3 get 145, 146
  // and 147, while lined up they share 144.
  for (int i = 1; i < VeloraPlayer::kGirlCount; ++i) {
    if (Girl* pGirl = pTeam->GetGirl(i)) pGirl->SetDrawDepth(staggered ? kStaggeredDepths[i - 1] : kLinedUpDepth);
  }
}

void CutSceneBase::Update(bool firstFrame) {
  (void)firstFrame;
  // Without a script the team gets its control back at once.
  DebugPrintf("CutSceneBase: scene %u has no script; it finishes at once\n", static_cast<unsigned>(m_sceneIndex));
  // The manager checks for this state straight after Update, so the scene ends within the same
  // frame.
  SetState(kStateFinished);
}

EntityCamera* CutSceneBase::GetCamera() const {
  return m_pEnv ? m_pEnv->GetEntityCamera() : nullptr;
}

Fixed CutSceneBase::GetCurrentGirlY() const {
  VeloraPlayer* pTeam = VeloraPlayer::GetInstance();
  const Girl* pGirl = pTeam ? pTeam->GetCurrentGirl() : nullptr;
  return pGirl ? pGirl->GetY() : 0;
}

// The right edge and the centre are built on this point. Each coordinate falls back to 0 by
// itself: without a camera the right edge is just the view width, and without a current girl y is
// 0.
void CutSceneBase::GetLeftEdgePoint(Vec2Fx& out) const {
  const K2d::Camera* pCamera = m_pEnv ? m_pEnv->GetCamera() : nullptr;
  out = Vec2Fx(pCamera ? pCamera->GetPosition().x : 0, GetCurrentGirlY());
}

void CutSceneBase::GetRightEdgePoint(Vec2Fx& out) const {
  GetLeftEdgePoint(out);
  out.x += K2d::GetViewWidth();
}

void CutSceneBase::GetCentrePoint(Vec2Fx& out) const {
  GetLeftEdgePoint(out);
  out.x += K2d::GetHalfScreenWidth();
}

void CutSceneBase::TurnAllGirlsLeft() {
  VeloraPlayer* pTeam = VeloraPlayer::GetInstance();
  if (!pTeam) return;
  for (int i = 0; i < VeloraPlayer::kGirlCount; ++i) {
    if (Girl* pGirl = pTeam->GetGirl(i)) pGirl->UseDefaultAnims();
  }
}

void CutSceneBase::TurnAllGirlsRight() {
  VeloraPlayer* pTeam = VeloraPlayer::GetInstance();
  if (!pTeam) return;
  for (int i = 0; i < VeloraPlayer::kGirlCount; ++i) {
    if (Girl* pGirl = pTeam->GetGirl(i)) pGirl->UseAlternateAnims();
  }
}

void CutSceneBase::ResetGirlTimers(Girl& girl) { girl.SetInvulnerable(false); }

void CutSceneBase::PlaceActor(K2d::Entity& entity, Fixed x, Fixed y) {
  entity.SetPosition(Vec2Fx(x, y));
  entity.SetCullable(false);
}

K2d::Entity* CutSceneBase::FindSpecialEntity(std::uint16_t objectType, K2d::EntityList& list) const {
  // Matching is by GetId, and of several equal objects the first in list order wins; the level's
  // object list is searched only when the given list has no match.
  for (K2d::Entity* pEntity = list.GetFirst(); pEntity; pEntity = pEntity->GetNext()) {
    if (pEntity->GetId() == objectType) return pEntity;
  }
  if (m_pEnv) {
    for (K2d::Entity* pEntity = m_pEnv->GetObjectList().GetFirst(); pEntity; pEntity = pEntity->GetNext()) {
      if (pEntity->GetId() == objectType) return pEntity;
    }
  }
  Assert(false, "Special Entity %u not present in scene!", static_cast<unsigned>(objectType));
  return nullptr;
}
