// A world rectangle that keeps its size; a following zone moves with a camera at a
// fixed offset, so the spawning and culling neighbourhoods track the view.
#pragma once

#include "engine/k2d/rect.h"
#include "runtime/base/vec2fx.h"

namespace K2d {

class Camera;

class Zone : public Rect {
 public:
  Zone(const Vec2Fx& position, const Vec2Fx& size);
  Zone(const Camera* pCamera, const Vec2Fx& offset, const Vec2Fx& size);
  Zone(const Zone&) = delete;
  Zone& operator=(const Zone&) = delete;

  virtual ~Zone() = default;
  virtual void Update();

  void SetPosition(const Vec2Fx& position);
  void SetSize(const Vec2Fx& size);
  const Vec2Fx& GetSize() const { return m_size; }
  const Vec2Fx& GetFollowOffset() const { return m_followOffset; }
  const Camera* GetCamera() const { return m_pCamera; }

  // Links in the owning ZoneList.
  Zone* m_pNext = nullptr;
  Zone* m_pPrevious = nullptr;

 private:
  Vec2Fx m_size;
  Vec2Fx m_followOffset;
  const Camera* m_pCamera = nullptr;
};

}  // namespace K2d
