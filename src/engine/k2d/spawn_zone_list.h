// The zones of a spawn controller: their update deactivates the points that left
// every zone, then activates those now inside one.
#pragma once

#include "engine/k2d/zone_list.h"

namespace Qex {

class SpawnController;

class SpawnZoneList : public K2d::ZoneList {
 public:
  explicit SpawnZoneList(SpawnController* pOwner) : m_pOwner(pOwner) {}

  void Update() override;
  virtual void DeactivateOutside();

  SpawnController* GetOwner() const { return m_pOwner; }
  void SetOwner(SpawnController* pOwner) { m_pOwner = pOwner; }

 private:
  SpawnController* m_pOwner;
};

}  // namespace Qex
