/*
 * Keeps one non-owning pointer to the host world; callers test it for null.
 */
#include "gameplay/level/level_world_link.h"

namespace {
LevelWorldLink* s_pLevelWorldLink = nullptr;
}  // namespace

void SetLevelWorldLink(LevelWorldLink* pLink) { s_pLevelWorldLink = pLink; }
LevelWorldLink* GetLevelWorldLink() { return s_pLevelWorldLink; }
