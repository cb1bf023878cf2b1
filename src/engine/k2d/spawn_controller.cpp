/*
 * Owns the point container and the zone list, and threads the active points through links held in
 * the points themselves. UpdateZones lets the zone list call back into DeactivatePoint and
 * ActivateInZone, and SpawnActive walks the list that results. The active list owns nothing, so
 * the destructor, SetContainer and DeleteAllPoints empty it before they free the points.
 */
#include "engine/k2d/spawn_controller.h"

#include "engine/k2d/spawn_point.h"
#include "engine/k2d/spawn_point_grid.h"
#include "engine/k2d/spawn_point_list.h"
#include "engine/k2d/zone.h"
#include "runtime/base/assert.h"

namespace Qex {

SpawnController::SpawnController() : m_pZones(new SpawnZoneList(this)) {}

SpawnController::SpawnController(SpawnZoneList* pZones) : m_pZones(pZones) {
  Assert(pZones != nullptr);
  pZones->SetOwner(this);
}

SpawnController::~SpawnController() {
  ClearActive();
  delete m_pContainer;
  delete m_pZones;
}

void SpawnController::SpawnActive() {
  K2d::SpawnPoint* pNext = nullptr;
  for (K2d::SpawnPoint* pPoint = m_pActiveHead; pPoint != nullptr; pPoint = pNext) {
    // Read before the call, so the walk goes on even if Spawn takes this point off the active
    // list.
    pNext = pPoint->m_pNextActive;
    pPoint->Spawn();
  }
}

void SpawnController::UpdateZones() {
  // The zones are not updated either in this case, so zones that follow a camera stay where they
  // were.
  if (m_pContainer == nullptr) return;
  m_pZones->Update();
}

void SpawnController::AddSpawnPoint(K2d::SpawnPoint* pPoint) {
  if (m_pContainer == nullptr) {
    DropUnstoredSpawnPoint(pPoint, "given to a spawn controller without a container");
    return;
  }
  m_pContainer->Add(pPoint);
}

void SpawnController::CreateList() { SetContainer(new SpawnPointList); }

void SpawnController::CreateGrid(std::uint32_t nodeSize, const K2d::Rect& worldRect) {
  SetContainer(new SpawnPointGrid(nodeSize, worldRect));
}

void SpawnController::CreateGrid(std::int32_t gridSizeX, std::int32_t gridSizeY, std::uint32_t nodeSize,
                                 const Vec2Fx& origin) {
  SetContainer(new SpawnPointGrid(gridSizeX, gridSizeY, nodeSize, origin));
}

void SpawnController::SetContainer(SpawnPointContainer* pContainer) {
  // Setting the current container again must not delete it, or the controller would keep a freed
  // pointer.
  if (pContainer == m_pContainer) return;
  // The old container's points go with it, so none may stay active.
  ClearActive();
  delete m_pContainer;
  m_pContainer = pContainer;
}

void SpawnController::DeleteAllPoints() {
  ClearActive();
  if (m_pContainer != nullptr) m_pContainer->DeleteAll();
}

void SpawnController::ActivatePoint(K2d::SpawnPoint* pPoint) {
  // Overlapping zones may offer the same point several times in one update; the later offers stop
  // here.
  if (pPoint->IsActive()) return;
  pPoint->Activate();
  // A subclass may clear its own active byte; the list must still hold it once.
  if (IsInActiveList(pPoint)) return;
  // Appending at the tail makes points spawn in the order they were activated.
  pPoint->m_pPreviousActive = m_pActiveTail;
  pPoint->m_pNextActive = nullptr;
  if (m_pActiveTail != nullptr) {
    m_pActiveTail->m_pNextActive = pPoint;
  } else {
    m_pActiveHead = pPoint;
  }
  m_pActiveTail = pPoint;
}

void SpawnController::DeactivatePoint(K2d::SpawnPoint* pPoint) {
  if (!pPoint->IsActive()) return;
  pPoint->Deactivate();
  if (!IsInActiveList(pPoint)) return;
  if (pPoint->m_pPreviousActive != nullptr) {
    pPoint->m_pPreviousActive->m_pNextActive = pPoint->m_pNextActive;
  } else {
    m_pActiveHead = pPoint->m_pNextActive;
  }
  if (pPoint->m_pNextActive != nullptr) {
    pPoint->m_pNextActive->m_pPreviousActive = pPoint->m_pPreviousActive;
  } else {
    m_pActiveTail = pPoint->m_pPreviousActive;
  }
  // IsInActiveList reads the previous link, so a stale one would make the point look listed and
  // keep it out at its next activation.
  pPoint->m_pNextActive = pPoint->m_pPreviousActive = nullptr;
}

void SpawnController::ActivateInZone(const K2d::Zone& zone) {
  if (m_pContainer != nullptr) m_pContainer->ActivateInRect(zone, *this);
}

bool SpawnController::IsInActiveList(const K2d::SpawnPoint* pPoint) const {
  // The head has no previous link and is recognised by comparison; every other listed point has
  // one.
  return pPoint == m_pActiveHead || pPoint->m_pPreviousActive != nullptr;
}

void SpawnController::ClearActive() {
  K2d::SpawnPoint* pNext = nullptr;
  for (K2d::SpawnPoint* pPoint = m_pActiveHead; pPoint != nullptr; pPoint = pNext) {
    pNext = pPoint->m_pNextActive;
    // Only the links are reset and Deactivate is not called, since the callers go on to free the
    // container's points.
    pPoint->m_pNextActive = pPoint->m_pPreviousActive = nullptr;
  }
  m_pActiveHead = m_pActiveTail = nullptr;
}

}  // namespace Qex
