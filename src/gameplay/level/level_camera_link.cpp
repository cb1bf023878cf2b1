/*
 * Answers the level camera's questions by fetching the team link anew on each call, so a team
 * installed later is picked up without rebuilding this object. While the cat is out it takes the
 * girl's place as the active character.
 */
#include "gameplay/level/level_camera_link.h"

#include "gameplay/characters/girl.h"
#include "gameplay/entities/player_team_link.h"
#include "gameplay/level/velora_env_main.h"
#include "runtime/flow/game_flow.h"

K2d::Entity* LevelCameraLink::GetCurrentGirl() {
  PlayerTeamLink* pTeam = GetPlayerTeamLink();
  return pTeam != nullptr ? pTeam->GetCurrentGirl() : nullptr;
}

K2d::Entity* LevelCameraLink::GetCat() {
  PlayerTeamLink* pTeam = GetPlayerTeamLink();
  return pTeam != nullptr ? pTeam->GetOutCat() : nullptr;
}

bool LevelCameraLink::IsCatOut() { return GetCat() != nullptr; }

K2d::Entity* LevelCameraLink::GetActiveCharacter() {
  if (K2d::Entity* pCat = GetCat()) return pCat;
  return GetCurrentGirl();
}

void LevelCameraLink::SetInputLocked(K2d::Entity& character, bool locked) {
  if (auto* pGirl = dynamic_cast<Girl*>(&character)) pGirl->SetInputLocked(locked);
}

bool LevelCameraLink::HasBalloonLayer() { return m_env.GetBalloonLayer() != nullptr; }

// The leading :: picks the game-flow function; without it the member would call itself.
int LevelCameraLink::GetCurrentStateNumber() { return static_cast<int>(::GetCurrentStateNumber()); }
