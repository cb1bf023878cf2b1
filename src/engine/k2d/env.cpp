/*
 * Runs the tick and the frame as fixed sequences of virtual hooks. A killed entity is only moved
 * to the kill list, and DeleteKilled frees it later, after culling.
 */
#include "engine/k2d/env.h"

#include "engine/k2d/entity.h"

namespace K2d {

void Env::Tick() {
  UpdateSpawning();
  UpdateEntities();
  UpdateCamera();
  UpdateSpawnZones();
  UpdateCullZones();
  CullEntities();
  DeleteKilled();
  ApplyCameraShake();
  UpdateLayers();
  CountFrame();
}

void Env::DeleteKilled() {
  // What is killed while the last one is deleted waits for the next tick.
  EntityList::Walker walk(m_killList);
  while (Entity* pEntity = walk.Next()) {
    m_killList.Remove(pEntity);
    pEntity->OnDeleted();
    // Read before the delete, because the hook needs it once the entity is gone.
    const std::uint32_t typeId = pEntity->GetId();
    delete pEntity;
    OnEntityDeleted(typeId);
  }
}

void Env::Draw() {
  DrawLayers();
  DrawEntities();
  EndDraw();
}

void Env::KillEntity(Entity* pEntity) {
  pEntity->OnKilled();
  // An entity has one set of links, so it leaves its old list before it joins the kill list.
  if (EntityList* pList = pEntity->GetEntityList()) pList->Remove(pEntity);
  m_killList.Add(pEntity);
}

bool Env::CullEntity(Entity* pEntity) {
  pEntity->OnCulled();
  KillEntity(pEntity);
  return true;
}

}  // namespace K2d
