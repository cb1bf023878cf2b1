// A holder of one effect: keeps it from deleting itself until released.
#pragma once

#include "gameplay/effects/effect.h"

class EffectRef {
 public:
  EffectRef() = default;
  EffectRef(const EffectRef&) = delete;
  EffectRef& operator=(const EffectRef&) = delete;
  ~EffectRef() { Release(); }

  void Assign(Effect* pEffect) {
    if (pEffect) pEffect->AddRef();
    Effect* pOld = m_pEffect;
    m_pEffect = pEffect;
    if (pOld) pOld->Release();
  }
  // Drops the reference; the effect deletes itself when nothing else holds it.
  void Release() {
    Effect* pOld = m_pEffect;
    m_pEffect = nullptr;
    if (pOld) pOld->Release();
  }
  Effect* Get() const { return m_pEffect; }

 private:
  Effect* m_pEffect = nullptr;
};
