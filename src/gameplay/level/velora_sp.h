// A level's spawn point: it keeps its scene record and creates its entity through
// the factory while active, unless the entity forbade any further spawning.
#pragma once

#include <cstdint>

#include "engine/k2d/spawn_point.h"
#include "gameplay/level/scene_object.h"

namespace K2d {
class Entity;
}
class VeloraEnvMain;
class VeloraSP;

using EntityFactory = K2d::Entity* (*)(VeloraSP* pPoint, VeloraEnvMain* pEnv);

class VeloraSP : public K2d::SpawnPoint {
 public:
  VeloraSP(VeloraEnvMain* pEnv, EntityFactory factory, const SceneObject& record);

  void Spawn() override;
  void Activate() override;
  void Deactivate() override;
  void OnEntityKilled() override;

  VeloraEnvMain* GetEnv() const { return reinterpret_cast<VeloraEnvMain*>(m_firstParameter); }
  const SceneObject& GetRecord() const { return m_record; }
  SceneObject& GetRecord() { return m_record; }
  void SetMaySpawn(bool may) { m_maySpawn = may ? 1 : 0; }
  bool MaySpawn() const { return m_maySpawn != 0; }
  bool HasSpawned() const { return m_spawned != 0; }
  bool IsAlive() const { return m_alive != 0; }

 private:
  EntityFactory m_factory;
  SceneObject m_record;
  std::uint8_t m_spawned = 0;
  std::uint8_t m_alive = 0;
  std::uint8_t m_maySpawn = 1;
};
