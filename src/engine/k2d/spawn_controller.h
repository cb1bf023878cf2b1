// Keeps a level's spawn points in a container and the active ones in a list of
// their own; its zones decide which points are active, and every tick each active
// point is asked to spawn.
#pragma once

#include <cstdint>

#include "engine/k2d/spawn_zone_list.h"
#include "runtime/base/vec2fx.h"

namespace K2d {
class Camera;
class Env;
class SpawnPoint;
class Zone;
struct Rect;
}  // namespace K2d

namespace Qex {

class SpawnPointContainer;

class SpawnController {
 public:
  SpawnController();
  // Takes ownership of the list and becomes its owner.
  explicit SpawnController(SpawnZoneList* pZones);
  SpawnController(const SpawnController&) = delete;
  SpawnController& operator=(const SpawnController&) = delete;
  // Deletes the container with every point, and the zones. Virtual, so a subclass
  // is deleted whole.
  virtual ~SpawnController();

  virtual void SpawnActive();
  // Nothing while no container is set.
  virtual void UpdateZones();

  // The container takes the point; without a container the point is deleted at once.
  void AddSpawnPoint(K2d::SpawnPoint* pPoint);
  // Replaces (and deletes) any container before.
  void CreateList();
  void CreateGrid(std::uint32_t nodeSize, const K2d::Rect& worldRect);
  void CreateGrid(std::int32_t gridSizeX, std::int32_t gridSizeY, std::uint32_t nodeSize, const Vec2Fx& origin);
  void SetContainer(SpawnPointContainer* pContainer);
  SpawnPointContainer* GetContainer() const { return m_pContainer; }
  // The active list is emptied first, so no freed point stays in it.
  void DeleteAllPoints();

  K2d::Zone* AddZone(const Vec2Fx& position, const Vec2Fx& size) { return m_pZones->AddZone(position, size); }
  K2d::Zone* AddFollowZone(const K2d::Camera* pCamera, const Vec2Fx& offset, const Vec2Fx& size) {
    return m_pZones->AddFollowZone(pCamera, offset, size);
  }
  K2d::Zone* AddCameraZone(const K2d::Camera* pCamera, const Vec2Fx& margin) {
    return m_pZones->AddCameraZone(pCamera, margin);
  }
  SpawnZoneList& GetZoneList() const { return *m_pZones; }

  void ActivatePoint(K2d::SpawnPoint* pPoint);
  void DeactivatePoint(K2d::SpawnPoint* pPoint);
  void ActivateInZone(const K2d::Zone& zone);

  K2d::SpawnPoint* GetFirstActive() const { return m_pActiveHead; }
  K2d::SpawnPoint* GetLastActive() const { return m_pActiveTail; }

  K2d::Env* GetOwnerEnv() const { return m_pOwnerEnv; }
  void SetOwnerEnv(K2d::Env* pEnv) { m_pOwnerEnv = pEnv; }

 private:
  void ClearActive();
  bool IsInActiveList(const K2d::SpawnPoint* pPoint) const;

  K2d::Env* m_pOwnerEnv = nullptr;
  K2d::SpawnPoint* m_pActiveHead = nullptr;
  K2d::SpawnPoint* m_pActiveTail = nullptr;
  SpawnPointContainer* m_pContainer = nullptr;
  SpawnZoneList* m_pZones;
};

}  // namespace Qex
