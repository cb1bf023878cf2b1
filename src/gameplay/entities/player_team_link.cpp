/*
 * Holds the one team pointer that entity code shares, without owning it.
 */
#include "gameplay/entities/player_team_link.h"

namespace {
PlayerTeamLink* g_pTeamLink = nullptr;
}

PlayerTeamLink* GetPlayerTeamLink() { return g_pTeamLink; }
void SetPlayerTeamLink(PlayerTeamLink* pLink) { g_pTeamLink = pLink; }
