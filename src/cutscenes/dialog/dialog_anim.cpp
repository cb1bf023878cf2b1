/*
 * Ticks and draws the two entities it owns, box before tail, skipping whichever is null.
 */
#include "cutscenes/dialog/dialog_anim.h"

#include "engine/k2d/entity.h"
#include "engine/k2d/entity_anim.h"

namespace Tlbx {

DialogAnim::~DialogAnim() {
  delete m_pBox;
  delete m_pTail;
}

void DialogAnim::SetBox(K2d::EntityAnim* box, bool deleteOld) {
  // Passing the entity already held keeps it alive. With deleteOld false the old one is only
  // forgotten, and freeing it is left to the caller.
  if (m_pBox && deleteOld && m_pBox != box) delete m_pBox;
  m_pBox = box;
}

void DialogAnim::SetTail(K2d::EntityAnim* tail, bool deleteOld) {
  if (m_pTail && deleteOld && m_pTail != tail) delete m_pTail;
  m_pTail = tail;
}

void DialogAnim::Update() {
  if (m_pBox) m_pBox->Tick();
  if (m_pTail) m_pTail->Tick();
}

void DialogAnim::Draw() {
  for (K2d::EntityAnim* entity : {m_pBox, m_pTail}) {
    if (entity && (entity->GetFlags() & K2d::kEntityHidden) == 0) entity->Draw(Vec2Fx());
  }
}

}  // namespace Tlbx
