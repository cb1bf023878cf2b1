/*
 * Allocates zones and links them in the order they were added. The pointers handed back stay the
 * list's, and its destructor deletes the zones.
 */
#include "engine/k2d/zone_list.h"

#include "engine/k2d/camera.h"

namespace K2d {

ZoneList::~ZoneList() {
  Zone* pZone = m_pHead;
  m_pHead = m_pTail = nullptr;
  while (pZone != nullptr) {
    // Read before the delete, which takes the link with it.
    Zone* pNext = pZone->m_pNext;
    delete pZone;
    pZone = pNext;
  }
}

void ZoneList::Update() {
  // The link is read after the call, so a zone must not be deleted inside its own Update.
  for (Zone* pZone = m_pHead; pZone != nullptr; pZone = pZone->m_pNext) pZone->Update();
}

Zone* ZoneList::AddZone(const Vec2Fx& position, const Vec2Fx& size) { return Append(new Zone(position, size)); }

Zone* ZoneList::AddFollowZone(const Camera* pCamera, const Vec2Fx& offset, const Vec2Fx& size) {
  return Append(new Zone(pCamera, offset, size));
}

Zone* ZoneList::AddCameraZone(const Camera* pCamera, const Vec2Fx& margin) {
  // Doubled in 64 bits so a large margin cannot overflow. A 320-wide view with margin 16 gives
  // width 352 and offset -16.
  const Vec2Fx size(Rect::Wrap(GetViewWidth(), 2 * static_cast<std::int64_t>(margin.x)),
                    Rect::Wrap(kViewHeight, 2 * static_cast<std::int64_t>(margin.y)));
  Vec2Fx offset;
  Vec2Fx::Negated(margin, offset);
  return AddFollowZone(pCamera, offset, size);
}

bool ZoneList::AnyZoneContains(const Vec2Fx& point) const {
  for (const Zone* pZone = m_pHead; pZone != nullptr; pZone = pZone->m_pNext) {
    if (pZone->ContainsPoint(point)) return true;
  }
  return false;
}

Zone* ZoneList::Append(Zone* pZone) {
  pZone->m_pPrevious = m_pTail;
  pZone->m_pNext = nullptr;
  if (m_pTail != nullptr) {
    m_pTail->m_pNext = pZone;
  } else {
    m_pHead = pZone;
  }
  m_pTail = pZone;
  return pZone;
}

}  // namespace K2d
