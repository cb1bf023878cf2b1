/*
 * Brings the owner's active points in line with the zones after the base update has run. A point
 * stays active while at least one zone contains it. Disabled points are passed over both when
 * leaving and when entering, so one disabled while active stays active.
 */
#include "engine/k2d/spawn_zone_list.h"

#include "engine/k2d/spawn_controller.h"
#include "engine/k2d/spawn_point.h"

namespace Qex {

void SpawnZoneList::Update() {
  K2d::ZoneList::Update();
  if (m_pOwner == nullptr) return;
  // Leavers go first, so a point is never deactivated right after its activation.
  DeactivateOutside();
  for (K2d::Zone* pZone = GetFirst(); pZone != nullptr; pZone = pZone->m_pNext) m_pOwner->ActivateInZone(*pZone);
}

void SpawnZoneList::DeactivateOutside() {
  if (m_pOwner == nullptr) return;
  K2d::SpawnPoint* pNext = nullptr;
  for (K2d::SpawnPoint* pPoint = m_pOwner->GetFirstActive(); pPoint != nullptr; pPoint = pNext) {
    // DeactivatePoint nulls this link, so it is read first.
    pNext = pPoint->m_pNextActive;
    if (!pPoint->IsEnabled()) continue;
    Vec2Fx position;
    pPoint->GetPosition(position);
    if (!AnyZoneContains(position)) m_pOwner->DeactivatePoint(pPoint);
  }
}

}  // namespace Qex

