// An owning list of zones, updated head to tail.
#pragma once

#include "engine/k2d/zone.h"

namespace K2d {

class Camera;

class ZoneList {
 public:
  ZoneList() = default;
  ZoneList(const ZoneList&) = delete;
  ZoneList& operator=(const ZoneList&) = delete;

  virtual ~ZoneList();
  virtual void Update();

  Zone* AddZone(const Vec2Fx& position, const Vec2Fx& size);
  Zone* AddFollowZone(const Camera* pCamera, const Vec2Fx& offset, const Vec2Fx& size);
  // The camera's view (320 or 427 by 240 pixels) grown by margin on every side.
  Zone* AddCameraZone(const Camera* pCamera, const Vec2Fx& margin);

  Zone* GetFirst() const { return m_pHead; }
  Zone* GetLast() const { return m_pTail; }
  bool IsEmpty() const { return m_pHead == nullptr; }
  // Whether any zone holds the point, edges included.
  bool AnyZoneContains(const Vec2Fx& point) const;

 private:
  Zone* Append(Zone* pZone);

  Zone* m_pHead = nullptr;
  Zone* m_pTail = nullptr;
};

}  // namespace K2d
