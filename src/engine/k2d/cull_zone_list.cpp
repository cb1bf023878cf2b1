#include "engine/k2d/cull_zone_list.h"

#include "engine/k2d/entity.h"
#include "engine/k2d/entity_list.h"
#include "engine/k2d/env.h"
#include "runtime/base/assert.h"

namespace Qex {

void CullZoneList::CullEntities(K2d::EntityList& list) {
  // The walker survives an OnCulled that removes any other entity too.
  K2d::EntityList::Walker walk(list);
  while (K2d::Entity* pEntity = walk.Next()) {
    if (!pEntity->IsCullable()) continue;
    if (AnyZoneContains(pEntity->GetPosition())) continue;
    K2d::Env* pEnv = pEntity->GetEnv();
    Assert(pEnv != nullptr, "a cullable entity without an environment");
    pEnv->CullEntity(pEntity);
  }
}

}  // namespace Qex
