// Zones around the view outside which world objects are removed.
#pragma once

#include "engine/k2d/zone_list.h"

namespace K2d {
class EntityList;
}

namespace Qex {

class CullZoneList : public K2d::ZoneList {
 public:
  // Culls every cullable entity of the list whose anchor point lies in no zone;
  // with no zone at all, every cullable entity goes.
  virtual void CullEntities(K2d::EntityList& list);
};

}  // namespace Qex
