// The level's effect list: updated once per frame after the entity lists, drawn
// after the entities, stopped when the level goes. The level environment owns one
// and tells it the collision map and the near cull zones the effects use.
#pragma once

#include <cstddef>

#include "runtime/base/vec2fx.h"

class CollisionMap;
class Effect;
namespace Qex {
class CullZoneList;
}

class EffectList {
 public:
  EffectList() = default;
  EffectList(const EffectList&) = delete;
  EffectList& operator=(const EffectList&) = delete;
  // Stops every effect; ones still held elsewhere are let go of the list.
  ~EffectList();

  // Appends: the list order is creation order.
  void AddEffect(Effect* pEffect);
  void RemoveEffect(Effect* pEffect);

  // Each walk survives any effect deleting itself or another one during its call.
  void UpdateEffects();
  void DrawEffects(const Vec2Fx& cameraPosition);
  void StopEffects();

  Effect* GetFirst() const { return m_pHead; }
  std::size_t GetCount() const { return m_count; }

  void SetCollisionMap(const CollisionMap* pMap) { m_pCollisionMap = pMap; }
  const CollisionMap* GetCollisionMap() const { return m_pCollisionMap; }
  void SetNearCullZones(const Qex::CullZoneList* pZones) { m_pNearCullZones = pZones; }
  const Qex::CullZoneList* GetNearCullZones() const { return m_pNearCullZones; }

 private:
  template <typename Call>
  void Walk(Call call);

  Effect* m_pHead = nullptr;
  Effect* m_pTail = nullptr;
  std::size_t m_count = 0;
  // The next effect of the walk in progress; a removal moves it on.
  Effect* m_pWalkNext = nullptr;
  const CollisionMap* m_pCollisionMap = nullptr;
  const Qex::CullZoneList* m_pNearCullZones = nullptr;
};
