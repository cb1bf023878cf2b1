/*
 * Owns at most one scene and steps it from start to deletion. A start runs the scene's Begin,
 * hides the HUD and tells the world a scene is running. Update then waits for the team, pauses
 * effects and freezes enemies once, and steps the script until it reports kStateFinished. Because
 * pause and freeze come later than Begin, ending a scene has to look at its state to know what to
 * undo.
 */
#include "cutscenes/manager/cut_scene_manager.h"

#include "cutscenes/manager/cut_scene_base.h"
#include "cutscenes/scenes/scene_index.h"
#include "gameplay/characters/girl.h"
#include "gameplay/characters/velora_player.h"
#include "gameplay/hud/hud.h"
#include "gameplay/level/level_world_link.h"
#include "gameplay/level/update_freeze_mask.h"
#include "gameplay/level/velora_env_main.h"
#include "runtime/base/assert.h"
#include "runtime/flow/game_flow.h"
#include "runtime/gamesound/game_sound.h"
#include "runtime/video/velora_video_player.h"

namespace {

void SetHudHidden(bool hidden) {
  LevelWorldLink* pWorld = GetLevelWorldLink();
  if (Hud* pHud = pWorld ? pWorld->GetHud() : nullptr) pHud->SetHidden(hidden ? 1 : 0);
}

void SetWorldCutSceneRunning(bool running) {
  if (LevelWorldLink* pWorld = GetLevelWorldLink()) pWorld->SetCutSceneRunning(running);
}

}  // namespace

CutSceneManager::CutSceneManager(VeloraEnvMain* pEnv) : m_pEnv(pEnv) {}

LevelCutSceneManager* CutSceneManager::Make(VeloraEnvMain& env) { return new CutSceneManager(&env); }

CutSceneManager::~CutSceneManager() { DeleteScene(); }

bool CutSceneManager::IsTrainingRoomState(std::uint32_t state) { return state == 30 || state == 37 || state == 45; }

CutSceneBase* CutSceneManager::CreateScene(std::uint8_t index) {
  if (index < SceneIndex::kFirst || index > SceneIndex::kLast) Assert(false, "Invalid scene index!");
  const SceneIndex::Entry& entry = SceneIndex::GetEntry(index);
  // A gated index returns before its maker runs, and the null result leads StartScene to its
  // branch without a scene.
  if (SceneIndex::IsGated(entry.gate)) return nullptr;
  CutSceneBase* pScene = entry.make();
  if (pScene) pScene->SetSceneIndex(index);
  return pScene;
}

void CutSceneManager::Start(std::uint8_t index) {
  if (IsRefusingStart()) return;
  Assert(m_pEnv, "CutScene env is unassigned!");
  StartScene(index, CreateScene(index));
}

void CutSceneManager::StartWith(CutSceneBase* pScene) {
  if (IsRefusingStart()) {
    // Ownership passed with the call, so a refused scene is deleted here.
    delete pScene;
    return;
  }
  Assert(m_pEnv, "CutScene env is unassigned!");
  StartScene(pScene ? pScene->GetSceneIndex() : 0, pScene);
}

void CutSceneManager::StartScene(std::uint8_t index, CutSceneBase* pScene) {
  if (m_pScene) {
    // A held scene is ended like a finished one, so its hold on the team, the HUD
    // and the freeze does not outlive it; the new start still wins.
    DebugPrintf("CutSceneManager: scene %u replaces scene %u before it finished\n",
                static_cast<unsigned>(index),
                static_cast<unsigned>(m_pScene->GetSceneIndex()));
    // EndScene reads the held scene's state and calls its End, so it must come before the
    // deletion. The world flag is cleared here because a null replacement would not set it again.
    EndScene();
    SetWorldCutSceneRunning(false);
    DeleteScene();
  }
  m_pScene = pScene;
  if (m_pScene) {
    SetActive(true);
    // The environment goes in first so that Begin can already use the level.
    m_pScene->SetEnv(m_pEnv);
    m_pScene->Begin();
    SetHudHidden(true);
    SetWorldCutSceneRunning(true);
    return;
  }
  // With no scene there will be no End, so a current girl who was locked before the start gets her
  // control back here.
  VeloraPlayer* pTeam = VeloraPlayer::GetInstance();
  if (Girl* pGirl = pTeam ? pTeam->GetCurrentGirl() : nullptr) {
    pGirl->SetInputLocked(false);
    pGirl->SetVulnerable(true);
  }
}

void CutSceneManager::Update() {
  if (!m_pScene) return;
  m_timer.Tick();
  if (m_pScene->GetState() == CutSceneBase::kStateBegun) {
    VeloraPlayer* pTeam = VeloraPlayer::GetInstance();
    // Asked on each frame of the wait, and each question locks the current girl again. A missing
    // team counts as ready, so the scene cannot wait for ever.
    if (!pTeam || pTeam->IsReadyForCutScene()) {
      m_pScene->SetState(CutSceneBase::kStateRunning);
      if (!IsTrainingRoomState(GetCurrentStateNumber())) GameSound::PauseAllEffects();
      UpdateFreezeMask& mask = m_pEnv->GetUpdateFreezeMask();
      mask.SetBits(UpdateFreezeMask::kEnemies);
      mask.ExemptBosses(true);
    }
  }
  m_pScene->Tick();
  // The state is read again after the possible switch above, so a team found ready gets the first
  // script step in this same frame.
  if (m_pScene->GetState() != CutSceneBase::kStateBegun) {
    m_pScene->Update(m_pScene->IsFirstFrame());
    if (m_pScene->GetState() == CutSceneBase::kStateFinished) Finish();
  }
}

void CutSceneManager::Finish() {
  if (g_cinemaReplay != 0) {
    // The whole level goes with the state change: nothing is handed back.
    RequestFlowChange(kFlowReplace, true, kCinemaMenuState);
  } else {
    EndScene();
  }
  SetWorldCutSceneRunning(false);
  DeleteScene();
}

void CutSceneManager::EndScene() {
  // A scene still waiting for the girl never paused or froze anything.
  const bool wasRunning = m_pScene->GetState() != CutSceneBase::kStateBegun;
  SetActive(false);
  m_pScene->End();
  // This test has to match the one that guards the pause in Update; if they differed, effects
  // could stay paused after the scene.
  if (wasRunning && !IsTrainingRoomState(GetCurrentStateNumber())) GameSound::ResumeAllEffects();
  SetHudHidden(false);
  if (wasRunning) {
    UpdateFreezeMask& mask = m_pEnv->GetUpdateFreezeMask();
    mask.ExemptBosses(false);
    mask.ClearBits(UpdateFreezeMask::kEnemies);
  }
}

void CutSceneManager::DeleteScene() {
  delete m_pScene;
  // Null marks the manager as idle: Update returns at once, and a further call deletes nothing.
  m_pScene = nullptr;
}
