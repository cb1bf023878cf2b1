/*
 * Keeps layers in a doubly linked list whose order, head to tail, is the order of scrolling and
 * drawing. The links sit in the layers, so a layer must be in no other list when it is appended.
 * Removal either deletes the layer or leaves it to the caller.
 */
#include "engine/k2d/layer_list.h"

#include <cstring>

#include "engine/k2d/layer_ge.h"
#include "runtime/base/assert.h"

void LayerList::Append(K2d::LayerGe* pLayer) {
  pLayer->m_pNext = nullptr;
  pLayer->m_pPrevious = m_pTail;
  if (m_pTail) {
    m_pTail->m_pNext = pLayer;
  } else {
    m_pHead = pLayer;
  }
  m_pTail = pLayer;
}

// The layer must be in this list: one with both links null is taken for the sole entry, and head
// and tail both become null.
void LayerList::Remove(K2d::LayerGe* pLayer, bool deleteLayer) {
  if (pLayer->m_pNext) {
    pLayer->m_pNext->m_pPrevious = pLayer->m_pPrevious;
  } else {
    m_pTail = pLayer->m_pPrevious;
  }
  if (pLayer->m_pPrevious) {
    pLayer->m_pPrevious->m_pNext = pLayer->m_pNext;
  } else {
    m_pHead = pLayer->m_pNext;
  }
  // A layer that is kept must not point at its former neighbours.
  pLayer->m_pNext = nullptr;
  pLayer->m_pPrevious = nullptr;
  if (deleteLayer) delete pLayer;
}

void LayerList::Clear(bool deleteLayers) {
  while (m_pHead) Remove(m_pHead, deleteLayers);
}

void LayerList::UpdateScrollAll(const K2d::Camera& camera) {
  for (K2d::LayerGe* pLayer = m_pHead; pLayer; pLayer = pLayer->m_pNext) pLayer->UpdateScroll(camera);
}

void LayerList::DrawVisible() {
  for (K2d::LayerGe* pLayer = m_pHead; pLayer; pLayer = pLayer->m_pNext) {
    if (pLayer->IsVisible()) pLayer->Draw();
  }
}

void LayerList::DrawVisibleReverse() {
  for (K2d::LayerGe* pLayer = m_pTail; pLayer; pLayer = pLayer->m_pPrevious) {
    if (pLayer->IsVisible()) pLayer->Draw();
  }
}

K2d::LayerGe* LayerList::FindByFileName(const char* name) const {
  for (K2d::LayerGe* pLayer = m_pHead; pLayer; pLayer = pLayer->m_pNext) {
    const char* layerName = pLayer->GetLayerFileName();
    // A layer without a name is skipped, since strcmp needs two valid strings.
    if (layerName && std::strcmp(layerName, name) == 0) return pLayer;
  }
  return nullptr;
}

K2d::LayerGe* LayerList::GetAt(std::uint8_t index) const {
  K2d::LayerGe* pLayer = m_pHead;
  // Index 2 follows two links; a shorter list ends the loop with null.
  for (std::uint8_t i = 0; pLayer && i < index; ++i) pLayer = pLayer->m_pNext;
  return pLayer;
}
