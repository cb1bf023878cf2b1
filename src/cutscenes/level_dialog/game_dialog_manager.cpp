/*
 * Adapts the dialogue manager to the level's interface by forwarding calls, and owns the input
 * object that manager reads through.
 */
#include "cutscenes/level_dialog/game_dialog_manager.h"

#include "gameplay/level/velora_env_main.h"
#include "runtime/app/language.h"

// No action map until the level set-up finds a girl.
GameDialogManager::GameDialogManager(VeloraEnvMain& env, std::uint32_t languageKey) : m_manager(&env, languageKey) {}

void GameDialogManager::Update() { m_manager.UpdateAll(false); }

void GameDialogManager::Draw() { m_manager.DrawAll(0, 0); }

bool GameDialogManager::IsIdle() const { return m_manager.IsIdle(); }

void GameDialogManager::SetActionMap(const GameActionMap* pMap) {
  // The forwarder gets its map before the manager gets the forwarder. A null map reaches the
  // manager as null, not as a forwarder that answers false.
  m_input.SetMap(pMap);
  m_manager.SetActionMap(pMap != nullptr ? &m_input : nullptr);
}

LevelDialogManager* GameDialogManager::Make(VeloraEnvMain& env) { return new GameDialogManager(env, g_languageKey); }

VeloraDialogManager* GetVeloraDialogManager(VeloraEnvMain& env) {
  auto* pManager = dynamic_cast<GameDialogManager*>(env.GetDialogManager());
  return pManager != nullptr ? &pManager->GetManager() : nullptr;
}
