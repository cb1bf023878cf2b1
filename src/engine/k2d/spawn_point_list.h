// Spawn points in one owning list, tested one by one.
#pragma once

#include "engine/k2d/spawn_point_container.h"

namespace Qex {

class SpawnPointList : public SpawnPointContainer {
 public:
  ~SpawnPointList() override;
  void Add(K2d::SpawnPoint* pPoint) override;
  void DeleteAll() override;
  void ActivateInRect(const K2d::Rect& rect, SpawnController& controller) override;

  // Unlinks without deleting; the caller owns the point again.
  void Remove(K2d::SpawnPoint* pPoint);
  void RemoveAndDelete(K2d::SpawnPoint* pPoint);

  K2d::SpawnPoint* GetFirst() const { return m_pHead; }
  K2d::SpawnPoint* GetLast() const { return m_pTail; }
  bool IsEmpty() const { return m_pHead == nullptr; }

 private:
  K2d::SpawnPoint* m_pHead = nullptr;
  K2d::SpawnPoint* m_pTail = nullptr;
};

// One cell of a spawn point grid.
class SpawnPointGridNode : public SpawnPointList {};

}  // namespace Qex
