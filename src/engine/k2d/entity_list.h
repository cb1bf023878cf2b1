// The intrusive doubly linked list in which an environment keeps its entities.
// The links live in the entities, so an entity is in at most one list at a time.
#pragma once

#include "runtime/base/vec2fx.h"

namespace K2d {

class Entity;

class EntityList {
 public:
  // A place in a walk of the list. Removing any entity during the walk (the current
  // one, the next one, any other) moves every open walk past it, so a removed
  // entity is never visited again and each one that stays is visited once. Walks
  // nest: each keeps its own place.
  class Walker {
   public:
    explicit Walker(EntityList& list);
    ~Walker();
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;
    // The next entity, or null at the end; the walk's place moves past it first.
    Entity* Next();

   private:
    friend class EntityList;
    EntityList& m_list;
    Entity* m_pNext;
    Walker* m_pOuter;
  };

  EntityList() = default;
  EntityList(const EntityList&) = delete;
  EntityList& operator=(const EntityList&) = delete;

  virtual ~EntityList();
  virtual void Add(Entity* pEntity);
  virtual void Remove(Entity* pEntity);
  virtual void DeleteAll();
  virtual void TickAll();
  virtual void DrawAll(const Vec2Fx& cameraPosition);

  Entity* GetFirst() const { return m_pFirst; }
  Entity* GetLast() const { return m_pLast; }
  bool IsEmpty() const { return m_pFirst == nullptr; }

 private:
  Entity* m_pFirst = nullptr;
  Entity* m_pLast = nullptr;
  Walker* m_pWalkers = nullptr;  // open walks, innermost first
};

}  // namespace K2d
