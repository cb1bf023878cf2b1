/*
 * Draws the entities of a list that are neither hidden nor out of view, handing each the same copy
 * of the camera position.
 */
#include "engine/k2d/draw_entity_list.h"

#include "engine/k2d/camera.h"
#include "engine/k2d/entity.h"
#include "engine/k2d/entity_list.h"

namespace K2d {

void DrawEntityList(EntityList& list, const Camera& camera) {
  const Vec2Fx cameraPosition = camera.GetPosition();
  EntityList::Walker walk(list);
  while (Entity* pEntity = walk.Next()) {
    if (pEntity->HasFlag(kEntityHidden)) continue;
    // The flag is tested first, so an entity carrying it is drawn without a bounding rectangle
    // test.
    if (!pEntity->HasFlag(kEntityNoScreenTest) && !camera.IsVisible(pEntity, false)) continue;
    pEntity->Draw(cameraPosition);
  }
}

}  // namespace K2d
