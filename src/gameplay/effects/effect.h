// The base of the level's short-lived visuals. An effect holds itself while it
// reports itself alive, others may hold it through an EffectRef, and it deletes
// itself when neither is true: nobody deletes an effect directly.
#pragma once

#include <cstdint>

#include "runtime/base/vec2fx.h"

class EffectList;

class Effect {
 public:
  // Joins the list (may be null: the effect then belongs to no list).
  explicit Effect(EffectList* pList);
  Effect(const Effect&) = delete;
  Effect& operator=(const Effect&) = delete;

  virtual ~Effect();
  virtual void Update() = 0;
  virtual void Draw(const Vec2Fx& cameraPosition) = 0;
  // Ends the effect now; must end with UpdateAlive(false).
  virtual void Stop() = 0;
  virtual bool IsAlive() const = 0;

  void AddRef() { ++m_refCount; }
  // May delete the effect.
  void Release();
  // Takes the self-reference when IsAlive turns true, drops it when it turns false.
  void UpdateAlive(bool releasing);
  // At the end of every Update: an effect that has just finished deletes itself.
  void CheckAlive() { UpdateAlive(false); }

  std::uint32_t GetRefCount() const { return m_refCount; }
  bool IsAliveFlagSet() const { return m_alive != 0; }
  EffectList* GetList() const { return m_pList; }
  Effect* GetNext() const { return m_pNext; }
  Effect* GetPrevious() const { return m_pPrevious; }

 private:
  friend class EffectList;
  Effect* m_pNext = nullptr;
  Effect* m_pPrevious = nullptr;
  EffectList* m_pList = nullptr;
  std::uint32_t m_refCount = 0;
  std::uint8_t m_alive = 0;
};
