/*
 * Counts references so that an effect frees itself: a live effect counts once for itself, and the
 * release that leaves no reference deletes it.
 */
#include "gameplay/effects/effect.h"

#include "gameplay/effects/effect_list.h"
#include "runtime/base/assert.h"

Effect::Effect(EffectList* pList) : m_pList(pList) {
  if (m_pList) m_pList->AddEffect(this);
}

Effect::~Effect() {
  Assert(m_refCount == 0, "Effect deallocated with remaining references.");
  if (m_pList) m_pList->RemoveEffect(this);
}

void Effect::Release() {
  UpdateAlive(true);
  if (m_refCount <= 1) {
    m_refCount = 0;
    delete this;
  } else {
    --m_refCount;
  }
}

void Effect::UpdateAlive(bool releasing) {
  const bool alive = IsAlive();
  if (alive == (m_alive != 0)) return;
  // Stored before Release, which calls back in here and must find nothing changed, or the
  // self-reference would be dropped twice.
  m_alive = alive ? 1 : 0;
  if (alive) {
    AddRef();
  } else if (releasing) {
    // The caller's own release follows and decides about deletion.
    if (m_refCount > 0) --m_refCount;
  } else {
    Release();
  }
}
