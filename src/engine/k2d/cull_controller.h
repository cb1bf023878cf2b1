// Owns the cull zones of one neighbourhood of the view and removes what leaves it.
#pragma once

#include "engine/k2d/cull_zone_list.h"

namespace Qex {

class CullController {
 public:
  CullController();
  // Takes ownership of the list.
  explicit CullController(CullZoneList* pList);
  CullController(const CullController&) = delete;
  CullController& operator=(const CullController&) = delete;
  // Virtual, so a subclass is deleted whole.
  virtual ~CullController();

  virtual void UpdateZones();

  K2d::Zone* AddZone(const Vec2Fx& position, const Vec2Fx& size) { return m_pZones->AddZone(position, size); }
  K2d::Zone* AddFollowZone(const K2d::Camera* pCamera, const Vec2Fx& offset, const Vec2Fx& size) {
    return m_pZones->AddFollowZone(pCamera, offset, size);
  }
  K2d::Zone* AddCameraZone(const K2d::Camera* pCamera, const Vec2Fx& margin) {
    return m_pZones->AddCameraZone(pCamera, margin);
  }
  void CullEntities(K2d::EntityList& list) { m_pZones->CullEntities(list); }
  CullZoneList& GetZoneList() const { return *m_pZones; }

 private:
  CullZoneList* m_pZones;
};

}  // namespace Qex
