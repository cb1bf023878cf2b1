#include "engine/k2d/entity_list.h"

#include "engine/k2d/entity.h"
#include "runtime/base/assert.h"

namespace K2d {

EntityList::Walker::Walker(EntityList& list) : m_list(list), m_pNext(list.m_pFirst), m_pOuter(list.m_pWalkers) {
  list.m_pWalkers = this;
}

EntityList::Walker::~Walker() {
  // Usually the innermost walk ends first; unlink wherever it is all the same.
  for (Walker** pp = &m_list.m_pWalkers; *pp; pp = &(*pp)->m_pOuter) {
    if (*pp == this) {
      *pp = m_pOuter;
      break;
    }
  }
}

Entity* EntityList::Walker::Next() {
  Entity* pEntity = m_pNext;
  if (pEntity) m_pNext = pEntity->m_pNext;
  return pEntity;
}

EntityList::~EntityList() { DeleteAll(); }

void EntityList::Add(Entity* pEntity) {
  Assert(! pEntity->GetEntityList());
  pEntity->m_pPrevious = m_pLast;
  pEntity->m_pNext = nullptr;
  if (m_pLast) {
    m_pLast->m_pNext = pEntity;
  } else {
    m_pFirst = pEntity;
  }
  m_pLast = pEntity;
  pEntity->m_pEntityList = this;
  // A walk that had reached the end goes no further: what is appended now waits.
}

void EntityList::Remove(Entity* pEntity) {
  Assert(pEntity->GetEntityList() == this);
  for (Walker* pWalker = m_pWalkers; pWalker; pWalker = pWalker->m_pOuter) {
    if (pWalker->m_pNext == pEntity) pWalker->m_pNext = pEntity->m_pNext;
  }
  if (pEntity->m_pNext) {
    pEntity->m_pNext->m_pPrevious = pEntity->m_pPrevious;
  } else {
    m_pLast = pEntity->m_pPrevious;
  }
  if (pEntity->m_pPrevious) {
    pEntity->m_pPrevious->m_pNext = pEntity->m_pNext;
  } else {
    m_pFirst = pEntity->m_pNext;
  }
  pEntity->m_pNext = nullptr;
  pEntity->m_pPrevious = nullptr;
  pEntity->m_pEntityList = nullptr;
}

void EntityList::DeleteAll() {
  // The list pointer goes with the links, so a destructor that removes or kills its
  // entity finds it in no list.
  while (Entity* pEntity = m_pFirst) {
    Remove(pEntity);
    delete pEntity;
  }
}

void EntityList::TickAll() {
  Walker walk(*this);
  while (Entity* pEntity = walk.Next()) pEntity->Tick();
}

void EntityList::DrawAll(const Vec2Fx& cameraPosition) {
  Walker walk(*this);
  while (Entity* pEntity = walk.Next()) pEntity->Draw(cameraPosition);
}

}  // namespace K2d
