/*
 * Keeps a rectangle whose near corner is set directly or taken from a camera plus an offset. The
 * far corner is derived from m_size, so both setters recompute it and the size survives every
 * move.
 */
#include "engine/k2d/zone.h"

#include "engine/k2d/camera.h"

namespace K2d {

Zone::Zone(const Vec2Fx& position, const Vec2Fx& size) {
  SetPosition(position);
  SetSize(size);
}

Zone::Zone(const Camera* pCamera, const Vec2Fx& offset, const Vec2Fx& size)
    : m_followOffset(offset), m_pCamera(pCamera) {
  // Comes before SetSize, which measures the far corner from the near corner set here.
  Zone::Update();
  SetSize(size);
}

void Zone::Update() {
  if (m_pCamera == nullptr) return;
  Vec2Fx position;
  Vec2Fx::Add(m_pCamera->GetPosition(), m_followOffset, position);
  SetPosition(position);
}

void Zone::SetPosition(const Vec2Fx& position) {
  x1 = position.x;
  y1 = position.y;
  x2 = Wrap(x1, m_size.x);
  y2 = Wrap(y1, m_size.y);
}

void Zone::SetSize(const Vec2Fx& size) {
  m_size = size;
  x2 = Wrap(x1, m_size.x);
  y2 = Wrap(y1, m_size.y);
}

}  // namespace K2d
