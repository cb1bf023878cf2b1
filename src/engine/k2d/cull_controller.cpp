/*
 * Keeps one zone list from construction to destruction, deletes it at the end and passes zone
 * updates on to it.
 */
#include "engine/k2d/cull_controller.h"

#include "runtime/base/assert.h"

namespace Qex {

CullController::CullController() : m_pZones(new CullZoneList) {}

CullController::CullController(CullZoneList* pList) : m_pZones(pList) { Assert(pList != nullptr); }

CullController::~CullController() { delete m_pZones; }

void CullController::UpdateZones() { m_pZones->Update(); }

}  // namespace Qex
