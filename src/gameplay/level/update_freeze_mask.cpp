/*
 * Keeps one bit per group of things that can stand still and ticks the lists whose bit is clear.
 * The balloon is a layer and not in these lists, so its bit is passed on as SetFrozen at the
 * moment of the call. Exempt entities escape the enemy bit by moving to the object list, and from
 * then on they follow the object bit.
 */
#include "gameplay/level/update_freeze_mask.h"

#include "engine/k2d/entity.h"
#include "engine/k2d/entity_list.h"
#include "gameplay/level/velora_env_main.h"

void UpdateFreezeMask::SetBits(std::uint32_t bits) {
  m_mask |= bits;
  if ((bits & kBalloon) == 0) return;
  if (LevelBalloonLayer* pBalloon = m_pEnv->GetLevelBalloonLayer()) pBalloon->SetFrozen(true);
}

void UpdateFreezeMask::ClearBits(std::uint32_t bits) {
  m_mask &= ~bits;
  if ((bits & kBalloon) == 0) return;
  if (LevelBalloonLayer* pBalloon = m_pEnv->GetLevelBalloonLayer()) pBalloon->SetFrozen(false);
}

void UpdateFreezeMask::UpdateLists() {
  if (!TestBits(kSolidsAndPlatforms)) {
    m_pEnv->GetSolidList().TickAll();
    m_pEnv->GetPlatformList().TickAll();
  }
  if (!TestBits(kCharacters)) m_pEnv->GetCharacterList().TickAll();
  if (!TestBits(kEnemies)) m_pEnv->GetEnemyList().TickAll();
  if (!TestBits(kProjectiles)) m_pEnv->GetProjectileList().TickAll();
  if (!TestBits(kObjects)) m_pEnv->GetObjectList().TickAll();
}

bool UpdateFreezeMask::IsExemptType(std::uint32_t type) {
  switch (type) {
    case 6: case 18: case 19: case 20: case 21: case 39: case 56: case 63:
      return true;
    default:
      return false;
  }
}

void UpdateFreezeMask::ExemptBosses(bool exempt) {
  // The walk covers the source list alone, so an entity added to the other list is not met again.
  K2d::EntityList& from = exempt ? m_pEnv->GetEnemyList() : m_pEnv->GetObjectList();
  K2d::EntityList& to = exempt ? m_pEnv->GetObjectList() : m_pEnv->GetEnemyList();
  // Every match moves, not only the first; the walker survives the removals.
  K2d::EntityList::Walker walker(from);
  while (K2d::Entity* pEntity = walker.Next()) {
    if (!IsExemptType(pEntity->GetId())) continue;
    from.Remove(pEntity);
    to.Add(pEntity);
  }
}
