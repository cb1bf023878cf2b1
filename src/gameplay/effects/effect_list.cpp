#include "gameplay/effects/effect_list.h"

#include "gameplay/effects/effect.h"

EffectList::~EffectList() {
  StopEffects();
  while (m_pHead) {
    Effect* pEffect = m_pHead;
    if (pEffect->GetRefCount() == 0) {
      // Never alive and never held: nothing else will ever delete it.
      delete pEffect;
      continue;
    }
    // A holder that outlives the level keeps its effect, but the effect must not
    // reach back into a list that is gone.
    RemoveEffect(pEffect);
    pEffect->m_pList = nullptr;
  }
}

void EffectList::AddEffect(Effect* pEffect) {
  pEffect->m_pNext = nullptr;
  pEffect->m_pPrevious = m_pTail;
  if (m_pTail) {
    m_pTail->m_pNext = pEffect;
  } else {
    m_pHead = pEffect;
  }
  m_pTail = pEffect;
  ++m_count;
}

void EffectList::RemoveEffect(Effect* pEffect) {
  const bool listed = pEffect->m_pPrevious || m_pHead == pEffect;
  if (!listed) return;
  if (m_pWalkNext == pEffect) m_pWalkNext = pEffect->m_pNext;
  if (pEffect->m_pPrevious) {
    pEffect->m_pPrevious->m_pNext = pEffect->m_pNext;
  } else {
    m_pHead = pEffect->m_pNext;
  }
  if (pEffect->m_pNext) {
    pEffect->m_pNext->m_pPrevious = pEffect->m_pPrevious;
  } else {
    m_pTail = pEffect->m_pPrevious;
  }
  pEffect->m_pNext = pEffect->m_pPrevious = nullptr;
  --m_count;
}

template <typename Call>
void EffectList::Walk(Call call) {
  Effect* const pSaved = m_pWalkNext;
  for (Effect* pEffect = m_pHead; pEffect; pEffect = m_pWalkNext) {
    m_pWalkNext = pEffect->m_pNext;
    call(*pEffect);
  }
  m_pWalkNext = pSaved;
}

void EffectList::UpdateEffects() {
  Walk([](Effect& effect) { effect.Update(); });
}

void EffectList::DrawEffects(const Vec2Fx& cameraPosition) {
  Walk([&](Effect& effect) { effect.Draw(cameraPosition); });
}

void EffectList::StopEffects() {
  Walk([](Effect& effect) { effect.Stop(); });
}
