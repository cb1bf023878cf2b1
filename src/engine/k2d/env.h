// The container of one screen's world: it fixes the order of a tick and of a
// frame's drawing as virtual hooks, and owns the kill list through which every
// world object leaves the world.
#pragma once

#include <cstdint>

#include "engine/k2d/entity_list.h"

namespace K2d {

class Entity;

class Env {
 public:
  Env() = default;
  Env(const Env&) = delete;
  Env& operator=(const Env&) = delete;

  // Virtual operations in their slot order.
  virtual ~Env() = default;
  virtual void Tick();
  virtual void UpdateSpawning() {}
  virtual void UpdateEntities() {}
  virtual void UpdateCamera() {}
  virtual void UpdateSpawnZones() {}
  virtual void UpdateCullZones() {}
  virtual void CullEntities() {}
  virtual void DeleteKilled();
  virtual void OnEntityDeleted(std::uint32_t typeId) { (void)typeId; }
  virtual void ApplyCameraShake() {}
  virtual void UpdateLayers() {}
  virtual void CountFrame() { ++m_frameCounter; }
  virtual void Draw();
  virtual void DrawLayers() {}
  virtual void DrawEntities() {}
  virtual void EndDraw() {}
  virtual void KillEntity(Entity* pEntity);
  virtual bool CullEntity(Entity* pEntity);

  std::uint32_t GetFrameCounter() const { return m_frameCounter; }
  EntityList& GetKillList() { return m_killList; }

 protected:
  std::uint32_t m_frameCounter = 0;

 private:
  EntityList m_killList;
};

}  // namespace K2d
