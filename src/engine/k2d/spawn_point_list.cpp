/*
 * Threads points through their own m_pNext and m_pPrevious, so adding and removing need neither
 * allocation nor search. These links are separate from the active ones: a point can be in its
 * container and in the controller's active list at once, but in only one container.
 */
#include "engine/k2d/spawn_point_list.h"

#include "engine/k2d/rect.h"
#include "engine/k2d/spawn_controller.h"
#include "engine/k2d/spawn_point.h"
#include "runtime/base/assert.h"

namespace Qex {

void DropUnstoredSpawnPoint(K2d::SpawnPoint* pPoint, const char* why) {
  if (pPoint == nullptr) return;
  Vec2Fx position;
  pPoint->GetPosition(position);
  DebugPrintf("Spawn point at (%d, %d) %s; deleted\n", FxToPixelFloor(position.x), FxToPixelFloor(position.y), why);
  delete pPoint;
}

SpawnPointList::~SpawnPointList() { SpawnPointList::DeleteAll(); }

void SpawnPointList::Add(K2d::SpawnPoint* pPoint) {
  if (pPoint == nullptr) return;
  pPoint->m_pPrevious = m_pTail;
  pPoint->m_pNext = nullptr;
  if (m_pTail != nullptr) {
    m_pTail->m_pNext = pPoint;
  } else {
    m_pHead = pPoint;
  }
  m_pTail = pPoint;
}

void SpawnPointList::DeleteAll() {
  while (K2d::SpawnPoint* pPoint = m_pHead) {
    // Unlinked before the delete, so the list never holds a freed point.
    Remove(pPoint);
    delete pPoint;
  }
}

void SpawnPointList::ActivateInRect(const K2d::Rect& rect, SpawnController& controller) {
  K2d::SpawnPoint* pNext = nullptr;
  for (K2d::SpawnPoint* pPoint = m_pHead; pPoint != nullptr; pPoint = pNext) {
    // Read ahead, so the walk goes on even if an Activate override removes this point from the
    // list.
    pNext = pPoint->m_pNext;
    if (!pPoint->IsEnabled()) continue;
    Vec2Fx position;
    pPoint->GetPosition(position);
    if (rect.ContainsPoint(position)) controller.ActivatePoint(pPoint);
  }
}

// The point must be in this list, as a foreign one with null links would empty it. The active
// links are not touched, so an active point has to be deactivated before it is deleted.
void SpawnPointList::Remove(K2d::SpawnPoint* pPoint) {
  if (pPoint->m_pPrevious != nullptr) {
    pPoint->m_pPrevious->m_pNext = pPoint->m_pNext;
  } else {
    m_pHead = pPoint->m_pNext;
  }
  if (pPoint->m_pNext != nullptr) {
    pPoint->m_pNext->m_pPrevious = pPoint->m_pPrevious;
  } else {
    m_pTail = pPoint->m_pPrevious;
  }
  pPoint->m_pNext = pPoint->m_pPrevious = nullptr;
}

void SpawnPointList::RemoveAndDelete(K2d::SpawnPoint* pPoint) {
  Remove(pPoint);
  delete pPoint;
}

}  // namespace Qex
